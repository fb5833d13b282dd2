// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>

#include <sys/types.h>

// The system calls through which the store and the file steps change what is on the disk, one
// entry each, with the system's own arguments and results (-1 and errno on failure). The real
// calls by default; a test puts in entries of its own to record every call or to fail one of
// them as a full disk, a crash or a file system gone read-only would.
struct SystemCalls {
    std::function<int(int folder, const char* name, int flags, mode_t mode)> openat;
    std::function<ssize_t(int fd, const void* bytes, size_t size, off_t offset)> pwrite;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, off_t length)> ftruncate;
    std::function<int(int fd, uid_t owner, gid_t group)> fchown;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(int fromFolder, const char* from, int toFolder, const char* to)> renameat;
    std::function<int(int folder, const char* name, int flags)> unlinkat;
    std::function<int(int fd, int operation)> flock;
    // renameat with flags: RENAME_NOREPLACE puts a file in place only where no other stands.
    std::function<int(
        int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)>
        renameat2;

    // The system's own calls, shared by everything that is given no other table.
    static std::shared_ptr<const SystemCalls> real();
};
