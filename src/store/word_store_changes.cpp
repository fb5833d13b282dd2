// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The owner's changes of WordStore: each a whole change with its own policy.
#include "store/word_store.h"

#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"
#include "store/list_reading.h"
#include "store/new_words.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace list_errors;
using namespace list_reading;

namespace {

constexpr qint64 RecordSize = WordsFile::RecordSize;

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
    const CountReading oldCountReading = readCountReading(f);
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
    // A first run killed before its count was in place left its temporaries: no other writer
    // is at work while the folder is locked.
    f.removeLeftovers();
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

// Each word judged into judged, with what became of it.
QList<OfferedWord> judgeInto(const QStringList& words, NewWords& judged)
{
    QList<OfferedWord> offered;
    offered.reserve(words.size());
    for (const QString& text : words) {
        OfferedWord word { text, {} };
        word.fate = judged.offer(text, &word.verdict);
        offered.append(std::move(word));
    }
    return offered;
}

} // namespace

QList<OfferedWord> WordStore::judge(const QStringList& words)
{
    NewWords judged;
    return judgeInto(words, judged);
}

namespace {

bool anyRefused(const QList<OfferedWord>& words)
{
    return std::any_of(words.begin(), words.end(),
        [](const OfferedWord& word) { return word.fate == OfferedWord::Fate::Refused; });
}

} // namespace

Result<AddResult> WordStore::add(const QStringList& words) const
{
    AddResult result;
    result.words = judge(words);
    if (Result<OpenList> first = openBacked(*m_folder, &result.refused, &result.damage); !first)
        return first.error();
    if (result.refused != Refusal::None)
        return result;

    // The add-word screen's own addition: its lock, and its one way of writing, which makes the
    // new count ready before any record is written.
    Result<Addition> addition = beginAddition();
    if (!addition)
        return addition.error();
    const Result<int> count = addition.value().count();
    if (!count)
        return count.error();
    const qint64 before = count.value();

    // The words to look for, by their records' bytes (each byte one character of the code
    // page); the list is read once, and each record looked up.
    QHash<QByteArray, qsizetype> wanted;
    for (qsizetype i = 0; i < result.words.size(); ++i) {
        const OfferedWord& word = result.words[i];
        if (word.fate == OfferedWord::Fate::Added)
            wanted.insert(windows1252::encode(word.verdict.word).value_or(QByteArray()), i);
    }
    Result<OpenList> list = openList(*m_folder);
    if (!list)
        return list.error();
    qint64 stopped = 0;
    if (!wanted.isEmpty()) {
        stopped = eachRecord(list.value().words, before, [&](qint64 n, QByteArrayView bytes) {
            const auto found
                = wanted.constFind(QByteArray::fromRawData(bytes.data(), bytes.size()));
            if (found == wanted.constEnd())
                return;
            OfferedWord& word = result.words[found.value()];
            if (word.fate == OfferedWord::Fate::Added) {
                word.fate = OfferedWord::Fate::InList;
                word.record = n;
            }
        });
    }
    if (stopped < 0)
        return unreadableWords(*m_folder, errno);
    if (stopped > 0) {
        Result<CheckedList> check = checkAgain(*m_folder);
        if (!check)
            return check.error();
        result.damage = std::move(check).value();
        result.refused = Refusal::Damaged;
        return result;
    }

    QStringList added;
    for (OfferedWord& word : result.words) {
        if (word.fate != OfferedWord::Fate::Added)
            continue;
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
    if (Result<OpenList> first = openBacked(*m_folder, &result.refused, &result.damage); !first)
        return first.error();
    if (result.refused != Refusal::None)
        return result;
    Result<FileHandle> locked = m_folder->lockWords();
    if (!locked)
        return locked.error();
    Result<Contents> read = readCounted(*m_folder, locked.value().get());
    if (!read)
        return read.error();
    const Contents& contents = read.value();
    if (!listReadable(contents.reading.count, contents.words)) {
        Result<CheckedList> check = checkAgain(*m_folder);
        if (!check)
            return check.error();
        result.damage = std::move(check).value();
        result.refused = Refusal::Damaged;
        return result;
    }

    // Both sides upper-cased: "elephnat" takes out "ELEPHNAT", and a word stored in lower case
    // by hand goes as well. A record of plain ASCII is upper-cased byte by byte and looked up
    // by its bytes; only another is decoded.
    QHash<QString, QList<qint64>> recordsOf;
    QHash<QByteArray, QString> byBytes;
    for (const QString& word : words) {
        const QString upper = characters::toUpperSimple(word);
        recordsOf.insert(upper, {});
        if (const std::optional<QByteArray> bytes = windows1252::encode(upper))
            byBytes.insert(*bytes, upper);
    }
    const qint64 n = contents.reading.count.value;
    char upper[WordsFile::MaxWordBytes];
    for (qint64 record = 1; record <= n; ++record) {
        const QByteArrayView bytes = bytesOfRecord(contents.words, record);
        bool ascii = true;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            ascii = ascii && (static_cast<unsigned char>(c) < 0x80);
            upper[i] = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        }
        if (ascii) {
            const auto found = byBytes.constFind(QByteArray::fromRawData(upper, bytes.size()));
            if (found != byBytes.constEnd())
                recordsOf[found.value()].append(record);
            continue;
        }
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
    NewWords judged;
    result.words = judgeInto(words, judged);
    qint64 record = 0;
    for (OfferedWord& word : result.words) {
        if (word.fate == OfferedWord::Fate::Added)
            word.record = ++record;
    }
    Result<Refusal> replaced = replace(judged);
    if (!replaced)
        return replaced.error();
    result.refused = replaced.value();
    return result;
}

Result<Refusal> WordStore::replace(const NewWords& words) const
{
    if (words.anyRefused())
        return Refusal::WordRefused;
    if (words.kept() == 0)
        return Refusal::NoWord;
    if (words.unstorable())
        return *words.unstorable();
    if (Status replaced = replaceRecords(*m_folder, words.records(), int(words.kept())); !replaced)
        return replaced.error();
    return Refusal::None;
}

Result<RepairResult> WordStore::repair() const
{
    using Outcome = RepairResult::Outcome;
    RepairResult result;
    Result<OpenList> first = openList(*m_folder);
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
    Result<OpenList> list = openList(*m_folder, locked.value().get());
    if (!list)
        return list.error();
    const CountReading& count = list.value().reading.count;
    if (count.state == CountReading::State::Unreadable) {
        result.outcome = Outcome::CountUnreadable;
        result.problem = count.problem;
        return result;
    }
    if (count.hasNumber() && count.value == 0) {
        result.outcome = Outcome::CountZero;
        return result;
    }
    // Every record is read once, to count the whole ones; a count that "words.txt" backs is
    // left as it is.
    const RecordCheck records = checkRecords(count, FileSource(list.value().words));
    if (records.error)
        return unreadableWords(*m_folder, records.error);
    CheckedList check;
    check.reading = list.value().reading;
    check.wholeRecords = records.wholeRecords;
    const qint64 whole = check.wholeRecords;
    if (!check.countCanBeRepaired()) {
        result.outcome = Outcome::NothingToRepair;
        result.count = count.value;
        return result;
    }
    if (whole == 0) {
        result.outcome = Outcome::NoWholeRecord;
        return result;
    }
    // A record that holds no word is no word a list had: a hole in the file, or what was never
    // written. A count over such records is not written.
    if (records.emptyRecords > 0) {
        result.outcome = Outcome::EmptyRecords;
        result.count = records.emptyRecords;
        result.firstEmpty = records.firstEmpty;
        result.wholeRecords = whole;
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
    Result<WordsFile> words = openWordsToRead();
    if (words) {
        const int from = int(std::max<qint64>(1, whole - 2));
        if (Result<QStringList> last = words.value().readRecords(from, int(whole)); last) {
            for (qsizetype i = 0; i < last.value().size(); ++i)
                result.last.append({ from + i, last.value().at(i) });
        }
    }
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
