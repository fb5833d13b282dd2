// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/setting_keys.h"
#include "settings/settings_files.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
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

// Reads the key from the files in their order, afresh each time: the first file that holds it
// decides. A file that is there but cannot be read, that holds the key in a form its row
// does not allow, or that has a line naming the key which is not read as it, stops the search:
// going on to the next file could put an older value in place of the one the user set. The
// grammar of a file is written down in docs/reliability.md. Files are read through one descriptor
// each, links followed (settings kept in a dotfiles folder are links), regular files of at most 64
// KiB only.
SettingLookup lookUpSetting(const SettingsFiles& files, const SettingKey& key);

// Sets the key in the [General] group of the file, every other line kept, and replaces the
// file whole with a new one readable by its owner only; every line naming the key in another
// form goes, so a file the reader stops at is mended. A link to the file is followed and stays,
// and missing folders are made private. The settings are those of whoever owns ownersFolder, a
// folder on the file's way (the process's own user where it is empty): run by root for a user,
// no link of that user's is followed and nothing is written into a folder or over a file of
// anyone else's. Returns why it could not, or nothing on success.
std::optional<QString> writeSetting(const QString& file, const SettingKey& key,
    const QByteArray& value, const QString& ownersFolder = {});
