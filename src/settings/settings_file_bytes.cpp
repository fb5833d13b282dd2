// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_file_bytes.h"

#include "files/system_error.h"
#include "settings/settings_reader.h"
#include "text/characters.h"

#include <QFile>

#include <cerrno>
#include <optional>

#include <fcntl.h>
#include <unistd.h>

using settingsFile::Absent;
using settingsFile::Bytes;
using settingsFile::Unreadable;

namespace {

// Where the file cannot be opened because it is not there, a link on its way that leads to
// nothing says that it was meant to be there.
std::optional<QString> danglingLinkOnTheWay(const QByteArray& path)
{
    for (QByteArray on = path; !on.isEmpty() && on != "/";) {
        struct stat info { };
        if (::lstat(on.constData(), &info) == 0) {
            if (!S_ISLNK(info.st_mode) || ::stat(on.constData(), &info) == 0)
                return std::nullopt;
            char target[4096];
            const ssize_t size = ::readlink(on.constData(), target, sizeof target - 1);
            const QString to = size > 0 ? QFile::decodeName(QByteArray(target, size)) : QString();
            const QString link = on == path
                ? QStringLiteral("it")
                : QStringLiteral("\"%1\"").arg(characters::forDisplay(QFile::decodeName(on)));
            return QStringLiteral("%1 is a link to \"%2\", which does not exist")
                .arg(link, characters::forDisplay(to));
        }
        if (errno != ENOENT)
            return std::nullopt;
        const qsizetype slash = on.lastIndexOf('/');
        on.truncate(slash < 0 ? 0 : slash);
    }
    return std::nullopt;
}

// Where the file cannot be opened because something on its way is not a folder, names it.
QString notAFolderOnTheWay(const QByteArray& path)
{
    for (QByteArray on = path; !on.isEmpty() && on != "/";) {
        const qsizetype slash = on.lastIndexOf('/');
        on.truncate(slash < 0 ? 0 : slash);
        struct stat info { };
        if (::stat(on.constData(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            const QString shown = characters::forDisplay(QFile::decodeName(on));
            return S_ISREG(info.st_mode)
                ? QStringLiteral("\"%1\" is a file, not a folder").arg(shown)
                : QStringLiteral("\"%1\" is not a folder").arg(shown);
        }
    }
    return systemErrorText(ENOTDIR);
}

} // namespace

Bytes settingsFile::read(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const FileHandle file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        const int error = errno;
        if (error == ENOENT) {
            if (const std::optional<QString> link = danglingLinkOnTheWay(name))
                return Unreadable { *link };
            return Absent {};
        }
        // Not "no settings": the user's file cannot be there, so a later file must not decide.
        if (error == ENOTDIR)
            return Unreadable { notAFolderOnTheWay(name) };
        if (error == ELOOP)
            return Unreadable { QStringLiteral("it is a link that leads round in a loop") };
        return Unreadable { systemErrorText(error) };
    }

    struct stat info { };
    return readOpen(file, info);
}

Bytes settingsFile::readOpen(const FileHandle& file, struct stat& info)
{
    if (::fstat(file.get(), &info) != 0)
        return Unreadable { systemErrorText(errno) };
    if (S_ISDIR(info.st_mode))
        return Unreadable { QStringLiteral("it is a folder, not a file") };
    if (!S_ISREG(info.st_mode))
        return Unreadable { QStringLiteral("it is not a regular file") };
    const QString tooLarge
        = QStringLiteral("it is larger than %1 KiB").arg(MaxSettingsFileBytes / 1024);
    if (info.st_size > MaxSettingsFileBytes)
        return Unreadable { tooLarge };

    // One byte more than allowed tells a file that grew after the fstat.
    QByteArray bytes(MaxSettingsFileBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Unreadable { systemErrorText(errno) };
        if (n == 0)
            break;
        got += n;
    }
    if (got > MaxSettingsFileBytes)
        return Unreadable { tooLarge };
    bytes.truncate(got);
    return bytes;
}
