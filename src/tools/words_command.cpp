// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/words_command.h"

#include "store/list_check.h"
#include "store/word_list.h"
#include "store/word_store.h"
#include "text/characters.h"
#include "text/new_word.h"
#include "text/windows1252.h"
#include "tools/prepare.h"
#include "tools/text_list.h"
#include "wordrop_version.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <climits>

namespace wordsCommand {

namespace {

    const char Usage[] = "Usage: wordrop-words [--folder DIR] OPERATION [ARGUMENT...]\n";

    const char Help[]
        = "Shows, checks, mends and changes the Wordrop word list in your folder,\n"
          "${XDG_DATA_HOME:-~/.local/share}/wordrop, or in the folder DIR.\n"
          "\n"
          "Operations:\n"
          "  list [--numbered]   every word, in the list's order (with its record number)\n"
          "  count               the number of words\n"
          "  check               everything a game could trip on, by record number\n"
          "  repair              writes a lost or wrong count again from the words file\n"
          "  add WORD...         adds the words\n"
          "  import FILE         adds the words of a text file (- for standard input)\n"
          "  replace FILE        makes the list the words of a text file\n"
          "  remove WORD...      takes every record of each word out of the list\n"
          "  prepare             puts the list that comes with Wordrop in place, where there\n"
          "                      is none yet (as the first start of wordrop does)\n"
          "\n"
          "Options:\n"
          "  --folder DIR        the list in DIR instead of your folder (. for here)\n"
          "  -h, --help          shows this help\n"
          "  --version           shows the version\n"
          "\n"
          "A text file holds one word a line, in UTF-8; blank lines and lines starting\n"
          "with # are skipped. Exit status: 0 done, 1 refused or damaged (nothing was\n"
          "written), 2 wrong usage. See wordrop-words(6).\n";

    QString shown(const QString& text) { return characters::forDisplay(text); }

    QString counted(qint64 n, const char* one, const char* many)
    {
        return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
    }

    class Session {
    public:
        explicit Session(Outcome& outcome)
            : m_outcome(outcome)
        {
        }

        void result(const QString& line) { m_outcome.out += line.toUtf8() + '\n'; }
        void say(const QString& line) { m_outcome.err += "wordrop-words: " + line.toUtf8() + '\n'; }
        int refuse(const QString& line)
        {
            say(line);
            return Refused;
        }
        int wrongUsage(const QString& line)
        {
            say(line);
            m_outcome.err += Usage;
            return WrongUsage;
        }

    private:
        Outcome& m_outcome;
    };

    // What --folder or the player's folder names, and how messages show it.
    struct Folder {
        QString path;
        bool isPlayers = false;
    };

    QString describe(const ListFinding& finding)
    {
        using Kind = ListFinding::Kind;
        const QString count = QString::fromLatin1(WordStore::CountFileName);
        const QString words = QString::fromLatin1(WordStore::WordsFileName);
        const QString record
            = QStringLiteral("record %1: \"%2\" ").arg(finding.record).arg(shown(finding.word));
        switch (finding.kind) {
        case Kind::CountMissing:
            return QStringLiteral("%1 is missing, so no game can start").arg(count);
        case Kind::CountNoNumber:
            return QStringLiteral("%1 holds no number, so no game can start").arg(count);
        case Kind::CountByteOrderMark:
            return QStringLiteral("%1 begins with a byte-order mark, so no game can start")
                .arg(count);
        case Kind::CountTooLarge:
            return QStringLiteral("%1 holds a count too large for any list").arg(count);
        case Kind::CountUnreadable:
            return QStringLiteral("%1 could not be read: %2").arg(count, finding.shown);
        case Kind::CountZero:
            return QStringLiteral("%1 counts 0 words, so no game can start").arg(count);
        case Kind::CountBeyondRecords:
            return QStringLiteral("%1 counts %2, but %3 holds only %4")
                .arg(count, counted(finding.number, "word", "words"), words,
                    counted(finding.other, "whole record", "whole records"));
        case Kind::LengthBeyondRecord:
            return QStringLiteral(
                "record %1: its length says %2 bytes, and a record holds at most %3")
                .arg(finding.record)
                .arg(finding.number)
                .arg(WordsFile::MaxWordBytes);
        case Kind::UndefinedByte:
            return record
                + QStringLiteral("holds the byte 0x%1, which is no character of the list's code "
                                 "page (Windows-1252)")
                      .arg(QString::number(finding.number, 16).toUpper());
        case Kind::Invisible:
            return record
                + QStringLiteral("holds the invisible character %1, which a player cannot type")
                      .arg(finding.shown);
        case Kind::TooLong:
            return record
                + QStringLiteral("has %1 characters; the game shows at most %2 and ends on it")
                      .arg(finding.number)
                      .arg(characters::MaxPerWord);
        case Kind::Empty:
            return QStringLiteral("record %1: the word is empty, so a game that draws it can only "
                                  "be lost")
                .arg(finding.record);
        case Kind::LowerCase:
            return record
                + QStringLiteral("holds the lower-case letter \"%1\", which a guess never reveals")
                      .arg(shown(finding.shown));
        case Kind::UnguessableDigit:
            return record
                + QStringLiteral("holds the digit %1, which the game never takes as a guess")
                      .arg(finding.shown);
        case Kind::Duplicate:
            return QStringLiteral("note: ") + record
                + QStringLiteral("is also record %1").arg(finding.other);
        case Kind::RecordsAfterCount:
            return QStringLiteral("note: %1 holds %2 after the last one counted; no game draws "
                                  "them")
                .arg(words, counted(finding.number, "whole record", "whole records"));
        }
        return {};
    }

    // Whether repair is the way back from the findings.
    bool countCanBeRepaired(const CountReading& count, qint64 whole)
    {
        switch (count.state) {
        case CountReading::State::Missing:
        case CountReading::State::NoNumber:
        case CountReading::State::ByteOrderMark:
        case CountReading::State::TooLarge:
            return true;
        case CountReading::State::Number:
            return count.value > whole;
        case CountReading::State::Unreadable:
            return false;
        }
        return false;
    }

    // Why the new-word rule refuses a word, worded for the owner at a shell.
    QString refusalOf(const NewWordVerdict& verdict, const QString& text)
    {
        const QString word = QStringLiteral("\"%1\" ").arg(shown(text));
        switch (*verdict.refusal) {
        case NewWordVerdict::Refusal::TooLong:
            return word
                + QStringLiteral("has %1 characters; a word has at most %2")
                      .arg(verdict.length)
                      .arg(characters::MaxPerWord);
        case NewWordVerdict::Refusal::Empty:
            return QStringLiteral("the word is empty");
        case NewWordVerdict::Refusal::Invisible:
            return word
                + QStringLiteral("holds the invisible character %1, which a player cannot type")
                      .arg(verdict.character);
        case NewWordVerdict::Refusal::Unstorable:
            return word
                + QStringLiteral("holds \"%1\", which the word list cannot store")
                      .arg(verdict.character);
        case NewWordVerdict::Refusal::UnguessableDigit:
            return word
                + QStringLiteral("holds the digit %1, which the game never takes as a guess, so "
                                 "no game could be won on it")
                      .arg(verdict.character);
        }
        return {};
    }

    // The words to append: each judged, each once, none already in the list. Says what it
    // leaves out. Nothing when any word is refused.
    struct Offered {
        QString where; // "FILE:LINE: " or empty for a word on the command line
        QString text;
    };

    std::optional<QList<QString>> newWords(Session& session, const QList<Offered>& offered,
        const ListContents& contents, const QString& notAgain)
    {
        // By the records' bytes: each is one character of the code page. The keys are views
        // into the list's bytes, which outlive the table.
        QHash<QByteArray, qint64> inList;
        inList.reserve(contents.count.value);
        for (qint64 n = contents.count.value; n >= 1; --n) {
            const QByteArrayView bytes = bytesOfRecord(contents.words, n);
            inList.insert(QByteArray::fromRawData(bytes.data(), bytes.size()), n);
        }

        bool refused = false;
        QList<QString> words;
        QSet<QString> taken;
        for (const Offered& word : offered) {
            const NewWordVerdict judged = judgeNewWord(word.text);
            if (!judged.accepted()) {
                session.say(word.where + refusalOf(judged, word.text));
                refused = true;
                continue;
            }
            const QByteArray stored = windows1252::encode(judged.word).value_or(QByteArray());
            if (const auto found = inList.constFind(stored); found != inList.constEnd()) {
                session.say(word.where
                    + QStringLiteral("note: \"%1\" is already in the list (record %2); %3")
                          .arg(shown(judged.word))
                          .arg(found.value())
                          .arg(notAgain));
                continue;
            }
            if (taken.contains(judged.word)) {
                session.say(word.where
                    + QStringLiteral("note: \"%1\" is given twice; it goes in once")
                          .arg(shown(judged.word)));
                continue;
            }
            taken.insert(judged.word);
            words.append(judged.word);
        }
        if (refused)
            return std::nullopt;
        return words;
    }

    class Command {
    public:
        Command(const Call& call, Outcome& outcome)
            : m_call(call)
            , m_session(outcome)
        {
        }

        int run();

    private:
        int list(bool numbered);
        int count();
        int check();
        int repair();
        int add(const QStringList& arguments);
        int import(const QString& file);
        int replace(const QString& file);
        int remove(const QStringList& arguments);
        int append(const QList<Offered>& offered);
        int prepare();

        // The list, read as a game reads it; nothing when it cannot be, having said why.
        std::optional<ListContents> readList(const WordList& list);
        // The folder's list for the readers (list, count, check), read the same way.
        std::optional<ListContents> readFolderList();
        // Refuses, having said why, a list that cannot be changed as it stands.
        bool changeable(const ListContents& contents);
        int damaged(const ListContents& contents, const QList<ListFinding>& findings);
        std::optional<WordList> openFolder(bool make);
        // The lines of a text list, judged; nothing, having listed every refusal, when any is.
        std::optional<QList<TextList::Line>> readTextList(const QString& file, bool forReplace);
        std::optional<ListLock> lock(const WordList& list);
        QString folderShown() const { return shown(QDir(m_folder.path).absolutePath()); }

        const Call& m_call;
        Session m_session;
        Folder m_folder;
    };

    int Command::run()
    {
        QStringList operands;
        std::optional<QString> folder;
        bool numbered = false;
        bool options = true;
        const QStringList& arguments = m_call.arguments;
        for (qsizetype i = 0; i < arguments.size(); ++i) {
            const QString& argument = arguments[i];
            if (!options || argument == QLatin1String("-")
                || !argument.startsWith(QLatin1Char('-'))) {
                operands.append(argument);
                continue;
            }
            if (argument == QLatin1String("--")) {
                options = false;
            } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
                m_session.result(QString::fromLatin1(Usage).trimmed());
                m_session.result(QString::fromLatin1(Help).chopped(1));
                return Done;
            } else if (argument == QLatin1String("--version")) {
                m_session.result(
                    QStringLiteral("wordrop-words %1").arg(QLatin1String(WORDROP_VERSION)));
                return Done;
            } else if (argument == QLatin1String("--numbered")) {
                numbered = true;
            } else if (argument == QLatin1String("--folder")
                || argument.startsWith(QLatin1String("--folder="))) {
                if (folder)
                    return m_session.wrongUsage(QStringLiteral("--folder is given twice"));
                if (argument == QLatin1String("--folder")) {
                    if (i + 1 == arguments.size())
                        return m_session.wrongUsage(QStringLiteral("--folder needs a folder"));
                    folder = arguments[++i];
                } else {
                    folder = argument.mid(int(qstrlen("--folder=")));
                }
                if (folder->isEmpty())
                    return m_session.wrongUsage(QStringLiteral("--folder needs a folder"));
            } else {
                return m_session.wrongUsage(
                    QStringLiteral("unknown option \"%1\"").arg(shown(argument)));
            }
        }

        if (operands.isEmpty())
            return m_session.wrongUsage(QStringLiteral("no operation given"));
        const QString operation = operands.takeFirst();
        struct Arity {
            const char* name;
            int least;
            int most; // -1: any number
        };
        static const Arity arities[] = {
            { "list", 0, 0 },
            { "count", 0, 0 },
            { "check", 0, 0 },
            { "repair", 0, 0 },
            { "add", 1, -1 },
            { "import", 1, 1 },
            { "replace", 1, 1 },
            { "remove", 1, -1 },
            { "prepare", 0, 0 },
        };
        const Arity* const known = std::find_if(std::begin(arities), std::end(arities),
            [&](const Arity& arity) { return operation == QLatin1String(arity.name); });
        if (known == std::end(arities))
            return m_session.wrongUsage(
                QStringLiteral("unknown operation \"%1\"").arg(shown(operation)));
        if (operands.size() < known->least)
            return m_session.wrongUsage(
                QStringLiteral("%1 needs %2")
                    .arg(operation,
                        known->most == 1 ? QStringLiteral("a file") : QStringLiteral("a word")));
        if (known->most >= 0 && operands.size() > known->most)
            return m_session.wrongUsage(QStringLiteral("%1 takes %2")
                                            .arg(operation,
                                                known->most == 0 ? QStringLiteral("no argument")
                                                                 : QStringLiteral("one file")));
        if (numbered && operation != QLatin1String("list"))
            return m_session.wrongUsage(QStringLiteral("--numbered goes with list only"));

        if (folder) {
            m_folder = { *folder, false };
        } else {
            if (m_call.playerFolder.path.isEmpty())
                return m_session.refuse(
                    m_call.playerFolder.problem + QStringLiteral("; name one with --folder"));
            m_folder = { m_call.playerFolder.path, true };
        }

        if (operation == QLatin1String("list"))
            return list(numbered);
        if (operation == QLatin1String("count"))
            return count();
        if (operation == QLatin1String("check"))
            return check();
        if (operation == QLatin1String("repair"))
            return repair();
        if (operation == QLatin1String("add"))
            return add(operands);
        if (operation == QLatin1String("import"))
            return import(operands.first());
        if (operation == QLatin1String("replace"))
            return replace(operands.first());
        if (operation == QLatin1String("prepare"))
            return prepare();
        return remove(operands);
    }

    int Command::prepare()
    {
        const Prepared prepared
            = Prepared::folder(m_folder.path, m_folder.isPlayers, m_call.shippedList);
        if (!prepared.failure.isEmpty())
            return m_session.refuse(prepared.failure);
        m_session.result(prepared.seeded
                ? QStringLiteral("the list in \"%1\" is now the one that comes with Wordrop")
                      .arg(folderShown())
                : QStringLiteral("there is a list in \"%1\" already; nothing was changed")
                      .arg(folderShown()));
        return Done;
    }

    std::optional<WordList> Command::openFolder(bool make)
    {
        // Only the player's own folder is made: a folder named on the command line that is not
        // there is more likely a typing slip.
        if (make && m_folder.isPlayers && !QDir(m_folder.path).exists()
            && !QDir().mkpath(m_folder.path)) {
            m_session.say(
                QStringLiteral("your folder \"%1\" could not be made").arg(folderShown()));
            return std::nullopt;
        }
        Result<WordList> list = WordList::open(m_folder.path);
        if (!list) {
            if (m_folder.isPlayers && !QDir(m_folder.path).exists())
                m_session.say(
                    QStringLiteral("there is no word list in your folder \"%1\" yet: "
                                   "wordrop makes one when it first starts, and "
                                   "wordrop-words replace FILE makes one from a text file")
                        .arg(folderShown()));
            else
                m_session.say(list.error().text);
            return std::nullopt;
        }
        if (m_call.calls)
            list.value().setSystemCalls(m_call.calls);
        return std::move(list).value();
    }

    std::optional<ListContents> Command::readList(const WordList& list)
    {
        Result<ListContents> contents = list.read();
        if (!contents) {
            m_session.say(contents.error().text);
            return std::nullopt;
        }
        if (contents.value().noListYet()) {
            m_session.say(
                QStringLiteral("there is no word list in \"%1\" yet; wordrop-words replace "
                               "FILE makes one from a text file")
                    .arg(folderShown()));
            return std::nullopt;
        }
        return std::move(contents).value();
    }

    std::optional<ListContents> Command::readFolderList()
    {
        const std::optional<WordList> list = openFolder(false);
        if (!list)
            return std::nullopt;
        return readList(*list);
    }

    int Command::damaged(const ListContents& contents, const QList<ListFinding>& findings)
    {
        m_session.say(QStringLiteral("the word list in \"%1\" is damaged:").arg(folderShown()));
        for (const ListFinding& finding : findings) {
            if (!finding.isNote())
                m_session.say(describe(finding));
        }
        if (countCanBeRepaired(contents.count, wholeRecords(contents.words)))
            m_session.say(QStringLiteral("wordrop-words repair writes the count again from the "
                                         "records of %1")
                              .arg(QLatin1String(WordStore::WordsFileName)));
        else
            m_session.say(QStringLiteral("wordrop-words check shows every problem of the list"));
        return Refused;
    }

    bool Command::changeable(const ListContents& contents)
    {
        if (listReadable(contents.count, contents.words))
            return true;
        damaged(contents, checkList(contents.count, contents.words));
        m_session.say(QStringLiteral("nothing was changed"));
        return false;
    }

    std::optional<ListLock> Command::lock(const WordList& list)
    {
        Result<ListLock> locked = list.lock();
        if (!locked) {
            m_session.say(locked.error().text);
            m_session.say(QStringLiteral("nothing was changed"));
            return std::nullopt;
        }
        return std::move(locked).value();
    }

    int Command::list(bool numbered)
    {
        const std::optional<ListContents> contents = readFolderList();
        if (!contents)
            return Refused;
        if (!listReadable(contents->count, contents->words))
            return damaged(*contents, checkList(contents->count, contents->words));
        for (qint64 n = 1; n <= contents->count.value; ++n) {
            const QString word = shown(wordOfRecord(contents->words, n));
            m_session.result(numbered ? QStringLiteral("%1 %2").arg(n).arg(word) : word);
        }
        return Done;
    }

    int Command::count()
    {
        const std::optional<ListContents> contents = readFolderList();
        if (!contents)
            return Refused;
        if (!listReadable(contents->count, contents->words))
            return damaged(*contents, checkList(contents->count, contents->words));
        m_session.result(QString::number(contents->count.value));
        return Done;
    }

    int Command::check()
    {
        const std::optional<ListContents> contents = readFolderList();
        if (!contents)
            return Refused;
        const QList<ListFinding> findings = checkList(contents->count, contents->words);
        for (const ListFinding& finding : findings)
            m_session.result(describe(finding));
        if (everyGameWinnable(findings)) {
            m_session.result(QStringLiteral("%1: every game can be played and won")
                                 .arg(counted(contents->count.value, "word", "words")));
            return Done;
        }
        const auto problems = std::count_if(findings.begin(), findings.end(),
            [](const ListFinding& finding) { return !finding.isNote(); });
        m_session.result(counted(problems, "problem", "problems"));
        if (countCanBeRepaired(contents->count, wholeRecords(contents->words)))
            m_session.say(QStringLiteral("wordrop-words repair writes the count again from the "
                                         "records of %1")
                              .arg(QLatin1String(WordStore::WordsFileName)));
        else
            m_session.say(QStringLiteral("wordrop-words remove WORD takes a word out of the list"));
        return Refused;
    }

    int Command::repair()
    {
        const std::optional<WordList> list = openFolder(false);
        if (!list)
            return Refused;
        const std::optional<ListContents> first = readList(*list);
        if (!first)
            return Refused;
        if (!first->wordsPresent)
            return m_session.refuse(
                QStringLiteral("there is no %1 in \"%2\", and repair never makes one; "
                               "wordrop-words replace FILE makes a new list")
                    .arg(QLatin1String(WordStore::WordsFileName), folderShown()));
        const std::optional<ListLock> locked = lock(*list);
        if (!locked)
            return Refused;
        Result<ListContents> contents = list->read(*locked);
        if (!contents)
            return m_session.refuse(contents.error().text);
        const CountReading& count = contents.value().count;
        const QByteArray& words = contents.value().words;
        const qint64 whole = wholeRecords(words);

        if (count.state == CountReading::State::Unreadable)
            return m_session.refuse(
                QStringLiteral("%1 could not be read (%2); repair writes a count "
                               "only where it is missing or wrong")
                    .arg(QLatin1String(WordStore::CountFileName), count.problem));
        if (count.hasNumber() && count.value == 0)
            return m_session.refuse(QStringLiteral("%1 counts 0 words; repair only mends a count "
                                                   "that is missing, holds no number or counts "
                                                   "more records than %2 holds")
                                        .arg(QLatin1String(WordStore::CountFileName),
                                            QLatin1String(WordStore::WordsFileName)));
        if (!countCanBeRepaired(count, whole)) {
            m_session.say(QStringLiteral("%1 counts %2 words, and %3 holds them all: nothing to "
                                         "repair")
                              .arg(QLatin1String(WordStore::CountFileName))
                              .arg(count.value)
                              .arg(QLatin1String(WordStore::WordsFileName)));
            return Done;
        }
        if (whole == 0)
            return m_session.refuse(QStringLiteral("%1 holds no whole record, so there is nothing "
                                                   "to count; wordrop-words replace FILE makes a "
                                                   "new list")
                                        .arg(QLatin1String(WordStore::WordsFileName)));
        if (whole > INT_MAX)
            return m_session.refuse(QStringLiteral("%1 holds more records than a list can count")
                                        .arg(QLatin1String(WordStore::WordsFileName)));
        if (Status written = list->writeCount(int(whole)); !written) {
            m_session.say(written.error().text);
            return Refused;
        }
        // What came back: the last three words counted, the last under the new count's number.
        for (qint64 n = std::max<qint64>(1, whole - 2); n <= whole; ++n)
            m_session.result(QStringLiteral("%1 %2").arg(n).arg(shown(wordOfRecord(words, n))));
        return Done;
    }

    int Command::add(const QStringList& arguments)
    {
        QList<Offered> offered;
        for (const QString& argument : arguments)
            offered.append({ {}, argument });
        return append(offered);
    }

    int Command::append(const QList<Offered>& offered)
    {
        const std::optional<WordList> list = openFolder(false);
        if (!list)
            return Refused;
        const std::optional<ListContents> first = readList(*list);
        if (!first || !changeable(*first))
            return Refused;
        // The add-word screen's own addition: its lock, and its one way of writing, which makes
        // the new count ready before any record is written (in place, where the folder takes no
        // new file) and refuses a list that cannot be changed before anything is.
        Result<Addition> addition = list->beginAddition();
        if (!addition) {
            m_session.say(addition.error().text);
            return m_session.refuse(QStringLiteral("nothing was changed"));
        }
        const Result<int> count = addition.value().count();
        if (!count) {
            m_session.say(count.error().text);
            return m_session.refuse(QStringLiteral("nothing was changed"));
        }
        // Read again, and unchanged while the addition holds the lock.
        Result<ListContents> contents = list->read();
        if (!contents)
            return m_session.refuse(contents.error().text);
        if (!changeable(contents.value()))
            return Refused;

        const std::optional<QList<QString>> words
            = newWords(m_session, offered, contents.value(), QStringLiteral("not added again"));
        if (!words)
            return m_session.refuse(QStringLiteral("nothing was added"));
        if (words->isEmpty()) {
            m_session.say(QStringLiteral("nothing new to add"));
            return Done;
        }
        const qint64 before = count.value();
        if (before + words->size() > INT_MAX)
            return m_session.refuse(QStringLiteral("the list cannot take that many words"));
        if (Status appended = addition.value().appendAll(int(before + 1), QStringList(*words));
            !appended) {
            m_session.say(appended.error().text);
            return Refused;
        }
        addition.value().close();
        for (qsizetype i = 0; i < words->size(); ++i)
            m_session.result(QStringLiteral("%1 %2").arg(before + i + 1).arg(shown(words->at(i))));
        return Done;
    }

    std::optional<QList<TextList::Line>> Command::readTextList(const QString& file, bool forReplace)
    {
        const bool standardInput = file == QLatin1String("-");
        const TextList list
            = standardInput ? TextList::read(m_call.readInput) : TextList::readFile(file);
        if (list.refusal && list.refusal->reason == TextList::Refusal::Reason::Unreadable) {
            if (standardInput)
                m_session.say(
                    QStringLiteral("standard input could not be read; nothing was changed"));
            else
                m_session.say(QStringLiteral("%1: %2; nothing was changed")
                                  .arg(shown(file), list.refusal->text));
            return std::nullopt;
        }
        if (list.refusal) {
            m_session.say(QStringLiteral("%1:%2: %3; the file is refused and nothing was changed")
                              .arg(shown(file))
                              .arg(list.refusal->line)
                              .arg(list.refusal->text));
            return std::nullopt;
        }
        if (forReplace && list.words.isEmpty()) {
            m_session.say(QStringLiteral("%1 holds no word; a list needs at least one, and nothing "
                                         "was changed")
                              .arg(shown(file)));
            return std::nullopt;
        }
        return list.words;
    }

    QList<Offered> offeredLines(const QString& file, const QList<TextList::Line>& lines)
    {
        QList<Offered> offered;
        for (const TextList::Line& line : lines)
            offered.append(
                { QStringLiteral("%1:%2: ").arg(shown(file)).arg(line.number), line.text });
        return offered;
    }

    int Command::import(const QString& file)
    {
        const std::optional<QList<TextList::Line>> lines = readTextList(file, false);
        if (!lines)
            return Refused;
        return append(offeredLines(file, *lines));
    }

    int Command::replace(const QString& file)
    {
        const std::optional<QList<TextList::Line>> lines = readTextList(file, true);
        if (!lines)
            return Refused;
        const std::optional<QList<QString>> words
            = newWords(m_session, offeredLines(file, *lines), ListContents {}, QString());
        if (!words)
            return m_session.refuse(QStringLiteral("nothing was changed"));
        const std::optional<WordList> list = openFolder(true);
        if (!list)
            return Refused;
        if (Status replaced = list->replace(*words); !replaced) {
            m_session.say(replaced.error().text);
            return m_session.refuse(QStringLiteral("the list was not replaced"));
        }
        for (qsizetype i = 0; i < words->size(); ++i)
            m_session.result(QStringLiteral("%1 %2").arg(i + 1).arg(shown(words->at(i))));
        return Done;
    }

    int Command::remove(const QStringList& arguments)
    {
        const std::optional<WordList> list = openFolder(false);
        if (!list)
            return Refused;
        const std::optional<ListContents> first = readList(*list);
        if (!first || !changeable(*first))
            return Refused;
        const std::optional<ListLock> locked = lock(*list);
        if (!locked)
            return Refused;
        Result<ListContents> read = list->read(*locked);
        if (!read)
            return m_session.refuse(read.error().text);
        const ListContents& contents = read.value();
        if (!changeable(contents))
            return Refused;

        // Both sides upper-cased: "elephnat" takes out "ELEPHNAT", and a word stored in lower
        // case by hand goes as well.
        QHash<QString, QList<qint64>> recordsOf;
        QHash<QString, int> wanted;
        for (const QString& argument : arguments)
            wanted.insert(characters::toUpperSimple(argument), 0);
        for (qint64 n = 1; n <= contents.count.value; ++n) {
            // Most records are plain ASCII, whose upper case is the ASCII one: only a record of
            // the length of a wanted word is decoded at all.
            const QByteArrayView bytes = bytesOfRecord(contents.words, n);
            if (!std::any_of(wanted.keyBegin(), wanted.keyEnd(),
                    [&](const QString& word) { return word.size() == bytes.size(); }))
                continue;
            const QString upper = characters::toUpperSimple(wordOfRecord(contents.words, n));
            if (wanted.contains(upper))
                recordsOf[upper].append(n);
        }
        QList<qint64> records;
        bool missing = false;
        for (const QString& argument : arguments) {
            const auto found = recordsOf.constFind(characters::toUpperSimple(argument));
            if (found == recordsOf.constEnd()) {
                m_session.say(QStringLiteral("\"%1\" is not in the list").arg(shown(argument)));
                missing = true;
                continue;
            }
            records += found.value();
        }
        if (missing)
            return m_session.refuse(QStringLiteral("nothing was removed"));
        std::sort(records.begin(), records.end());
        records.erase(std::unique(records.begin(), records.end()), records.end());
        if (records.size() == contents.count.value)
            return m_session.refuse(QStringLiteral("that would leave no word in the list, and a "
                                                   "game needs one; nothing was removed "
                                                   "(wordrop-words replace FILE puts in a new "
                                                   "list)"));
        if (Status removed = list->remove(*locked, contents, records); !removed) {
            m_session.say(removed.error().text);
            return Refused;
        }
        for (const qint64 n : records)
            m_session.result(
                QStringLiteral("%1 %2").arg(n).arg(shown(wordOfRecord(contents.words, n))));
        return Done;
    }

} // namespace

Outcome run(const Call& call)
{
    Outcome outcome;
    outcome.status = Command(call, outcome).run();
    return outcome;
}

} // namespace wordsCommand
