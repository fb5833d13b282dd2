// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/system_calls.h"

#include <cerrno>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <fcntl.h>

// The points at which an addition touches the disk, in their order. Each is one system call,
// told apart by the call and the file it is made on.
enum class WriteStep {
    CountCreate, // making the new count's temporary file in the folder
    CountOwner, // giving it the owner and group of the old "stat.dat"
    CountWrite, // the new digits, written to the temporary file
    CountSync, // pushing the temporary file out to the disk
    RecordWrite, // the bytes of a record, written in place in "words.txt"
    RecordSync, // pushing the record out to the disk
    CountCommit, // renaming the temporary over the old "stat.dat"
    FolderSync, // pushing the folder out to the disk, so that the new name stays
    // Where the folder takes no new file, the record's steps are followed by these instead
    // of the four on the temporary and the two after the record:
    CountRewrite, // the new digits, written at the start of "stat.dat" itself
    CountCut, // cutting "stat.dat" to their length
    CountRewriteSync, // pushing "stat.dat" out to the disk
};

// Returns true to make that step fail.
using WriteFaultHook = std::function<bool(WriteStep)>;

namespace doubles {

// The system's calls, with the hook asked before each write step of an addition: where it says
// so, the step fails with EIO, as a disk that lets the program down would. A failing RecordWrite
// is a full disk: half the record reaches the file, and the write of the rest fails with ENOSPC.
// A hook that ends the process stops the addition just before that step, as a crash would.
// noNewFile: the folder takes no new file, as one of mode 0555 would refuse it (EACCES), so the
// count is rewritten in place.
inline std::shared_ptr<const SystemCalls> writeFaults(WriteFaultHook hook, bool noNewFile = false)
{
    struct State {
        WriteFaultHook hook;
        std::map<int, std::string> names; // what each descriptor was opened on
        bool full = false;
        bool is(int fd, const std::string& prefix) const
        {
            const auto found = names.find(fd);
            return found != names.end() && found->second.rfind(prefix, 0) == 0;
        }
        bool isWords(int fd) const { return is(fd, "words.txt"); }
        bool isCount(int fd) const { return is(fd, "stat.dat"); }
        bool isCountTemporary(int fd) const { return is(fd, ".stat.dat.wordrop-"); }
    };
    auto state = std::make_shared<State>(State { std::move(hook), {}, false });
    const std::shared_ptr<const SystemCalls> real = SystemCalls::real();
    auto failed = [](int error) {
        errno = error;
        return -1;
    };

    SystemCalls calls = *real;
    calls.openat = [=](int folder, const char* name, int flags, mode_t mode) {
        if ((flags & O_EXCL) && noNewFile)
            return failed(EACCES);
        if ((flags & O_EXCL) && state->hook(WriteStep::CountCreate))
            return failed(EIO);
        const int fd = real->openat(folder, name, flags, mode);
        if (fd >= 0)
            state->names[fd] = name;
        return fd;
    };
    calls.pwrite = [=](int fd, const void* bytes, size_t size, off_t offset) -> ssize_t {
        if (state->isWords(fd)) {
            if (state->full) {
                state->full = false;
                return failed(ENOSPC);
            }
            if (state->hook(WriteStep::RecordWrite)) {
                state->full = true;
                return real->pwrite(fd, bytes, size / 2, offset);
            }
        } else if (state->isCountTemporary(fd) && state->hook(WriteStep::CountWrite)) {
            return failed(EIO);
        } else if (state->isCount(fd) && state->hook(WriteStep::CountRewrite)) {
            return failed(EIO);
        }
        return real->pwrite(fd, bytes, size, offset);
    };
    calls.fsync = [=](int fd) {
        const WriteStep step = state->isWords(fd) ? WriteStep::RecordSync
            : state->isCountTemporary(fd)         ? WriteStep::CountSync
            : state->isCount(fd)                  ? WriteStep::CountRewriteSync
                                                  : WriteStep::FolderSync;
        return state->hook(step) ? failed(EIO) : real->fsync(fd);
    };
    calls.ftruncate = [=](int fd, off_t length) {
        return state->hook(WriteStep::CountCut) ? failed(EIO) : real->ftruncate(fd, length);
    };
    calls.fchown = [=](int fd, uid_t owner, gid_t group) {
        return state->hook(WriteStep::CountOwner) ? failed(EIO) : real->fchown(fd, owner, group);
    };
    calls.renameat = [=](int fromFolder, const char* from, int toFolder, const char* to) {
        return state->hook(WriteStep::CountCommit) ? failed(EIO)
                                                   : real->renameat(fromFolder, from, toFolder, to);
    };
    return std::make_shared<const SystemCalls>(std::move(calls));
}

} // namespace doubles
