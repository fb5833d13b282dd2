// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/setting_keys.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Sets the key in the file's [General] group and replaces the file whole with a new one
// readable by its owner only. Every other line stays; lines naming the key in another form go,
// so a file the reader stops at is mended. A link to the file is followed and stays; missing
// folders are made private.
//
// The settings are those of whoever owns ownersFolder, a folder on the file's way (for a user,
// the folder SettingsFiles::userFolder names), or of the process's own user where it is empty.
// It writes as that owner could: a link is followed only where root or the process's own user
// made it (so root, setting a user's password, follows none of the user's), nothing is written
// into a folder or over a file of anyone but the owner, and what is made is the owner's.
// Returns why it could not, or nothing on success.
std::optional<QString> writeSetting(const QString& file, const SettingKey& key,
    const QByteArray& value, const QString& ownersFolder = {});
