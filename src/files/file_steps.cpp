// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_steps.h"

#include "files/file_handle.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>

namespace {

constexpr QByteArrayView RandomPart = "XXXXXX";
constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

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
        const ssize_t written = calls.pwrite(fd, at, size_t(left), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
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
    for (qsizetype i = name.size() - RandomPart.size(); i < name.size(); ++i)
        name[i] = Letters[QRandomGenerator::system()->bounded(int(sizeof(Letters) - 1))];
    return name;
}

bool isTemporaryName(QByteArrayView pattern, QByteArrayView name)
{
    if (!pattern.endsWith(RandomPart) || name.size() != pattern.size())
        return false;
    const qsizetype fixed = pattern.size() - RandomPart.size();
    if (name.first(fixed) != pattern.first(fixed))
        return false;
    const QByteArrayView random = name.sliced(fixed);
    return std::all_of(random.begin(), random.end(), isLetterOrDigit);
}

std::optional<ReplaceFailure> replaceWhole(const SystemCalls& calls, int folder, const char* name,
    QByteArrayView temporaryPattern, const NewFileAccess& access, QByteArrayView bytes)
{
    // A name already taken (a leftover, another writer's temporary) is never opened: another
    // name is drawn.
    QByteArray temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        temporary = temporaryName(temporaryPattern);
        file = FileHandle(calls.openat(folder, temporary.constData(),
            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, access.createMode));
        if (!file.isOpen() && errno != EEXIST)
            break;
    }
    if (!file.isOpen())
        return ReplaceFailure { ReplaceStep::Create, errno };

    auto failed = [&](ReplaceStep step, int error) {
        file.reset();
        calls.unlinkat(folder, temporary.constData(), 0);
        return ReplaceFailure { step, error };
    };

    if (access.owner && calls.fchown(file.get(), access.owner->first, access.owner->second) != 0
        && errno != EPERM)
        return failed(ReplaceStep::Access, errno);
    if (access.mode && calls.fchmod(file.get(), *access.mode) != 0)
        return failed(ReplaceStep::Access, errno);

    if (const int error = writeAll(calls, file.get(), bytes, 0))
        return failed(ReplaceStep::Write, error);
    if (calls.fsync(file.get()) != 0)
        return failed(ReplaceStep::Sync, errno);
    if (const int error = file.close())
        return failed(ReplaceStep::Write, error);

    if (calls.renameat(folder, temporary.constData(), folder, name) != 0)
        return failed(ReplaceStep::Rename, errno);

    // Without this a power cut could bring the old name back.
    if (calls.fsync(folder) != 0)
        return ReplaceFailure { ReplaceStep::FolderSync, errno };
    return std::nullopt;
}
