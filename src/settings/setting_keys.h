// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// What a setting holds.
enum class SettingType {
    // One plain text: quoted or not, with no list, escape or open quote in it.
    Text,
};

// A key of the settings files' [General] group, declared once with what it may hold.
struct SettingKey {
    const char* name;
    SettingType type;
    // Taken when no settings file holds the key; nullptr where a file must say it.
    const char* defaultValue;
    // The range a value must fall in: for a text, its length in bytes.
    qsizetype least;
    qsizetype most;
};

namespace settingKeys {

// The password of the word editor, as the hash that libsodium's crypto_pwhash_str writes (at
// most 127 characters). No default in the program: the shipped settings file holds the hash of
// the shipped password, so that an installation can change it without a new build.
inline constexpr SettingKey EditorPassword { "EditorPassword", SettingType::Text, nullptr, 1, 127 };

// Every key the program reads or writes.
inline constexpr SettingKey All[] = { EditorPassword };

} // namespace settingKeys
