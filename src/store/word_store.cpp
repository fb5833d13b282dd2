// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/word_store.h"

#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"
#include "text/characters.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>

using namespace list_errors;

WordStore WordStore::openedFolder(const QByteArray& folder, QString shown)
{
    // Only a name to open the files by: a folder at mode 0311 (entered, never listed) plays.
    const int fd = ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    const int error = errno;
    WordStore store(FileHandle(fd), std::move(shown), fd < 0 ? systemErrorText(error) : QString());
    if (fd < 0)
        store.m_folder = std::make_shared<ListFolder>(
            FileHandle(), store.m_folder->shownFolder(), systemErrorText(error), error);
    return store;
}

WordStore WordStore::inWorkingDirectory()
{
    // For messages only: a folder whose name is not UTF-8 shows with replacement characters.
    return openedFolder(".", QDir::currentPath());
}

WordStore WordStore::inFolder(const QString& folder)
{
    return openedFolder(QFile::encodeName(folder), folder);
}

WordStore::WordStore(FileHandle folder, QString shownFolder, QString folderFailure)
    : m_folder(std::make_shared<ListFolder>(
        std::move(folder), std::move(shownFolder), std::move(folderFailure)))
{
}

void WordStore::setSystemCalls(std::shared_ptr<const SystemCalls> calls)
{
    m_folder->setCalls(std::move(calls));
}

QString WordStore::shownPath(const char* fileName) const { return m_folder->shownPath(fileName); }

QString WordStore::shownFolder() const { return characters::forDisplay(m_folder->shownFolder()); }

Status WordStore::opened() const
{
    if (m_folder->fd() >= 0)
        return {};
    const int error = m_folder->openError();
    return pathError(shownFolder(),
        error == ENOTDIR ? QStringLiteral("is not a folder")
                         : QStringLiteral("could not be opened as the list's folder"),
        error == ENOTDIR ? 0 : error);
}

Status WordStore::writeCount(int n) const { return m_folder->writeCount(n); }

Result<CountFile> WordStore::openCount() const
{
    Result<FileHandle> file = m_folder->openRegular(CountFileName, O_RDONLY, nullptr);
    if (!file)
        return file.error();
    return CountFile(std::move(file).value(), shownPath(CountFileName));
}

Result<int> WordStore::readCount() const
{
    Result<CountFile> file = openCount();
    if (!file)
        return file.error();
    return file.value().readNumber();
}

Result<WordsFile> WordStore::openWords() const
{
    Result<FileHandle> file = m_folder->openRegular(WordsFileName, O_RDWR | O_CREAT, nullptr);
    if (!file)
        return file.error();
    return WordsFile(std::move(file).value(), shownPath(WordsFileName), m_folder->sharedCalls());
}

Result<WordsFile> WordStore::openWordsToRead() const
{
    Result<FileHandle> file = m_folder->openRegular(WordsFileName, O_RDONLY, nullptr);
    if (!file)
        return file.error();
    return WordsFile(std::move(file).value(), shownPath(WordsFileName), m_folder->sharedCalls());
}

Result<GameWord> WordStore::readGameWord(const std::function<int(int count)>& draw) const
{
    return readGameWord(draw, true);
}

Result<GameWord> WordStore::readGameWord(
    const std::function<int(int count)>& draw, bool mayReadAgain) const
{
    Result<CountFile> countFile = openCount();
    if (!countFile)
        return countFile.error();
    const Result<int> count = countFile.value().readNumber();
    if (!count)
        return count.error();
    if (count.value() <= 0) {
        return damage(
            StoreError { QStringLiteral("The word list is empty: \"%1\" holds the count %2, so "
                                        "there is no word to draw.")
                             .arg(shownPath(CountFileName))
                             .arg(count.value()) });
    }
    const int index = draw(count.value());
    countFile.value().close();

    Result<WordsFile> wordsFile = openWordsToRead();
    if (!wordsFile)
        return wordsFile.error();
    Result<QString> word = wordsFile.value().readWord(index);
    // wordrop-words takes words out by replacing the count, then cutting "words.txt" to it: a
    // start that read the count before the cut finds its record gone after it. Where the count
    // has changed meanwhile, both files are read once more, and a word drawn again, before the
    // list is called damaged.
    if (!word && mayReadAgain) {
        const Result<int> now = readCount();
        if (now && now.value() != count.value())
            return readGameWord(draw, false);
    }
    if (!word)
        return word.error();
    wordsFile.value().close();
    return GameWord { index, std::move(word).value() };
}

Result<Addition> WordStore::beginAddition() const
{
    // The count file first, so that a missing one, or one the player may not write, fails
    // before a words file is made.
    Result<FileHandle> early = m_folder->openRegular(CountFileName, O_RDWR, nullptr);
    if (!early)
        return early.error();
    Result<WordsFile> words = openWords();
    if (!words)
        return words.error();

    // wordrop-words replaces "words.txt" by renaming a new one into place, so a lock taken on
    // the file just opened may guard a file that is no longer the list's: then the list's own
    // is opened and locked instead.
    for (int attempt = 0;; ++attempt) {
        if (Status locked = words.value().lockList(); !locked)
            return locked.error();
        struct stat held { };
        struct stat named { };
        if (::fstat(words.value().handle(), &held) == 0
            && ::fstatat(m_folder->fd(), WordsFileName, &named, AT_SYMLINK_NOFOLLOW) == 0
            && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            break;
        if (attempt == 7)
            return wordsError(shownPath(WordsFileName),
                QStringLiteral("kept being replaced while it was being locked"));
        words = openWords();
        if (!words)
            return words.error();
    }

    // Opened again under the lock: another addition may have replaced "stat.dat" since.
    early.value().reset();
    struct stat status { };
    Result<FileHandle> count = m_folder->openRegular(CountFileName, O_RDWR, &status);
    if (!count)
        return count.error();
    return Addition(m_folder, CountFile(std::move(count).value(), shownPath(CountFileName)), status,
        std::move(words).value());
}
