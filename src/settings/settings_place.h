// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"

#include <QByteArray>
#include <QString>

#include <variant>

#include <sys/types.h>

// The folder a settings file is written in, held open, and the file's name there.
struct SettingsPlace {
    FileHandle folder; // an O_PATH handle
    QByteArray name; // no link: a link to the file has been followed to it
    QString shownFile; // the file's path as reached, for messages
    uid_t owner; // whose settings these are
    gid_t folderGroup;
};

// Opens the folder of the file one component at a time from "/", each through the handle of
// the one before, and makes the missing folders on the way (mode 0700). The owner is whoever
// owns ownersFolder (the folder the environment names, on the file's way), or the process's
// own user where ownersFolder is empty; a missing ownersFolder is its nearest folder's.
//
// Run by root for a user, the walk must not be led elsewhere by what that user can change: a
// link is followed only where root or the process's own user made it, the folder the file goes
// in and every folder a new one is made in must be the owner's, and the folders made are given
// to the owner. Returns why not, worded for the owner, ending "nothing was changed".
std::variant<SettingsPlace, QString> openSettingsPlace(
    const QString& file, const QString& ownersFolder);

// A user by name and number where the system knows the name ("nobody (uid 65534)"), else by
// number ("uid 1001").
QString shownUser(uid_t user);
