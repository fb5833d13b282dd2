// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The owner's operations of WordStore: each a whole change with its own policy.
#include "store/word_store.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace list_errors;

namespace {

constexpr qint64 RecordSize = WordsFile::RecordSize;
// Reading the count stops here: a count file is a handful of bytes.
constexpr qint64 CountReadLimit = 1 << 20;
constexpr qint64 ReadBlock = 1 << 20;

QByteArray countBytes(int n) { return QByteArray::number(n) + "\r\n"; }

StoreError replaceError(const QString& path, const ReplaceFailure& failure)
{
    switch (failure.step) {
    case ReplaceStep::Create:
    case ReplaceStep::Access:
    case ReplaceStep::Write:
        return pathError(path, QStringLiteral("could not be written"), failure.error);
    case ReplaceStep::Sync:
        return pathError(path, QStringLiteral("could not be written to the disk"), failure.error);
    case ReplaceStep::Rename:
        return pathError(path, QStringLiteral("could not be put in place"), failure.error);
    case ReplaceStep::FolderSync:
        break;
    }
    return pathError(path,
        QStringLiteral("was put in place, but its folder could not be written to the disk"),
        failure.error);
}

// The whole file from its start, a large block at a time; stops at limit bytes. 0 or an errno.
int readAll(int fd, QByteArray* bytes, qint64 limit = LLONG_MAX)
{
    bytes->clear();
    // Room for the whole file at once, as it is now; it may still grow or shrink meanwhile.
    struct stat info { };
    if (::fstat(fd, &info) == 0 && info.st_size > 0)
        bytes->reserve(qsizetype(std::min<qint64>(info.st_size, limit)) + 1);
    for (;;) {
        const qint64 block = std::min(ReadBlock, limit - bytes->size());
        if (block <= 0)
            return 0;
        const qsizetype at = bytes->size();
        bytes->resize(at + block);
        const ssize_t got = ::pread(fd, bytes->data() + at, size_t(block), off_t(at));
        if (got < 0) {
            bytes->resize(at);
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes->resize(at + got);
        if (got == 0)
            return 0;
    }
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Both files as they were read: the count as a game reads it, and every byte of "words.txt".
struct Contents {
    ListReading reading;
    QByteArray words;
};

Result<Contents> readContents(const ListFolder& f, int wordsFd)
{
    Contents list;

    // The count first, as a game reads it.
    const QString countPath = f.shownPath(WordStore::CountFileName);
    FileHandle count(f.calls().openat(
        f.fd(), WordStore::CountFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    auto unreadable = [&](const QString& why) {
        list.reading.count.state = CountReading::State::Unreadable;
        list.reading.count.problem = why;
    };
    if (!count.isOpen()) {
        const int error = errno;
        if (error == ENOENT)
            list.reading.count.state = CountReading::State::Missing;
        else if (error == ELOOP)
            unreadable(QStringLiteral("it is a symbolic link"));
        else
            unreadable(systemErrorText(error));
    } else {
        struct stat info { };
        QByteArray bytes;
        if (::fstat(count.get(), &info) != 0)
            unreadable(systemErrorText(errno));
        else if (!S_ISREG(info.st_mode))
            unreadable(QStringLiteral("it is not a regular file"));
        else if (const int error = readAll(count.get(), &bytes, CountReadLimit))
            unreadable(systemErrorText(error));
        else
            list.reading.count = readCountText(bytes);
    }

    FileHandle own;
    if (wordsFd < 0) {
        Result<FileHandle> words = f.openWordsFile(O_RDONLY);
        if (!words) {
            struct stat info { };
            if (::fstatat(f.fd(), WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
                && errno == ENOENT)
                return list;
            return words.error();
        }
        own = std::move(words).value();
        wordsFd = own.get();
    }
    list.reading.wordsPresent = true;
    if (const int error = readAll(wordsFd, &list.words))
        return pathError(
            f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be read"), error);
    list.reading.wordsSize = list.words.size();
    return list;
}

Result<Contents> readContentsAgain(const ListFolder& f)
{
    Result<Contents> first = readContents(f, -1);
    if (!first || !first.value().reading.count.hasNumber()
        || first.value().reading.count.value <= wholeRecords(first.value().words))
        return first;
    // A removal finishing in between has replaced the count and then cut the records.
    return readContents(f, -1);
}

// Another program placed a file of that name first.
StoreError placedMeanwhile(const QString& path)
{
    StoreError placed { QStringLiteral("\"%1\" was made by another program meanwhile.").arg(path) };
    placed.busy = true;
    return placed;
}

Status placeNewList(const ListFolder& f, const QByteArray& records, int count, bool replaceCount)
{
    const int folder = f.fd();
    const QString wordsPath = f.shownPath(WordStore::WordsFileName);
    const QString countPath = f.shownPath(WordStore::CountFileName);

    // Words first, then the count that names them, each placed only where nothing stands yet.
    Replacement words(
        f.calls(), folder, WordStore::WordsFileName, WordStore::WordsTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = words.create(NewFileAccess::asAnyNewFile()))
        return replaceError(wordsPath, *failure);
    if (std::optional<ReplaceFailure> failure = words.write(records))
        return replaceError(wordsPath, *failure);
    // Locked before it is the list's, so no addition begins on it before its count is there.
    FileHandle locked(f.calls().openat(
        folder, words.temporary().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!locked.isOpen() || f.calls().flock(locked.get(), LOCK_EX | LOCK_NB) != 0)
        return pathError(wordsPath, QStringLiteral("could not be locked"), errno);
    if (std::optional<ReplaceFailure> failure = words.placeNew())
        return failure->error == EEXIST ? Status(placedMeanwhile(wordsPath))
                                        : Status(replaceError(wordsPath, *failure));
    if (Status synced = f.folderSynced(QStringLiteral("was put in place")); !synced)
        return synced;

    struct stat info { };
    if (::fstatat(folder, WordStore::CountFileName, &info, AT_SYMLINK_NOFOLLOW) == 0)
        return replaceCount ? f.writeCount(count) : Status {};
    Replacement counted(
        f.calls(), folder, WordStore::CountFileName, WordStore::CountTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = counted.create(NewFileAccess::asAnyNewFile()))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.write(countBytes(count)))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.placeNew()) {
        if (failure->error == EEXIST)
            return replaceCount ? f.writeCount(count) : Status {};
        return replaceError(countPath, *failure);
    }
    return f.folderSynced(QStringLiteral("was put in place"));
}

StoreError cannotBeReplaced(const ListFolder& f, const QString& why, int error)
{
    return { withReason(QStringLiteral("The word list in \"%1\" cannot be replaced there: %2, "
                                       "and a list is replaced by putting a new \"%3\" in "
                                       "the old one's place")
                            .arg(characters::forDisplay(f.shownFolder()), why,
                                QString::fromLatin1(WordStore::WordsFileName)),
                 error ? systemErrorText(error) : QString())
        + QStringLiteral(" Nothing was changed; import, add and remove still change the list "
                         "where it is.") };
}

Status renameIsAllowed(const ListFolder& f, const struct stat& words)
{
    // In a folder with the sticky bit only the owner of a file or of the folder may rename
    // over its name (root too, whom nothing stops); both files are renamed over.
    struct stat folder { };
    if (::fstat(f.fd(), &folder) != 0)
        return pathError(characters::forDisplay(f.shownFolder()),
            QStringLiteral("could not be looked at"), errno);
    const uid_t self = ::geteuid();
    if (!(folder.st_mode & S_ISVTX) || self == 0 || folder.st_uid == self)
        return {};
    struct stat count { };
    const bool haveCount
        = ::fstatat(f.fd(), WordStore::CountFileName, &count, AT_SYMLINK_NOFOLLOW) == 0;
    for (const auto& [name, owner] : { std::pair { WordStore::WordsFileName, words.st_uid },
             std::pair { WordStore::CountFileName, haveCount ? count.st_uid : self } }) {
        if (owner != self)
            return cannotBeReplaced(f,
                QStringLiteral("its folder is shared (it has the sticky bit) and \"%1\" "
                               "belongs to another user, so no new file may take its name")
                    .arg(QString::fromLatin1(name)),
                0);
    }
    return {};
}

// Takes the records out (numbers from 1, each once, none beyond the count) under the lock held
// on lockedWords: the last remaining record moves into each freed place. Where the folder takes
// a new file, a new "words.txt" is put in place whole: the old records with each freed place
// and its mover swapped, so that until the count follows it holds the old words, each once;
// then the count, then the new file cut to it. Where the folder takes no new file, the movers
// are written into the freed places of the list itself, then the count, then the cut.
Status removeRecords(
    const ListFolder& f, int lockedWords, const Contents& list, QList<qint64> records)
{
    const QString path = f.shownPath(WordStore::WordsFileName);
    if (!list.reading.count.hasNumber() || list.reading.count.value > wholeRecords(list.words))
        return pathError(path, QStringLiteral("does not hold the list its count names"));
    const qint64 n = list.reading.count.value;
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.isEmpty())
        return {};
    if (records.first() < 1 || records.last() > n)
        return pathError(path, QStringLiteral("has no record %1").arg(records.last()));
    const qint64 kept = n - records.size();
    f.removeLeftovers();

    // The records after the new end that stay, taken from the last, fill the freed places
    // before it, from the first.
    QList<std::pair<qint64, qint64>> moves; // (freed place, mover)
    {
        QList<qint64> movers;
        for (qint64 r = n; r > kept; --r) {
            if (!std::binary_search(records.begin(), records.end(), r))
                movers.append(r);
        }
        qsizetype next = 0;
        for (const qint64 freed : records) {
            if (freed > kept)
                break;
            moves.append({ freed, movers.at(next++) });
        }
    }
    // Record r of the list as 20 bytes: the last record of a file may be shorter.
    auto recordAt = [&](qint64 r) {
        QByteArray record = list.words.mid((r - 1) * RecordSize, RecordSize);
        record.resize(RecordSize, '\0');
        return record;
    };

    std::optional<Replacement> whole;
    struct stat oldWords { };
    if (::fstat(lockedWords, &oldWords) == 0 && openFolderContents(f.calls(), f.fd()).isOpen()
        && renameIsAllowed(f, oldWords)) {
        whole.emplace(
            f.calls(), f.fd(), WordStore::WordsFileName, WordStore::WordsTemporaryPattern);
        if (std::optional<ReplaceFailure> failure = whole->create(NewFileAccess::like(oldWords))) {
            if (failure->step != ReplaceStep::Create || !isWriteRefusal(failure->error))
                return replaceError(path, *failure);
            whole.reset();
        }
    }

    FileHandle newWords;
    auto moveRecords = [&]() -> Status {
        if (whole) {
            QByteArray bytes = list.words.left(n * RecordSize);
            bytes.resize(n * RecordSize, '\0');
            for (const auto& [freed, mover] : moves) {
                bytes.replace((freed - 1) * RecordSize, RecordSize, recordAt(mover));
                bytes.replace((mover - 1) * RecordSize, RecordSize, recordAt(freed));
            }
            if (std::optional<ReplaceFailure> failure = whole->write(bytes))
                return replaceError(path, *failure);
            // Every locker checks, after its flock, that it holds the folder's "words.txt": the
            // new one is locked before its rename, and held until it is cut.
            newWords = FileHandle(f.calls().openat(
                f.fd(), whole->temporary().constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0));
            if (!newWords.isOpen() || f.calls().flock(newWords.get(), LOCK_EX | LOCK_NB) != 0)
                return pathError(path, QStringLiteral("could not be locked"), errno);
            if (std::optional<ReplaceFailure> failure = whole->rename())
                return replaceError(path, *failure);
            return f.folderSynced(QStringLiteral("was replaced"));
        }
        for (const auto& [freed, mover] : moves) {
            if (const int error
                = writeAll(f.calls(), lockedWords, recordAt(mover), (freed - 1) * RecordSize))
                return pathError(path, QStringLiteral("could not be written"), error);
        }
        if (f.calls().fsync(lockedWords) != 0)
            return pathError(path, QStringLiteral("could not be written to the disk"), errno);
        return {};
    };
    // The count's form is settled, and its new file made, before the first record moves: in a
    // folder that takes no new file the count is rewritten in place, and where it can be
    // neither, nothing is moved.
    if (Status changed = f.changeRecordsAndCount(int(kept), moveRecords); !changed)
        return changed;
    // Cut, so that no removed word stands after the count's last record, where a later repair
    // of a lost count would bring it back.
    const int cut = newWords.isOpen() ? newWords.get() : lockedWords;
    if (f.calls().ftruncate(cut, off_t(kept * RecordSize)) != 0)
        return pathError(path, QStringLiteral("could not be cut to its new end"), errno);
    if (f.calls().fsync(cut) != 0)
        return pathError(path, QStringLiteral("could not be written to the disk"), errno);
    return {};
}

Status replaceRecords(const ListFolder& f, const QByteArray& records, int n)
{
    const int folder = f.fd();
    const QString wordsPath = f.shownPath(WordStore::WordsFileName);

    struct stat info { };
    if (::fstatat(folder, WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
        && errno == ENOENT) {
        Result<FileHandle> seeding = f.lockFolder();
        if (!seeding)
            return seeding.error();
        // Looked at again under the lock: another program may have made the list meanwhile.
        if (::fstatat(folder, WordStore::WordsFileName, &info, AT_SYMLINK_NOFOLLOW) != 0
            && errno == ENOENT) {
            Status placed = placeNewList(f, records, n, true);
            if (placed || !placed.error().busy)
                return placed;
        }
    }

    Result<FileHandle> locked = f.lockWords();
    if (!locked)
        return locked.error();
    Result<Contents> old = readContents(f, locked.value().get());
    if (!old)
        return old.error();
    const CountReading& oldCountReading = old.value().reading.count;
    const qint64 oldCount = oldCountReading.hasNumber() ? oldCountReading.value : 0;
    struct stat oldWords { };
    if (::fstat(locked.value().get(), &oldWords) != 0)
        return pathError(wordsPath, QStringLiteral("could not be read"), errno);

    // A rename the folder cannot be synced after could be lost at a power cut, and the words
    // would be replaced with nothing to say whether they stay: a folder that may be entered but
    // not read (mode 0311) takes no replacement.
    if (FileHandle contents = openFolderContents(f.calls(), folder); !contents.isOpen()) {
        const int error = errno;
        return cannotBeReplaced(f,
            QStringLiteral("its folder may not be read, so a new file put in it could not be "
                           "made safe on the disk"),
            error);
    }
    if (Status sticky = renameIsAllowed(f, oldWords); !sticky)
        return sticky;
    f.removeLeftovers();
    Replacement replacement(
        f.calls(), folder, WordStore::WordsFileName, WordStore::WordsTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = replacement.create(NewFileAccess::like(oldWords))) {
        if (failure->step == ReplaceStep::Create && isWriteRefusal(failure->error))
            return cannotBeReplaced(
                f, QStringLiteral("its folder takes no new file"), failure->error);
        return replaceError(wordsPath, *failure);
    }
    if (std::optional<ReplaceFailure> failure = replacement.write(records))
        return replaceError(wordsPath, *failure);
    // Every locker checks, after its flock, that it holds the folder's "words.txt"; the new
    // one is locked before its rename, and both locks are held until the count is in place.
    FileHandle newLock(f.calls().openat(
        folder, replacement.temporary().constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!newLock.isOpen() || f.calls().flock(newLock.get(), LOCK_EX | LOCK_NB) != 0)
        return pathError(wordsPath, QStringLiteral("could not be locked"), errno);

    // In between the two renames the list is a start of the longer one: the new words under
    // the old, smaller count, or the old words under the new, smaller count.
    auto placeWords = [&]() -> Status {
        if (std::optional<ReplaceFailure> failure = replacement.rename())
            return replaceError(wordsPath, *failure);
        return f.folderSynced(QStringLiteral("was replaced"));
    };
    if (n >= oldCount) {
        if (Status placed = placeWords(); !placed)
            return placed;
        return f.writeCount(n);
    }
    if (Status counted = f.writeCount(n); !counted)
        return counted;
    return placeWords();
}

Result<bool> seedRecords(const ListFolder& f, const QByteArray& words, int count)
{
    auto present = [&](const char* name) {
        struct stat info { };
        return ::fstatat(f.fd(), name, &info, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    };
    if (present(WordStore::CountFileName))
        return false;

    Result<FileHandle> seeding = f.lockFolder();
    if (!seeding)
        return seeding.error();
    if (present(WordStore::CountFileName))
        return false;
    if (!present(WordStore::WordsFileName)) {
        Status placed = placeNewList(f, words, count, false);
        if (!placed && placed.error().busy)
            return false;
        if (!placed)
            return placed.error();
        return true;
    }

    // A seed cut short between its two placings left the list's words without their count.
    Result<FileHandle> existing = f.openWordsFile(O_RDONLY);
    if (!existing)
        return false;
    QByteArray bytes;
    if (readAll(existing.value().get(), &bytes, words.size() + 1) != 0 || bytes != words)
        return false;
    const QString countPath = f.shownPath(WordStore::CountFileName);
    Replacement counted(
        f.calls(), f.fd(), WordStore::CountFileName, WordStore::CountTemporaryPattern);
    if (std::optional<ReplaceFailure> failure = counted.create(NewFileAccess::asAnyNewFile()))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.write(countBytes(count)))
        return replaceError(countPath, *failure);
    if (std::optional<ReplaceFailure> failure = counted.placeNew())
        return failure->error == EEXIST ? Result<bool>(false)
                                        : Result<bool>(replaceError(countPath, *failure));
    if (Status synced = f.folderSynced(QStringLiteral("was put in place")); !synced)
        return synced.error();
    return true;
}

} // namespace

namespace {

CheckedList checkOf(const Contents& contents)
{
    CheckedList check;
    check.reading = contents.reading;
    check.findings = checkList(contents.reading.count, contents.words);
    check.wholeRecords = wholeRecords(contents.words);
    return check;
}

// The list as a change finds it: NoListYet, Damaged (with what check finds) or None.
Refusal refusalOf(const Contents& contents, CheckedList* damage)
{
    if (contents.reading.noListYet())
        return Refusal::NoListYet;
    if (listReadable(contents.reading.count, contents.words))
        return Refusal::None;
    *damage = checkOf(contents);
    return Refusal::Damaged;
}

} // namespace

QList<OfferedWord> WordStore::judge(const QStringList& words)
{
    QList<OfferedWord> offered;
    offered.reserve(words.size());
    QSet<QString> taken;
    for (const QString& text : words) {
        OfferedWord word { text, judgeNewWord(text) };
        if (!word.verdict.accepted())
            word.fate = OfferedWord::Fate::Refused;
        else if (taken.contains(word.verdict.word))
            word.fate = OfferedWord::Fate::GivenTwice;
        else {
            taken.insert(word.verdict.word);
            word.fate = OfferedWord::Fate::Added;
        }
        offered.append(std::move(word));
    }
    return offered;
}

namespace {

bool anyRefused(const QList<OfferedWord>& words)
{
    return std::any_of(words.begin(), words.end(),
        [](const OfferedWord& word) { return word.fate == OfferedWord::Fate::Refused; });
}

} // namespace

Result<ListReading> WordStore::look() const
{
    Result<Contents> contents = readContentsAgain(*m_folder);
    if (!contents)
        return contents.error();
    return contents.value().reading;
}

Result<ListCount> WordStore::countWords() const
{
    Result<Contents> contents = readContentsAgain(*m_folder);
    if (!contents)
        return contents.error();
    ListCount count;
    count.refused = refusalOf(contents.value(), &count.damage);
    if (count.refused == Refusal::None)
        count.count = contents.value().reading.count.value;
    return count;
}

Result<QStringList> WordStore::readWords(int first, int last) const
{
    Result<WordsFile> words = openWordsToRead();
    if (!words)
        return words.error();
    return words.value().readRecords(first, last);
}

Result<CheckedList> WordStore::check() const
{
    Result<Contents> contents = readContentsAgain(*m_folder);
    if (!contents)
        return contents.error();
    return checkOf(contents.value());
}

Result<WrittenOut> WordStore::writeOut(
    bool numbered, const std::function<bool(QByteArrayView lines)>& out) const
{
    Result<Contents> contents = readContentsAgain(*m_folder);
    if (!contents)
        return contents.error();
    WrittenOut written;
    written.refused = refusalOf(contents.value(), &written.damage);
    if (written.refused != Refusal::None)
        return written;
    const QByteArray& words = contents.value().words;
    const qint64 n = contents.value().reading.count.value;
    QByteArray block;
    constexpr qsizetype BlockSize = 1 << 16;
    block.reserve(BlockSize + 64);
    for (qint64 record = 1; record <= n; ++record) {
        if (numbered) {
            block += QByteArray::number(record);
            block += ' ';
        }
        const QByteArrayView bytes = bytesOfRecord(words, record);
        // Printable ASCII shows as it is; anything else is decoded and shown as a message would.
        if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
            block += bytes;
        else
            block += characters::forDisplay(windows1252::decode(bytes.toByteArray())).toUtf8();
        block += '\n';
        ++written.words;
        if (block.size() >= BlockSize) {
            if (!out(block)) {
                written.stopped = true;
                return written;
            }
            block.clear();
        }
    }
    if (!block.isEmpty() && !out(block))
        written.stopped = true;
    return written;
}

Result<AddResult> WordStore::add(const QStringList& words) const
{
    AddResult result;
    result.words = judge(words);
    Result<Contents> first = readContentsAgain(*m_folder);
    if (!first)
        return first.error();
    if (result.refused = refusalOf(first.value(), &result.damage); result.refused != Refusal::None)
        return result;

    // The add-word screen's own addition: its lock, and its one way of writing, which makes the
    // new count ready before any record is written.
    Result<Addition> addition = beginAddition();
    if (!addition)
        return addition.error();
    const Result<int> count = addition.value().count();
    if (!count)
        return count.error();
    // Read again, and unchanged while the addition holds the lock.
    Result<Contents> contents = readContents(*m_folder, -1);
    if (!contents)
        return contents.error();
    if (result.refused = refusalOf(contents.value(), &result.damage);
        result.refused != Refusal::None)
        return result;

    // By the records' bytes: each is one character of the code page. The first record of each
    // word wins.
    const QByteArray& bytes = contents.value().words;
    const qint64 before = count.value();
    QHash<QByteArrayView, qint64> inList;
    inList.reserve(before);
    for (qint64 n = before; n >= 1; --n)
        inList.insert(bytesOfRecord(bytes, n), n);

    QStringList added;
    for (OfferedWord& word : result.words) {
        if (word.fate != OfferedWord::Fate::Added)
            continue;
        const QByteArray stored = windows1252::encode(word.verdict.word).value_or(QByteArray());
        if (const auto found = inList.constFind(stored); found != inList.constEnd()) {
            word.fate = OfferedWord::Fate::InList;
            word.record = found.value();
            continue;
        }
        word.record = before + added.size() + 1;
        added.append(word.verdict.word);
    }
    if (anyRefused(result.words)) {
        result.refused = Refusal::WordRefused;
        return result;
    }
    if (added.isEmpty())
        return result;
    if (before + added.size() > INT_MAX) {
        result.refused = Refusal::TooMany;
        return result;
    }
    if (Status appended = addition.value().appendAll(int(before + 1), added); !appended)
        return appended.error();
    addition.value().close();
    result.added = added.size();
    return result;
}

Result<RemoveResult> WordStore::remove(const QStringList& words) const
{
    RemoveResult result;
    Result<Contents> first = readContentsAgain(*m_folder);
    if (!first)
        return first.error();
    if (result.refused = refusalOf(first.value(), &result.damage); result.refused != Refusal::None)
        return result;
    Result<FileHandle> locked = m_folder->lockWords();
    if (!locked)
        return locked.error();
    Result<Contents> read = readContents(*m_folder, locked.value().get());
    if (!read)
        return read.error();
    const Contents& contents = read.value();
    if (result.refused = refusalOf(contents, &result.damage); result.refused != Refusal::None)
        return result;

    // Both sides upper-cased: "elephnat" takes out "ELEPHNAT", and a word stored in lower case
    // by hand goes as well. Most records are plain ASCII: only a record of the length of a
    // wanted word is decoded at all.
    QHash<QString, QList<qint64>> recordsOf;
    for (const QString& word : words)
        recordsOf.insert(characters::toUpperSimple(word), {});
    QSet<qsizetype> lengths;
    for (auto it = recordsOf.keyBegin(); it != recordsOf.keyEnd(); ++it)
        lengths.insert(it->size());
    const qint64 n = contents.reading.count.value;
    for (qint64 record = 1; record <= n; ++record) {
        const QByteArrayView bytes = bytesOfRecord(contents.words, record);
        if (!lengths.contains(bytes.size()))
            continue;
        const auto found
            = recordsOf.find(characters::toUpperSimple(wordOfRecord(contents.words, record)));
        if (found != recordsOf.end())
            found.value().append(record);
    }
    QList<qint64> records;
    for (const QString& word : words) {
        const QList<qint64>& held = recordsOf.value(characters::toUpperSimple(word));
        if (held.isEmpty())
            result.notInList.append(word);
        records += held;
    }
    if (!result.notInList.isEmpty()) {
        result.refused = Refusal::NotInList;
        return result;
    }
    std::sort(records.begin(), records.end());
    records.erase(std::unique(records.begin(), records.end()), records.end());
    if (records.size() == n) {
        result.refused = Refusal::WouldLeaveNone;
        return result;
    }
    if (Status removed = removeRecords(*m_folder, locked.value().get(), contents, records);
        !removed)
        return removed.error();
    for (const qint64 record : records)
        result.removed.append({ record, wordOfRecord(contents.words, record) });
    return result;
}

Result<ReplaceResult> WordStore::replace(const QStringList& words) const
{
    ReplaceResult result;
    result.words = judge(words);
    if (anyRefused(result.words)) {
        result.refused = Refusal::WordRefused;
        return result;
    }
    QStringList kept;
    for (OfferedWord& word : result.words) {
        if (word.fate == OfferedWord::Fate::Added) {
            kept.append(word.verdict.word);
            word.record = kept.size();
        }
    }
    if (kept.isEmpty()) {
        result.refused = Refusal::NoWord;
        return result;
    }
    QByteArray records;
    records.reserve(kept.size() * RecordSize);
    for (const QString& word : kept) {
        Result<QByteArray> record = WordsFile::encodeRecord(word);
        if (!record)
            return record.error();
        records += record.value();
    }
    if (kept.size() > INT_MAX)
        return StoreError { QStringLiteral("A list cannot count that many words.") };
    if (Status replaced = replaceRecords(*m_folder, records, int(kept.size())); !replaced)
        return replaced.error();
    return result;
}

Result<RepairResult> WordStore::repair() const
{
    using Outcome = RepairResult::Outcome;
    RepairResult result;
    Result<Contents> first = readContentsAgain(*m_folder);
    if (!first)
        return first.error();
    if (first.value().reading.noListYet()) {
        result.outcome = Outcome::NoListYet;
        return result;
    }
    if (!first.value().reading.wordsPresent) {
        result.outcome = Outcome::NoWordsFile;
        return result;
    }
    Result<FileHandle> locked = m_folder->lockWords();
    if (!locked)
        return locked.error();
    Result<Contents> read = readContents(*m_folder, locked.value().get());
    if (!read)
        return read.error();
    const CountReading& count = read.value().reading.count;
    const QByteArray& words = read.value().words;
    CheckedList check;
    check.reading = read.value().reading;
    check.wholeRecords = wholeRecords(words);
    const qint64 whole = check.wholeRecords;

    if (count.state == CountReading::State::Unreadable) {
        result.outcome = Outcome::CountUnreadable;
        result.problem = count.problem;
        return result;
    }
    if (count.hasNumber() && count.value == 0) {
        result.outcome = Outcome::CountZero;
        return result;
    }
    if (!check.countCanBeRepaired()) {
        result.outcome = Outcome::NothingToRepair;
        result.count = count.value;
        return result;
    }
    if (whole == 0) {
        result.outcome = Outcome::NoWholeRecord;
        return result;
    }
    if (whole > INT_MAX) {
        result.outcome = Outcome::TooManyRecords;
        return result;
    }
    if (Status written = m_folder->writeCount(int(whole)); !written)
        return written.error();
    result.count = whole;
    // What came back: the last three words counted, the last under the new count's number.
    for (qint64 n = std::max<qint64>(1, whole - 2); n <= whole; ++n)
        result.last.append({ n, wordOfRecord(words, n) });
    return result;
}

Result<bool> WordStore::seed(const QByteArray& records, int count) const
{
    return seedRecords(*m_folder, records, count);
}

Result<SeedResult> WordStore::seedFrom(const WordStore& shipped) const
{
    SeedResult result;
    Result<Contents> contents = readContentsAgain(*shipped.m_folder);
    if (!contents) {
        result.outcome = SeedResult::Outcome::ShippedUnreadable;
        result.problem = contents.error().text;
        return result;
    }
    const Contents& list = contents.value();
    if (listUnreadable(checkList(list.reading.count, list.words))
        || list.reading.count.value == 0) {
        result.outcome = SeedResult::Outcome::ShippedUnusable;
        return result;
    }
    // Only the counted records: anything after them in the shipped file is no part of the list.
    Result<bool> seeded
        = seedRecords(*m_folder, list.words.left(qsizetype(list.reading.count.value) * RecordSize),
            list.reading.count.value);
    if (!seeded)
        return seeded.error();
    result.outcome = seeded.value() ? SeedResult::Outcome::Seeded : SeedResult::Outcome::ListThere;
    return result;
}
