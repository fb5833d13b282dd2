// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_handle.h"

#include <cerrno>

#include <unistd.h>

int FileHandle::close()
{
    if (m_fd < 0)
        return EBADF;
    // Linux frees the descriptor even when close fails, so it is never closed twice, not even
    // after EINTR.
    const int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0 ? 0 : errno;
}

void FileHandle::reset()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
