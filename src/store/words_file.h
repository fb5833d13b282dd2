// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/file_handle.h"
#include "store/result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

struct SystemCalls;

// The handle on the words file "words.txt": records of 20 bytes, numbered from 1. Made by
// WordStore::openWords and openWordsToRead, and by an addition.
class WordsFile {
public:
    static constexpr int RecordSize = 20;
    static constexpr int MaxWordBytes = 18;
    // The most records one read takes in: about a megabyte.
    static constexpr int RecordsPerBlock = 52428;

    WordsFile(FileHandle file, QString shownPath, std::shared_ptr<const SystemCalls> calls);

    Result<QString> readWord(int n);
    // Records first to last, both included, read a block at a time. Fails on the first record
    // that is not there whole or is damaged, naming it.
    Result<QStringList> readRecords(int first, int last);
    // Writes the whole record n (length, word, zero padding) and pushes it to the disk.
    // Refuses, writing nothing, a text that Windows-1252 cannot hold or that needs over 18 bytes.
    Status writeWord(int n, const QString& text);
    // Writes the words as records first, first + 1, ... in one write, then pushes them to the
    // disk. Refuses, writing nothing, if any of them cannot be stored.
    Status writeRecords(int first, const QStringList& words);
    // Records already made (encodeRecords), written from record first and pushed to the disk.
    Status writeEncoded(int first, const QByteArray& records);
    // Cuts the file after record n where it is longer, and pushes that to the disk.
    Status cutAfter(int n);
    // Takes the list's lock without waiting for it: fails, marked busy, while another writer
    // holds it. Let go of when the file is closed.
    Status lockList();
    void close() { m_file.reset(); }
    bool isOpen() const { return m_file.isOpen(); }
    // The descriptor, for the store's own checks; -1 once closed.
    int handle() const { return m_file.get(); }
    // How messages name the file.
    const QString& shownPath() const { return m_shownPath; }

    // The 20-byte record of a word, or why the words file cannot hold it.
    static Result<QByteArray> encodeRecord(const QString& word);
    // The records of the words, one after another; fails on the first the list cannot store.
    static Result<QByteArray> encodeRecords(const QStringList& words);

private:
    // The file is open and n names a record (records are numbered from 1).
    Status recordCanBeUsed(int n) const;
    FileHandle m_file;
    QString m_shownPath;
    std::shared_ptr<const SystemCalls> m_calls;
};
