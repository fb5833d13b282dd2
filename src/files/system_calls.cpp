// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/system_calls.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// Hands out the table whose entries pass their arguments straight to the system and give back its
// result, leaving errno as the call set it. The table is built at the first call, once even when
// threads race for it, and each caller shares ownership of the same const object.
std::shared_ptr<const SystemCalls> SystemCalls::real()
{
    // The entries are matched to the struct's members by position, so their order here must follow
    // the declaration.
    static const std::shared_ptr<const SystemCalls> calls = std::make_shared<const SystemCalls>(
        SystemCalls { [](int folder, const char* name, int flags, mode_t mode) {
                         return ::openat(folder, name, flags, mode);
                     },
            [](int fd, const void* bytes, size_t size, off_t offset) {
                return ::pwrite(fd, bytes, size, offset);
            },
            [](int fd) { return ::fsync(fd); },
            [](int fd, off_t length) { return ::ftruncate(fd, length); },
            [](int fd, uid_t owner, gid_t group) { return ::fchown(fd, owner, group); },
            [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
            [](int fromFolder, const char* from, int toFolder, const char* to) {
                return ::renameat(fromFolder, from, toFolder, to);
            },
            [](int folder, const char* name, int flags) { return ::unlinkat(folder, name, flags); },
            [](int fd, int operation) { return ::flock(fd, operation); },
            [](int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
                return ::renameat2(fromFolder, from, toFolder, to, flags);
            } });
    return calls;
}
