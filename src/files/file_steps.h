// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "files/system_calls.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>

#include <sys/stat.h>
#include <sys/types.h>

// Writes every byte at the offset, however many calls it takes (a short write, EINTR).
// Returns 0, or the errno of the failure; a write that makes no progress counts as EIO.
int writeAll(const SystemCalls& calls, int fd, QByteArrayView bytes, qint64 offset);

// The name of a temporary file beside the one it is to replace: the caller's pattern, whose
// last six characters are "XXXXXX", with those six made random letters and digits.
QByteArray temporaryName(QByteArrayView pattern);
// Whether a name is one that temporaryName could have made from the pattern.
bool isTemporaryName(QByteArrayView pattern, QByteArrayView name);

// The owner and mode a replacing file gets.
struct NewFileAccess {
    // The mode it is made with, before the umask.
    mode_t createMode = 0666;
    // Given to it where the process may (root, or a group of one's own); where it may not, the
    // file stays the process's own, as any file it makes.
    std::optional<std::pair<uid_t, gid_t>> owner;
    // Set after the owner, whatever the umask.
    std::optional<mode_t> mode;

    // As any new file of the process.
    static NewFileAccess asAnyNewFile() { return {}; }
    // The old file's owner, group and mode; private until it has them.
    static NewFileAccess like(const struct stat& old)
    {
        return { 0600, std::pair { old.st_uid, old.st_gid }, mode_t(old.st_mode & 07777) };
    }
    // Readable and writable by its owner only.
    static NewFileAccess privateToOwner() { return { 0600, std::nullopt, 0600 }; }
};

// The steps of a replacement, in their order.
enum class ReplaceStep {
    Create, // making the temporary file
    Access, // giving it its owner and mode
    Write, // its bytes, then closing it
    Sync, // pushing it out to the disk
    Rename, // renaming it over the old name, or to a name where none stands
    FolderSync, // pushing the folder out to the disk, so that the new name stays
};

struct ReplaceFailure {
    ReplaceStep step;
    int error; // errno
};

// One replacement of a file of a folder, step by step, for a writer that must know the new file
// can be made before it changes anything else, or that puts several files in place in an order
// of its own. create(), write() and rename() are called in that order, each once; on a failure
// of any of them the temporary is removed at once, and so it is when the replacement is
// dropped before its rename. The folder and the calls must outlive it.
class Replacement {
public:
    Replacement(const SystemCalls& calls, int folder, QByteArray name, QByteArray temporaryPattern);
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    // Makes the temporary with O_CREAT | O_EXCL | O_NOFOLLOW (another name is drawn where one is
    // taken) and gives it its owner and mode.
    std::optional<ReplaceFailure> create(const NewFileAccess& access);
    // Writes all of the bytes, pushes them to the disk and closes the temporary.
    std::optional<ReplaceFailure> write(QByteArrayView bytes);
    // The same for a file written a piece at a time: each piece at its offset, then finish,
    // which pushes them to the disk and closes the temporary.
    std::optional<ReplaceFailure> writeAt(QByteArrayView bytes, qint64 offset);
    std::optional<ReplaceFailure> finish();
    // Renames the temporary over the name. The folder is not synced: see syncFolder.
    std::optional<ReplaceFailure> rename();
    // Renames the temporary to the name only where nothing stands under it yet (fails with
    // EEXIST otherwise, the temporary removed), so that no file another program put there
    // meanwhile is replaced. The folder is not synced.
    std::optional<ReplaceFailure> placeNew();

    // The temporary's name, once made.
    const QByteArray& temporary() const { return m_temporary; }

private:
    ReplaceFailure failed(ReplaceStep step, int error);

    const SystemCalls& m_calls;
    int m_folder;
    QByteArray m_name;
    QByteArray m_pattern;
    QByteArray m_temporary;
    FileHandle m_file;
    bool m_made = false; // the temporary is there, under its own name
};

// A handle on what the folder holds, for syncing or listing it: the folder opened anew for
// reading, since a handle made with O_PATH (which needs no right to list the folder) takes
// neither fsync nor a listing. -1 and errno where the folder may not be read (mode 0311).
FileHandle openFolderContents(const SystemCalls& calls, int folder);

// Pushes the folder out to the disk, so that the names renamed in it stay after a power cut.
// Any handle on the folder will do, O_PATH too: the folder is opened for reading to sync it.
std::optional<ReplaceFailure> syncFolder(const SystemCalls& calls, int folder);

// Replaces the file of that name in the folder whole: a temporary of the pattern is made with
// O_CREAT | O_EXCL | O_NOFOLLOW, given its access, written, synced and renamed over the name,
// then the folder is synced. Until the rename the old file stays as it was; on any failure
// before it the temporary is removed. A failure of the folder's sync comes after the new file
// is in place. Returns nothing on success.
std::optional<ReplaceFailure> replaceWhole(const SystemCalls& calls, int folder, const char* name,
    QByteArrayView temporaryPattern, const NewFileAccess& access, QByteArrayView bytes);
