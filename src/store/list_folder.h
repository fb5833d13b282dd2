// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

#include <sys/stat.h>

struct SystemCalls;

// Reads up to size bytes at the offset; fewer only at the end of the file. -1 (errno set) on
// failure.
qint64 readAt(int fd, char* bytes, qint64 size, qint64 offset);

// The folder of one list and the system calls its files go through: the store's own ground,
// shared by WordStore and its additions. Callers use WordStore.
class ListFolder {
public:
    // error: the errno of the folder's failed open, 0 when it was opened or failure says why.
    ListFolder(FileHandle folder, QString shownFolder, QString failure, int error = 0);

    int fd() const { return m_folder.get(); }
    // How messages name the folder, as given.
    const QString& shownFolder() const { return m_shownFolder; }
    // Why the folder could not be opened; empty when it was.
    const QString& failure() const { return m_failure; }
    int openError() const { return m_error; }
    // How messages name one of the files: the folder's full path and the name.
    QString shownPath(const char* fileName) const;
    const SystemCalls& calls() const { return *m_calls; }
    const std::shared_ptr<const SystemCalls>& sharedCalls() const { return m_calls; }
    void setCalls(std::shared_ptr<const SystemCalls> calls);

    // Opens a file of the folder, refusing anything but a regular file. missing tells whether
    // a failure was the file's absence.
    Result<FileHandle> openRegular(
        const char* name, int flags, struct stat* status, bool* missing = nullptr) const;
    // "words.txt" opened as the owner's changes open it (their own wording of a failure).
    Result<FileHandle> openWordsFile(int flags) const;
    // "words.txt" opened for reading and writing and locked without waiting, known after the
    // lock to be the folder's "words.txt" still. Fails marked busy while another writer holds it.
    Result<FileHandle> lockWords() const;
    // The folder itself locked, for placing a first list; another seeding is waited for.
    Result<FileHandle> lockFolder() const;

    // The one write protocol of a change that ends with a new count: the count's form settled
    // and its new file made ready (or the change refused, nothing written), then writeRecords,
    // then the count put in place. countFile is "stat.dat" open for writing. Says whether the
    // count went in as a new file (the handle then holds the old one). undoRecords runs when
    // the change fails while the count is still the old one.
    Result<bool> changeCount(int countFile, const struct stat& countStatus, int newCount,
        const std::function<Status()>& writeRecords,
        const std::function<void()>& undoRecords = {}) const;
    // The same, opening "stat.dat" for writing itself.
    Status changeRecordsAndCount(int newCount, const std::function<Status()>& writeRecords) const;
    // Replaces "stat.dat" whole with the digits of n and CR LF, keeping the old one's owner and
    // mode; made afresh where there is none.
    Status writeCount(int n) const;
    // Syncs the folder after a rename in it; the failure says what was done before.
    Status folderSynced(const QString& after) const;
    // Clears what killed changes left (both files' temporaries). The caller holds the lock.
    void removeLeftovers() const;

private:
    Status replaceCount(int n, const struct stat* old) const;
    void removeCountLeftovers(int contents, const struct stat& count) const;

    FileHandle m_folder;
    QString m_shownFolder;
    QString m_failure;
    int m_error = 0;
    std::shared_ptr<const SystemCalls> m_calls;
};
