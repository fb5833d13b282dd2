// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_reader.h"

#include "settings/settings_file_bytes.h"
#include "settings/settings_grammar.h"

// Looks the key up in the settings files in order and returns its value or the reason there is
// none. Each file's bytes go through the grammar, and only a file that is absent or does not hold
// the key passes the search on to the next.
SettingLookup lookUpSetting(const SettingsFiles& files, const SettingKey& key)
{
    using Kind = SettingProblem::Kind;
    if (files.user.isEmpty())
        return SettingProblem { Kind::NoUserFolder, {}, {}, {} };

    const QStringList paths = files.all();
    for (const QString& path : paths) {
        const settingsFile::Bytes read = settingsFile::read(path);
        if (std::holds_alternative<settingsFile::Absent>(read))
            continue;
        if (const auto* unreadable = std::get_if<settingsFile::Unreadable>(&read))
            return SettingProblem { Kind::Unreadable, path, unreadable->reason, {} };

        const settingsGrammar::Reading reading
            = settingsGrammar::generalValue(std::get<QByteArray>(read), key.name);
        // Tested before the value, because a file may hold a good line for the key beside a
        // misread one, and the misread line then decides.
        if (reading.misread)
            return SettingProblem { Kind::Misread, path, reading.misread->reason, {},
                reading.misread->line };
        const settingsGrammar::IniValue& value = reading.value;
        if (!value.found)
            continue;
        if (!settingsGrammar::allowed(key, value))
            return SettingProblem { Kind::BadValue, path, {}, {} };
        return FoundSetting { value.text, path };
    }
    if (key.defaultValue)
        return FoundSetting { key.defaultValue, {} };
    return SettingProblem { Kind::NotSet, {}, {}, paths };
}
