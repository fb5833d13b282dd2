// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"

#include <QByteArray>
#include <QString>

#include <variant>

#include <sys/stat.h>

// The bytes of one settings file, read safely: a pipe, a device, a folder or a file larger than
// MaxSettingsFileBytes in its place is refused before anything waits on it.
namespace settingsFile {

struct Absent { };
// The file is there (or something stands in its way) but cannot be read.
struct Unreadable {
    QString reason; // worded for the player: "it is a folder, not a file"
};
using Bytes = std::variant<QByteArray, Absent, Unreadable>;

// Opens the file once, links followed, and reads it through that descriptor only. A file that
// is not there is Absent, unless a link on its way leads to nothing.
Bytes read(const QString& path);
// Reads a file through a handle opened without blocking; info is what fstat says of it.
Bytes readOpen(const FileHandle& file, struct stat& info);

} // namespace settingsFile
