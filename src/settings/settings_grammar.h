// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/setting_keys.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The one grammar of a settings file, read and written alike; docs/reliability.md has it in
// words. Only the key's own line of [General] holds its value, and a line that names the key in
// another form is found out, so that neither the reader nor the writer passes it over.
namespace settingsGrammar {

// What an INI file of the program's form says of one key of its [General] group.
struct IniValue {
    bool found = false;
    // False when the value is not one plain text (a list split at its commas, an escape, a
    // quote left open): such a value is no text setting.
    bool plain = false;
    QByteArray text;
};

// A line that names the key but is not read as it: the setting the user meant would be passed
// over, so it must not be.
struct Misread {
    int line;
    QString reason;
};

// What a file says of the key: the first line that names it without being read as it, else
// the value of its [General] lines, of which the last counts.
struct Reading {
    IniValue value;
    std::optional<Misread> misread;
};

Reading generalValue(QByteArrayView bytes, QByteArrayView key);

// The bytes with the key set to the quoted value: the first line of [General] that is the key or
// names it takes it, the others go (so a file the reader would stop at is mended); without one,
// the line opens the first [General] section, or a new one at the top. Every other line stays
// as it was, and a new line ends as the file's first line does.
QByteArray withGeneralValue(QByteArrayView bytes, QByteArrayView key, QByteArrayView value);

// Whether a value read from a file, or about to be written to one, is one the key's row allows.
bool allowed(const SettingKey& key, const IniValue& value);

} // namespace settingsGrammar
