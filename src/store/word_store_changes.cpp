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
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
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

// Every locker checks, after its flock, that it holds the folder's "words.txt": a new one is
// locked before its rename, so that no other writer begins on it before its change is done.
// flags: how it is opened, O_RDWR where it is cut once it is the list's.
Result<FileHandle> lockNewWords(const ListFolder& f, const Replacement& words, int flags)
{
    FileHandle locked(
        f.calls().openat(f.fd(), words.temporary().constData(), flags | O_NOFOLLOW | O_CLOEXEC, 0));
    if (!locked.isOpen() || f.calls().flock(locked.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        return pathError(
            f.shownPath(WordStore::WordsFileName), QStringLiteral("could not be locked"), error);
    }
    return locked;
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
    Result<FileHandle> locked = lockNewWords(f, words, O_RDONLY);
    if (!locked)
        return locked.error();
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

// The 20 bytes of a record that holds the word's bytes.
QByteArray recordOfBytes(QByteArrayView word)
{
    QByteArray record(RecordSize, '\0');
    record[0] = char(word.size() & 0xFF);
    record[1] = char(word.size() >> 8);
    std::copy(word.begin(), word.end(), record.begin() + 2);
    return record;
}

// Takes the records out (numbers from 1 to the count n, in order, each once) under the lock
// held on lockedWords; taken holds each one's 20 bytes. The last remaining record moves into
// each freed place. Where the folder takes a new file, a new "words.txt" is put in place
// whole, written a block at a time from the old one: the old records with each freed place
// and its mover swapped, so that until the count follows it holds the old words, each once;
// then the count, then the new file cut to it. Where the folder takes no new file, the movers
// are written into the freed places of the list itself, then the count, then the cut.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the descriptor, then the count
Status removeRecords(const ListFolder& f, int lockedWords, qint64 n, const QList<qint64>& records,
    const QList<QByteArray>& taken, const RecordBlock& block)
{
    const QString path = f.shownPath(WordStore::WordsFileName);
    if (records.isEmpty())
        return {};
    if (records.first() < 1 || records.last() > n)
        return pathError(path, QStringLiteral("has no record %1").arg(records.last()));
    const qint64 kept = n - records.size();
    f.removeLeftovers();

    // Records kept + 1 to n, read once: the movers are among them. A short last record reads
    // as its bytes and zeros.
    QByteArray tail(qsizetype((n - kept) * RecordSize), '\0');
    if (readAt(lockedWords, tail.data(), tail.size(), kept * RecordSize) < 0)
        return pathError(path, QStringLiteral("could not be read"), errno);
    auto tailRecord = [&](qint64 r) {
        return QByteArrayView(tail).sliced((r - kept - 1) * RecordSize, RecordSize);
    };
    // The records after the new end that stay, taken from the last, fill the freed places
    // before it, from the first. Each place that changes, in order, with what it takes: a freed
    // place its mover, a mover's place the word taken out.
    QList<std::pair<qint64, qint64>> moves; // (freed place, mover)
    std::vector<std::pair<qint64, QByteArrayView>> changes;
    {
        QList<qint64> movers;
        for (qint64 r = n; r > kept; --r) {
            if (!std::binary_search(records.begin(), records.end(), r))
                movers.append(r);
        }
        for (qsizetype i = 0; i < records.size() && records[i] <= kept; ++i) {
            const qint64 mover = movers.at(i);
            moves.append({ records[i], mover });
            changes.emplace_back(records[i], tailRecord(mover));
            changes.emplace_back(mover, QByteArrayView(taken[i]));
        }
        std::sort(changes.begin(), changes.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
    }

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
    auto writeWhole = [&]() -> Status {
        constexpr qint64 BlockRecords = WordsFile::RecordsPerBlock;
        char* const bytes = block.data();
        auto change = changes.begin();
        for (qint64 first = 1; first <= n; first += BlockRecords) {
            const qint64 records = std::min(BlockRecords, n - first + 1);
            const qint64 size = records * RecordSize;
            const qint64 got = readAt(lockedWords, bytes, size, (first - 1) * RecordSize);
            if (got < 0)
                return pathError(path, QStringLiteral("could not be read"), errno);
            std::fill(bytes + got, bytes + size, '\0');
            for (; change != changes.end() && change->first < first + records; ++change)
                std::copy(change->second.begin(), change->second.end(),
                    bytes + (change->first - first) * RecordSize);
            if (std::optional<ReplaceFailure> failure
                = whole->writeAt(QByteArrayView(bytes, size), (first - 1) * RecordSize))
                return replaceError(path, *failure);
        }
        if (std::optional<ReplaceFailure> failure = whole->finish())
            return replaceError(path, *failure);
        return {};
    };
    auto moveRecords = [&]() -> Status {
        if (whole) {
            if (Status written = writeWhole(); !written)
                return written;
            // The new one is locked before its rename, and held until it is cut.
            Result<FileHandle> locked = lockNewWords(f, *whole, O_RDWR);
            if (!locked)
                return locked.error();
            newWords = std::move(locked).value();
            if (std::optional<ReplaceFailure> failure = whole->rename())
                return replaceError(path, *failure);
            return f.folderSynced(QStringLiteral("was replaced"));
        }
        for (const auto& [freed, mover] : moves) {
            if (const int error
                = writeAll(f.calls(), lockedWords, tailRecord(mover), (freed - 1) * RecordSize))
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
    // The new one is locked before its rename, and both locks are held until the count is in
    // place.
    const Result<FileHandle> newLock = lockNewWords(f, replacement, O_RDONLY);
    if (!newLock)
        return newLock.error();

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
        if (Status checked = refuseAsDamaged(*m_folder, &result.refused, &result.damage); !checked)
            return checked.error();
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
    const int lockedWords = locked.value().get();
    auto damaged = [&]() -> Result<RemoveResult> {
        if (Status checked = refuseAsDamaged(*m_folder, &result.refused, &result.damage); !checked)
            return checked.error();
        return result;
    };
    // Read again under the lock: another change may have come first.
    Result<OpenList> list = openList(*m_folder, lockedWords);
    if (!list)
        return list.error();
    const CountReading& count = list.value().reading.count;
    if (!count.hasNumber())
        return damaged();
    const qint64 n = count.value;

    // Both sides upper-cased: "elephnat" takes out "ELEPHNAT", and a word stored in lower case
    // by hand goes as well. A record of plain ASCII is upper-cased byte by byte and looked up
    // by its bytes; only another is decoded. The list is read once, a block at a time, and
    // only the records found are kept.
    QHash<QString, QList<qint64>> recordsOf;
    QHash<QByteArray, QString> byBytes;
    for (const QString& word : words) {
        const QString upper = characters::toUpperSimple(word);
        recordsOf.insert(upper, {});
        if (const std::optional<QByteArray> bytes = windows1252::encode(upper))
            byBytes.insert(*bytes, upper);
    }
    // A plain record is first looked for in a small table of the wanted words' hashes, made
    // here, and only the few it may be are looked up by their bytes. A record is taken eight
    // bytes at a time, upper-cased eight letters at once, zeros after the word.
    using Parts = std::array<quint64, WordReadBytes / 8>;
    constexpr quint64 Ones = 0x0101010101010101ULL;
    constexpr quint64 High = 0x8080808080808080ULL;
    const auto partsOf = [](const char* bytes, qsizetype size) {
        Parts parts;
        std::memcpy(parts.data(), bytes, sizeof parts);
        for (size_t k = 0; k < parts.size(); ++k) {
            const qsizetype rest = std::clamp<qsizetype>(size - qsizetype(8 * k), 0, 8);
            parts[k] &= rest == 8 ? ~0ULL : (1ULL << (8 * rest)) - 1;
        }
        return parts;
    };
    // Each byte of a part below 0x80: from 'a' to 'z' it loses 0x20.
    const auto upperOf = [](quint64 part) {
        const quint64 fromA = part + (0x80 - 'a') * Ones;
        const quint64 pastZ = part + (0x80 - 'z' - 1) * Ones;
        return part ^ (((fromA & ~pastZ) & High) >> 2);
    };
    const auto hashOf = [](const Parts& parts, qsizetype size) {
        const quint64 hash = (parts[0] * 0x9E3779B97F4A7C15ULL) ^ (parts[1] * 0xC2B2AE3D27D4EB4FULL)
            ^ (parts[2] * 0x165667B19E3779F9ULL) ^ quint64(size);
        return (hash ^ (hash >> 29)) | 1;
    };
    std::vector<quint64> hashes(16);
    while (hashes.size() < size_t(4 * byBytes.size()))
        hashes.resize(hashes.size() * 2);
    const size_t mask = hashes.size() - 1;
    for (auto word = byBytes.constBegin(); word != byBytes.constEnd(); ++word) {
        // Only a word a record can hold is looked for by its bytes.
        if (word.key().size() > WordsFile::MaxWordBytes)
            continue;
        char padded[WordReadBytes] = {};
        std::copy(word.key().begin(), word.key().end(), padded);
        const quint64 hash = hashOf(partsOf(padded, word.key().size()), word.key().size());
        size_t at = size_t(hash) & mask;
        while (hashes[at] != 0 && hashes[at] != hash)
            at = (at + 1) & mask;
        hashes[at] = hash;
    }
    const auto inTable = [&](quint64 hash) {
        for (size_t at = size_t(hash) & mask; hashes[at] != 0; at = (at + 1) & mask) {
            if (hashes[at] == hash)
                return true;
        }
        return false;
    };
    // A handful of words, as an owner removes them, are compared with each record whole.
    constexpr qsizetype FewWords = 8;
    std::vector<Parts> few;
    if (byBytes.size() <= FewWords) {
        for (auto word = byBytes.constBegin(); word != byBytes.constEnd(); ++word) {
            if (word.key().size() > WordsFile::MaxWordBytes)
                continue;
            char padded[WordReadBytes] = {};
            std::copy(word.key().begin(), word.key().end(), padded);
            few.push_back(partsOf(padded, word.key().size()));
        }
    }
    const auto mayBeWanted = [&](const Parts& parts, qsizetype size) {
        if (byBytes.size() > FewWords)
            return inTable(hashOf(parts, size));
        bool any = false;
        for (const Parts& word : few)
            any |= ((word[0] ^ parts[0]) | (word[1] ^ parts[1]) | (word[2] ^ parts[2])) == 0;
        return any;
    };

    // A first look at each record's first eight bytes, its length and the first six bytes of
    // its word, each byte of the word folded so that both cases of a letter of the code page
    // look alike (a, A; é, É; š, Š; ÿ, Ÿ): a record that looks like no wanted word is passed
    // over. It needs every wanted word to be one a record can hold.
    const bool firstLook = byBytes.size() == recordsOf.size();
    static const std::array<quint64, WordsFile::MaxWordBytes + 1> FirstMasks = [] {
        std::array<quint64, WordsFile::MaxWordBytes + 1> masks {};
        for (size_t size = 0; size < masks.size(); ++size) {
            const size_t kept = 2 + std::min<size_t>(size, 6);
            masks[size] = kept == 8 ? ~0ULL : (1ULL << (8 * kept)) - 1;
        }
        return masks;
    }();
    const auto firstKey = [](const char* record) {
        quint64 first;
        std::memcpy(&first, record, sizeof first);
        first = qFromLittleEndian(first);
        constexpr quint64 Word = 0xFFFFFFFFFFFF0000ULL;
        const quint64 folded
            = first | (0x2020202020202020ULL & Word) | (((first & Word & High) >> 7) * 0x70);
        return folded & FirstMasks[std::min<size_t>(first & 0xFFFF, WordsFile::MaxWordBytes)];
    };
    std::vector<quint64> firstKeys;
    for (auto word = byBytes.constBegin(); word != byBytes.constEnd(); ++word) {
        const qsizetype size = word.key().size();
        if (size > WordsFile::MaxWordBytes)
            continue;
        char record[8] = { char(size & 0xFF), char(size >> 8) };
        std::copy_n(word.key().constData(), std::min<qsizetype>(size, 6), record + 2);
        firstKeys.push_back(firstKey(record));
    }
    std::sort(firstKeys.begin(), firstKeys.end());
    const auto looksWanted = [&](quint64 key) {
        if (firstKeys.size() <= size_t(FewWords)) {
            bool any = false;
            for (const quint64 wanted : firstKeys)
                any |= wanted == key;
            return any;
        }
        return std::binary_search(firstKeys.begin(), firstKeys.end(), key);
    };

    QHash<qint64, QByteArray> found; // the bytes of each record found
    const RecordBlock block; // read into by both passes
    const qint64 stopped = eachRecordOf(
        lockedWords, n,
        [&](qint64 record, QByteArrayView bytes) {
            // The word's bytes stand at offset 2 of their record, in the block.
            if (firstLook && !looksWanted(firstKey(bytes.data() - 2)))
                return;
            Parts parts = partsOf(bytes.data(), bytes.size());
            QList<qint64>* held = nullptr;
            if (((parts[0] | parts[1] | parts[2]) & High) == 0) {
                for (quint64& part : parts)
                    part = upperOf(part);
                if (!mayBeWanted(parts, bytes.size()))
                    return;
                char upper[WordReadBytes];
                std::memcpy(upper, parts.data(), sizeof upper);
                const auto word = byBytes.constFind(QByteArray::fromRawData(upper, bytes.size()));
                if (word == byBytes.constEnd())
                    return;
                held = &recordsOf[word.value()];
            } else {
                const auto word = recordsOf.find(
                    characters::toUpperSimple(windows1252::decode(bytes.toByteArray())));
                if (word == recordsOf.end())
                    return;
                held = &word.value();
            }
            held->append(record);
            found.insert(record, bytes.toByteArray());
        },
        block);
    if (stopped < 0)
        return unreadableWords(*m_folder, errno);
    if (stopped > 0)
        return damaged();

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
    QList<QByteArray> taken;
    taken.reserve(records.size());
    for (const qint64 record : records)
        taken.append(recordOfBytes(found.value(record)));
    if (Status removed = removeRecords(*m_folder, lockedWords, n, records, taken, block); !removed)
        return removed.error();
    for (const qint64 record : records)
        result.removed.append({ record, windows1252::decode(found.value(record)) });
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
