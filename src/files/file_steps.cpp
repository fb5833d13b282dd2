// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_steps.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>

namespace {

// Puts a new file in place of an old one without the old name ever standing for a half-written
// file. Replacement makes a randomly named temporary in the same folder, fills and syncs it, then
// renames it; replaceWhole runs those steps in one go and syncs the folder last. The steps share
// m_file, the open descriptor, and m_made, which says that a temporary is there to be removed. A
// failing step goes through failed(), which closes and unlinks before the error is returned.
constexpr QByteArrayView RandomPart = "XXXXXX";
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// ASCII ranges, the same set as Letters whatever the locale, so that isTemporaryName accepts just
// what temporaryName draws.
bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

int writeAll(const SystemCalls& calls, int fd, QByteArrayView bytes, qint64 offset)
{
    const char* at = bytes.data();
    qint64 left = bytes.size();
    while (left > 0) {
        // After a short write the rest goes on from where it stopped: of 10 bytes at offset 100,
        // if 4 are taken, the next call writes 6 at offset 104. Empty input makes no call and
        // returns 0.
        const ssize_t written = calls.pwrite(fd, at, size_t(left), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // Zero sets no errno, and trying again could loop forever.
        if (written == 0)
            return EIO;
        at += written;
        left -= written;
        offset += written;
    }
    return 0;
}

QByteArray temporaryName(QByteArrayView pattern)
{
    QByteArray name = pattern.toByteArray();
    if (!pattern.endsWith(RandomPart))
        return name;
    // For "list.XXXXXX" (11 bytes) this fills indexes 5 to 10. The - 1 leaves out the terminating
    // NUL of Letters, so an index from 0 to 61 is drawn.
    for (qsizetype i = name.size() - RandomPart.size(); i < name.size(); ++i)
        name[i] = Letters[QRandomGenerator::system()->bounded(int(sizeof(Letters) - 1))];
    return name;
}

bool isTemporaryName(QByteArrayView pattern, QByteArrayView name)
{
    // The equal sizes also keep first() and sliced() below within the name.
    if (!pattern.endsWith(RandomPart) || name.size() != pattern.size())
        return false;
    const qsizetype fixed = pattern.size() - RandomPart.size();
    if (name.first(fixed) != pattern.first(fixed))
        return false;
    const QByteArrayView random = name.sliced(fixed);
    return std::all_of(random.begin(), random.end(), isLetterOrDigit);
}

Replacement::Replacement(
    const SystemCalls& calls, int folder, QByteArray name, QByteArray temporaryPattern)
    : m_calls(calls)
    , m_folder(folder)
    , m_name(std::move(name))
    , m_pattern(std::move(temporaryPattern))
{
}

Replacement::~Replacement()
{
    // After a successful rename m_made is false, so the file now in place is left alone.
    if (m_made) {
        m_file.reset();
        m_calls.unlinkat(m_folder, m_temporary.constData(), 0);
    }
}

// The error comes in by value: callers read errno before the close and unlink here can overwrite
// it. Clearing m_made keeps the destructor from unlinking a second time.
ReplaceFailure Replacement::failed(ReplaceStep step, int error)
{
    m_file.reset();
    if (m_made)
        m_calls.unlinkat(m_folder, m_temporary.constData(), 0);
    m_made = false;
    return { step, error };
}

std::optional<ReplaceFailure> Replacement::create(const NewFileAccess& access)
{
    // A name already taken (a leftover, another writer's temporary) is never opened: another
    // name is drawn.
    for (int attempt = 0; attempt < 100 && !m_file.isOpen(); ++attempt) {
        m_temporary = temporaryName(m_pattern);
        m_file = FileHandle(m_calls.openat(m_folder, m_temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, access.createMode));
        // Only EEXIST is worth another name; after 100 taken names it is the error reported.
        if (!m_file.isOpen() && errno != EEXIST)
            break;
    }
    if (!m_file.isOpen())
        return failed(ReplaceStep::Create, errno);
    m_made = true;

    // The owner goes before the mode because a change of owner can clear the set-user-ID and
    // set-group-ID bits. EPERM is let pass, and the file keeps the process's own owner.
    if (access.owner && m_calls.fchown(m_file.get(), access.owner->first, access.owner->second) != 0
        && errno != EPERM)
        return failed(ReplaceStep::Access, errno);
    if (access.mode && m_calls.fchmod(m_file.get(), *access.mode) != 0)
        return failed(ReplaceStep::Access, errno);
    return std::nullopt;
}

std::optional<ReplaceFailure> Replacement::write(QByteArrayView bytes)
{
    if (std::optional<ReplaceFailure> failure = writeAt(bytes, 0))
        return failure;
    return finish();
}

std::optional<ReplaceFailure> Replacement::writeAt(QByteArrayView bytes, qint64 offset)
{
    if (!m_file.isOpen())
        return failed(ReplaceStep::Write, EBADF);
    if (const int error = writeAll(m_calls, m_file.get(), bytes, offset))
        return failed(ReplaceStep::Write, error);
    return std::nullopt;
}

std::optional<ReplaceFailure> Replacement::finish()
{
    if (!m_file.isOpen())
        return failed(ReplaceStep::Write, EBADF);
    // Synced before the rename, so that after a crash the name cannot lead to a file whose bytes
    // never reached the disk.
    if (m_calls.fsync(m_file.get()) != 0)
        return failed(ReplaceStep::Sync, errno);
    if (const int error = m_file.close())
        return failed(ReplaceStep::Write, error);
    return std::nullopt;
}

std::optional<ReplaceFailure> Replacement::rename()
{
    // Refuses unless create() made the temporary and finish() closed it; a temporary still open is
    // removed too.
    if (!m_made || m_file.isOpen())
        return failed(ReplaceStep::Rename, EBADF);
    if (m_calls.renameat(m_folder, m_temporary.constData(), m_folder, m_name.constData()) != 0)
        return failed(ReplaceStep::Rename, errno);
    m_made = false;
    return std::nullopt;
}

std::optional<ReplaceFailure> Replacement::placeNew()
{
    if (!m_made || m_file.isOpen())
        return failed(ReplaceStep::Rename, EBADF);
    // The kernel checks for the name and renames in one step, so no file can appear in between.
    if (m_calls.renameat2(
            m_folder, m_temporary.constData(), m_folder, m_name.constData(), RENAME_NOREPLACE)
        != 0)
        return failed(ReplaceStep::Rename, errno);
    m_made = false;
    return std::nullopt;
}

FileHandle openFolderContents(const SystemCalls& calls, int folder)
{
    return FileHandle(calls.openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
}

std::optional<ReplaceFailure> syncFolder(const SystemCalls& calls, int folder)
{
    const FileHandle contents = openFolderContents(calls, folder);
    // errno belongs to whichever call failed, as fsync is not reached when the open fails; it is
    // read before contents closes.
    if (!contents.isOpen() || calls.fsync(contents.get()) != 0)
        return ReplaceFailure { ReplaceStep::FolderSync, errno };
    return std::nullopt;
}

std::optional<ReplaceFailure> replaceWhole(const SystemCalls& calls, int folder, const char* name,
    QByteArrayView temporaryPattern, const NewFileAccess& access, QByteArrayView bytes)
{
    Replacement replacement(calls, folder, name, temporaryPattern.toByteArray());
    if (std::optional<ReplaceFailure> failure = replacement.create(access))
        return failure;
    if (std::optional<ReplaceFailure> failure = replacement.write(bytes))
        return failure;
    if (std::optional<ReplaceFailure> failure = replacement.rename())
        return failure;
    // Without this a power cut could bring the old name back.
    return syncFolder(calls, folder);
}
