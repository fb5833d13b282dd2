// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/setting_keys.h"
#include "settings/settings_files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <variant>

// A settings file is a few lines; anything larger is not read.
inline constexpr qint64 MaxSettingsFileBytes = qint64 { 64 } * 1024;

// A setting's value and the file it came from (empty for the key's default).
struct FoundSetting {
    QByteArray value;
    QString file;
};

// Why there is no value to use. The caller words it, since only it knows what the setting is
// for and what becomes of the program without it.
struct SettingProblem {
    enum class Kind {
        NoUserFolder, // the environment names no settings folder of the user's own
        Unreadable, // a file is there but cannot be read safely; reason says why
        BadValue, // a file holds the key, but not as a value its row allows
        // a line of [General] names the key but is not read as it (the key in another case,
        // no "=", under a section line that cannot be read); line and reason say which and why
        Misread,
        NotSet, // no file holds the key, and the key has no default
    };
    Kind kind;
    QString file; // the file that is Unreadable or holds the BadValue or the Misread line
    // for Unreadable and Misread, worded for the player ("it is a folder, not a file")
    QString reason;
    QStringList lookedIn; // for NotSet, every file looked in
    int line = 0; // for Misread, counted from 1
};

using SettingLookup = std::variant<FoundSetting, SettingProblem>;

// Reads the key afresh from the files in their order; the first file that holds it decides.
// A file that is there but cannot be read, holds a value the key's row does not allow, or names
// the key in a line not read as it, stops the search: a later file could put an older value in
// place of the user's. Links are followed (dotfile managers make them); the grammar is in
// docs/reliability.md.
SettingLookup lookUpSetting(const SettingsFiles& files, const SettingKey& key);
