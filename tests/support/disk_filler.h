// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace doubles {

// Writes page after page into the file until the disk refuses; tmpfs hands out whole pages, so
// the disk then has not one page left. True when it was the full disk that stopped it.
inline bool fillTheDisk(const char* fileName = "filler")
{
    const int fd = ::open(fileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray page(4096, 'x');
    while (::write(fd, page.constData(), size_t(page.size())) > 0) { }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

} // namespace doubles
