// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/words_command.h"

#include "store/new_words.h"
#include "store/word_store.h"
#include "text/characters.h"
#include "text/new_word.h"
#include "text/windows1252.h"
#include "tools/prepare.h"
#include "tools/text_list.h"
#include "tools/words_arguments.h"
#include "wordrop_version.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace wordsCommand {

namespace {

    // Carries out one call of the command. run() at the end makes a Command over the Call and an
    // empty Outcome; Command::run reads the arguments, settles the folder and jumps through the
    // Operations table to a handler. The handler asks the store for one thing and words the
    // answer: results go through result(), messages through say(), and its return value becomes
    // the status. Whether the list changed and whether the output failed are kept in the Outcome
    // beside it. Text files are read to their end before the folder is opened, so a refused file
    // leaves the list as it was.
    const char Usage[] = "Usage: wordrop-words [--folder DIR] OPERATION [ARGUMENT...]\n";

    const char HelpStart[]
        = "Shows, checks, mends and changes the Wordrop word list in your folder,\n"
          "${XDG_DATA_HOME:-~/.local/share}/wordrop, or in the folder DIR.\n"
          "\n"
          "Operations:\n";

    const char HelpEnd[]
        = "\n"
          "Options:\n"
          "  --folder DIR        the list in DIR instead of your folder (. for here)\n"
          "  -h, --help          shows this help\n"
          "  --version           shows the version\n"
          "\n"
          "A text file holds one word a line, in UTF-8; blank lines and lines starting\n"
          "with # are skipped. Exit status: 0 done, 1 refused or damaged (nothing was\n"
          "written), 2 wrong usage, 3 changed, but the report could not be written.\n"
          "See wordrop-words(6).\n";

    QString shown(const QString& text) { return characters::forDisplay(text); }

    // Only 1 takes the singular: 0 gives "0 words", 1 gives "1 word", 2 gives "2 words".
    QString counted(qint64 n, const char* one, const char* many)
    {
        return n == 1 ? QStringLiteral("1 %1").arg(QLatin1String(one))
                      : QStringLiteral("%1 %2").arg(n).arg(QLatin1String(many));
    }

    const QString CountName = QString::fromLatin1(WordStore::CountFileName);
    const QString WordsName = QString::fromLatin1(WordStore::WordsFileName);

    // Words one finding as one line. finding.number and finding.other change their meaning with
    // the kind: a count, a length in bytes, a byte's value, a number of characters or a record
    // number. A new kind has to be worded here by what it puts into them.
    QString describe(const ListFinding& finding)
    {
        using Kind = ListFinding::Kind;
        const QString count = QString::fromLatin1(WordStore::CountFileName);
        const QString words = QString::fromLatin1(WordStore::WordsFileName);
        // Made ahead for the kinds that quote the word. It is joined to the rest with + and never
        // used as a template itself, so a percent sign in the word cannot be taken for a place to
        // fill.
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
            // The byte comes as a number and is shown in hexadecimal: 157 becomes "9d", then "9D",
            // and reads 0x9D. The "0x" stands in the template so that toUpper leaves it alone.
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
        // The switch has no default, so a kind without a case of its own ends here and gives an
        // empty line.
        return {};
    }

    // A line longer than this is quoted by its first QuotedStart characters.
    constexpr qsizetype LongestQuoted = 24;
    // Must stay well below LongestQuoted, or cutting would not shorten: a text of 24 is quoted
    // whole, one of 25 becomes its first 16 and three dots, 19 in all.
    constexpr qsizetype QuotedStart = 16;

    // Why the new-word rule refuses a word, worded for the owner at a shell.
    QString refusalOf(const NewWordVerdict& verdict, const QString& text)
    {
        const QString word = QStringLiteral("\"%1\" ").arg(shown(text));
        // The verdict must hold a refusal, since it is taken out here without a test. Both callers
        // come here only for a word whose fate is Refused.
        switch (*verdict.refusal) {
        case NewWordVerdict::Refusal::TooLong: {
            // A long line is quoted by its start: the message stays a line the owner can read.
            QString start = text;
            // This size counts UTF-16 units and only decides on the cut; the number of characters
            // in the message is the verdict's own length.
            if (start.size() > LongestQuoted) {
                start.truncate(QuotedStart);
                // The cut can fall between the two halves of a surrogate pair. The first half
                // alone is no character, so it is dropped and 15 units are left.
                if (start.back().isHighSurrogate())
                    start.chop(1);
                start += QStringLiteral("...");
            }
            return QStringLiteral("\"%1\" ").arg(shown(start))
                + QStringLiteral("has %1 characters; a word has at most %2")
                      .arg(verdict.length)
                      .arg(characters::MaxPerWord);
        }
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

} // namespace

// What one run of the command does with its call: the wording of every result and message.
class Command {
public:
    Command(const Call& call, Outcome& outcome)
        : m_call(call)
        , m_outcome(outcome)
    {
    }

    int run();

    // The handlers share one signature so that an entry of Operations can point to any of them,
    // and they are public because that table stands outside the class. They rely on m_folder and
    // m_isPlayers, which run() sets first.
    int list(const QStringList& operands);
    int count(const QStringList& operands);
    int check(const QStringList& operands);
    int repair(const QStringList& operands);
    int add(const QStringList& operands);
    int import(const QStringList& operands);
    int replace(const QStringList& operands);
    int remove(const QStringList& operands);
    int prepare(const QStringList& operands);

private:
    // A word for add or import with the place it came from. The store is given the texts alone and
    // answers in a list of its own, so the two are matched by position and their order must not
    // change between.
    struct Offered {
        QString file; // the file as shown, shared by its lines; empty for the command line
        int line = 0; // from 1; 0 for a word on the command line
        QString text;
        // "FILE:LINE: ", or empty for a word on the command line: made only for a message.
        QString where() const
        {
            return line == 0 ? QString() : QStringLiteral("%1:%2: ").arg(file).arg(line);
        }
    };

    void result(QByteArrayView lines);
    // The bytes with their line end live only until the call returns, so an output function that
    // wants them longer has to copy them.
    void result(const QString& line) { result(QByteArrayView(line.toUtf8() + '\n')); }
    // Messages are gathered in err and never go through the output function, so they still reach
    // the caller after the output has failed.
    void say(const QString& line) { m_outcome.err += "wordrop-words: " + line.toUtf8() + '\n'; }
    // Hands back the status with the message said, so a handler can refuse in one return
    // statement.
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
    // For errors of the operations that write. The promise that nothing was changed is added only
    // when the store was busy; for any other error its text stands alone and says what can be
    // said.
    int failed(const StoreError& error)
    {
        say(error.text);
        if (error.busy)
            say(QStringLiteral("nothing was changed"));
        return Refused;
    }
    // The change is noted apart from the status, so the caller still knows of it when the report
    // could not be written.
    int changed()
    {
        m_outcome.changed = true;
        return Done;
    }

    // The store of the folder; nothing, having said why, when it cannot be opened.
    std::optional<WordStore> openFolder(bool make);
    int noListYet();
    int damaged(const CheckedList& check);
    int refusedChange(const CheckedList& check);
    int appendWords(const QList<Offered>& offered);
    // Hands each word of a text list to take as it is read; false, having said why, when the
    // file is refused.
    bool readTextList(const QString& file, const TextList::Take& take, bool forReplace);
    // Says what became of each offered word that did not go in as asked.
    void sayFates(
        const QList<Offered>& offered, const QList<OfferedWord>& words, const QString& notAgain);
    // The same for the words of a text list, lines holding the line of each aside.
    void sayAsides(const QString& file, const NewWords& words, const QList<int>& lines);
    // "N WORD" for each record, N from 1.
    void numberedRecords(const QByteArray& records);
    // Made absolute, so that a folder given as "." is named in full in a message.
    QString folderShown() const { return shown(QDir(m_folder).absolutePath()); }

    // Both are references, so the Call and the Outcome must outlive the Command; run() at the end
    // of the file makes it as a temporary that is gone before the Outcome is returned.
    const Call& m_call;
    Outcome& m_outcome;
    QString m_folder; // what --folder or the player's folder names
    // True only when no --folder was given, even if --folder names that very folder. It lets
    // openFolder make the folder and word its absence as a game not yet started.
    bool m_isPlayers = false;
};

namespace {

    // The two numbers are the least and the most operands, -1 being no limit, and help shows the
    // entries in this order. list takes 0 although it shows [--numbered]: that is an option, which
    // run() adds to the operands only after they have been counted.
    const Operation Operations[] = {
        { "list", "[--numbered]", "every word, in the list's order (with its record number)", 0, 0,
            &Command::list },
        { "count", "", "the number of words", 0, 0, &Command::count },
        { "check", "", "everything a game could trip on, by record number", 0, 0, &Command::check },
        { "repair", "", "writes a lost or wrong count again from the words file", 0, 0,
            &Command::repair },
        { "add", "WORD...", "adds the words", 1, -1, &Command::add },
        { "import", "FILE", "adds the words of a text file (- for standard input)", 1, 1,
            &Command::import },
        { "replace", "FILE", "makes the list the words of a text file", 1, 1, &Command::replace },
        { "remove", "WORD...", "takes every record of each word out of the list", 1, -1,
            &Command::remove },
        { "prepare", "",
            "puts the list that comes with Wordrop in place, where there\n"
            "is none yet (as the first start of wordrop does)",
            0, 0, &Command::prepare },
    };

} // namespace

// The span looks at an array that lasts as long as the program, so a pointer to an entry, as
// Arguments keeps one, stays good.
std::span<const Operation> operations() { return Operations; }

QByteArray helpText()
{
    QByteArray help = HelpStart;
    for (const Operation& operation : Operations) {
        QByteArray usage = operation.name;
        if (*operation.operands)
            usage += QByteArray(" ") + operation.operands;
        // Two blanks and a field of 20 put the help text in column 22, and the 22 blanks after a
        // line break inside it keep the next line under the first. "add WORD..." is 11 long and
        // gets 9 blanks. A usage longer than 20 is not cut and would push its text to the right.
        help += "  " + usage.leftJustified(20)
            + QByteArray(operation.help).replace("\n", "\n" + QByteArray(22, ' ')) + '\n';
    }
    return help + HelpEnd;
}

// Without an output function the lines are gathered in the Outcome; with one they go out at once,
// so a long list need not be held in memory. A failure is only noted: the handler goes on and
// keeps its own status.
void Command::result(QByteArrayView lines)
{
    if (!m_call.output) {
        m_outcome.out += lines;
        return;
    }
    // Once the output has failed, nothing more is tried: the rest would be lost the same way.
    if (!m_outcome.outputFailed && !m_call.output(lines))
        m_outcome.outputFailed = true;
}

int Command::run()
{
    // Read before the folder is settled, so help, version and wrong usage answer even where no
    // player's folder can be found.
    const Arguments arguments = Arguments::read(m_call.arguments);
    switch (arguments.ask) {
    case Arguments::Ask::WrongUsage:
        return wrongUsage(arguments.wrongUsage);
    case Arguments::Ask::Help:
        result(QByteArrayView(QByteArray(Usage) + helpText()));
        return Done;
    case Arguments::Ask::Version:
        result(QStringLiteral("wordrop-words %1").arg(QLatin1String(WORDROP_VERSION)));
        return Done;
    case Arguments::Ask::Run:
        break;
    }
    if (arguments.folder) {
        m_folder = *arguments.folder;
    } else {
        // An empty path means that the player's folder is not known, and problem then says why.
        // This is asked only without --folder, which is therefore the way out that the message
        // offers.
        if (m_call.playerFolder.path.isEmpty())
            return refuse(m_call.playerFolder.problem + QStringLiteral("; name one with --folder"));
        m_folder = m_call.playerFolder.path;
        m_isPlayers = true;
    }
    QStringList operands = arguments.operands;
    // A handler gets nothing but operands, so the option is put back among them. Arguments::read
    // has refused it for the other operations, so only list meets it.
    if (arguments.numbered)
        operands.prepend(QStringLiteral("--numbered"));
    // operation is set whenever ask is Run, so it needs no test here.
    return (this->*arguments.operation->handler)(operands);
}

// Only replace asks for the folder to be made, as it can begin a list from nothing. The others
// that come here need a list that is already there; prepare does not use this function.
std::optional<WordStore> Command::openFolder(bool make)
{
    // Only the player's own folder is made: a folder named on the command line that is not
    // there is more likely a typing slip.
    if (make && m_isPlayers && !QDir(m_folder).exists() && !QDir().mkpath(m_folder)) {
        say(QStringLiteral("your folder \"%1\" could not be made").arg(folderShown()));
        return std::nullopt;
    }
    WordStore store = WordStore::inFolder(QDir(m_folder).absolutePath());
    if (const Status opened = store.opened(); !opened) {
        // Looks at the folder again to tell a player who has not started the game yet, who gets
        // advice, from the other failures, which get the store's own words.
        if (m_isPlayers && !QDir(m_folder).exists())
            say(QStringLiteral("there is no word list in your folder \"%1\" yet: "
                               "wordrop makes one when it first starts, and "
                               "wordrop-words replace FILE makes one from a text file")
                    .arg(folderShown()));
        else
            say(opened.error().text);
        return std::nullopt;
    }
    // Given before the store is returned, so that no request of a handler comes ahead of them.
    if (m_call.calls)
        store.setSystemCalls(m_call.calls);
    return store;
}

// For a folder that could be opened but holds no list. A player's folder that is itself missing
// has been spoken of by openFolder already.
int Command::noListYet()
{
    return refuse(QStringLiteral("there is no word list in \"%1\" yet; wordrop-words replace "
                                 "FILE makes one from a text file")
                      .arg(folderShown()));
}

// Tells why an operation stopped at a damaged list. The findings go out as messages, not as
// results as check gives them, and notes are left out since they are no damage. The last line
// names repair only when the count can be mended from the records; otherwise it sends the owner to
// check.
int Command::damaged(const CheckedList& check)
{
    say(QStringLiteral("the word list in \"%1\" is damaged:").arg(folderShown()));
    for (const ListFinding& finding : check.findings) {
        if (!finding.isNote())
            say(describe(finding));
    }
    if (check.countCanBeRepaired())
        say(QStringLiteral("wordrop-words repair writes the count again from the records of %1")
                .arg(WordsName));
    else
        say(QStringLiteral("wordrop-words check shows every problem of the list"));
    return Refused;
}

int Command::refusedChange(const CheckedList& check)
{
    // The status it returns is dropped because refuse gives the same one.
    damaged(check);
    return refuse(QStringLiteral("nothing was changed"));
}

int Command::list(const QStringList& operands)
{
    const bool numbered = operands.contains(QLatin1String("--numbered"));
    const std::optional<WordStore> store = openFolder(false);
    if (!store)
        return Refused;
    // The store hands over the lines piece by piece, and the answer after each piece tells it
    // whether the output still takes them, so a closed pipe need not cost the rest of a long list.
    const Result<WrittenOut> written = store->writeOut(numbered, [this](QByteArrayView lines) {
        result(lines);
        return !m_outcome.outputFailed;
    });
    // Failure comes in two layers here and in the other handlers: the Result fails when the store
    // could not do its work, and refused is set when it could but the list does not allow the
    // answer. The value is asked for only once the first is ruled out.
    if (!written)
        return refuse(written.error().text);
    if (written.value().refused == Refusal::NoListYet)
        return noListYet();
    if (written.value().refused == Refusal::Damaged)
        return damaged(written.value().damage);
    return Done;
}

int Command::count(const QStringList&)
{
    const std::optional<WordStore> store = openFolder(false);
    if (!store)
        return Refused;
    const Result<ListCount> count = store->countWords();
    if (!count)
        return refuse(count.error().text);
    if (count.value().refused == Refusal::NoListYet)
        return noListYet();
    if (count.value().refused == Refusal::Damaged)
        return damaged(count.value().damage);
    result(QString::number(count.value().count));
    return Done;
}

int Command::check(const QStringList&)
{
    const std::optional<WordStore> store = openFolder(false);
    if (!store)
        return Refused;
    const Result<CheckedList> checked = store->check();
    if (!checked)
        return refuse(checked.error().text);
    const CheckedList& check = checked.value();
    if (check.reading.noListYet())
        return noListYet();
    // Findings are what check was asked for, so they are results, notes among them.
    for (const ListFinding& finding : check.findings)
        result(describe(finding));
    if (check.everyGameWinnable()) {
        result(QStringLiteral("%1: every game can be played and won")
                   .arg(counted(check.reading.count.value, "word", "words")));
        return Done;
    }
    // Notes are printed but not counted: two duplicates and one lower-case letter give three lines
    // and then "1 problem".
    const auto problems = std::count_if(check.findings.begin(), check.findings.end(),
        [](const ListFinding& finding) { return !finding.isNote(); });
    result(counted(problems, "problem", "problems"));
    // The advice is a message, so the output holds the report alone.
    if (check.countCanBeRepaired())
        say(QStringLiteral("wordrop-words repair writes the count again from the records of %1")
                .arg(WordsName));
    else
        say(QStringLiteral("wordrop-words remove WORD takes a word out of the list"));
    // The check itself went well, but a list with problems still gives status 1, so a script can
    // tell by the status.
    return Refused;
}

// Inside this method Outcome means the result of a repair, not the Outcome of the call, which is
// reached as m_outcome. Each outcome but Repaired returns from the switch, so the lines after it
// are reached only when a count was written.
int Command::repair(const QStringList&)
{
    using Outcome = RepairResult::Outcome;
    const std::optional<WordStore> store = openFolder(false);
    if (!store)
        return Refused;
    const Result<RepairResult> repaired = store->repair();
    if (!repaired)
        return failed(repaired.error());
    const RepairResult& repair = repaired.value();
    switch (repair.outcome) {
    case Outcome::NoListYet:
        return noListYet();
    case Outcome::NoWordsFile:
        return refuse(QStringLiteral("there is no %1 in \"%2\", and repair never makes one; "
                                     "wordrop-words replace FILE makes a new list")
                          .arg(WordsName, folderShown()));
    // A count that cannot be read may still be right, so it is not written over.
    case Outcome::CountUnreadable:
        return refuse(QStringLiteral("%1 could not be read (%2); repair writes a count only "
                                     "where it is missing or wrong")
                          .arg(CountName, repair.problem));
    case Outcome::CountZero:
        return refuse(QStringLiteral("%1 counts 0 words; repair only mends a count that is "
                                     "missing, holds no number or counts more records than %2 "
                                     "holds")
                          .arg(CountName, WordsName));
    // Nothing was written, so this is Done without changed().
    case Outcome::NothingToRepair:
        say(QStringLiteral("%1 counts %2 words, and %3 holds them all: nothing to repair")
                .arg(CountName)
                .arg(repair.count)
                .arg(WordsName));
        return Done;
    case Outcome::NoWholeRecord:
        return refuse(QStringLiteral("%1 holds no whole record, so there is nothing to count; "
                                     "wordrop-words replace FILE makes a new list")
                          .arg(WordsName));
    // For this outcome repair.count is the number of records without a word, not of words. With
    // 120 whole records, 5 of them empty and the first of those record 40, the line reads "holds
    // 120 whole records, and 5 of them hold no word (the first is record 40)".
    case Outcome::EmptyRecords:
        return refuse(
            QStringLiteral("%1 holds %2, and %3 of them hold no word (the first is "
                           "record %4), as in a file with holes or one never written "
                           "whole; repair counts no such record and writes no count: "
                           "wordrop-words replace FILE makes a new list")
                .arg(WordsName, counted(repair.wholeRecords, "whole record", "whole records"),
                    QString::number(repair.count), QString::number(repair.firstEmpty)));
    case Outcome::TooManyRecords:
        return refuse(QStringLiteral("%1 holds more records than a list can count").arg(WordsName));
    case Outcome::Repaired:
        break;
    }
    // What came back: the last three words counted, the last under the new count's number.
    for (const StoredWord& word : repair.last)
        result(QStringLiteral("%1 %2").arg(word.record).arg(shown(word.word)));
    return changed();
}

int Command::add(const QStringList& operands)
{
    QList<Offered> offered;
    for (const QString& word : operands)
        offered.append({ {}, 0, word });
    return appendWords(offered);
}

void Command::sayFates(
    const QList<Offered>& offered, const QList<OfferedWord>& words, const QString& notAgain)
{
    // words[i] is the store's answer to offered[i]; the two lists must have the same order and
    // offered must not be the shorter.
    for (qsizetype i = 0; i < words.size(); ++i) {
        const OfferedWord& word = words[i];
        if (word.fate == OfferedWord::Fate::Added)
            continue;
        const QString where = offered[i].where();
        switch (word.fate) {
        case OfferedWord::Fate::Refused:
            say(where + refusalOf(word.verdict, word.text));
            break;
        case OfferedWord::Fate::InList:
            // Quotes the word as the rule has made it, which is also how an added word is
            // reported, while a refusal quotes the text as it was given.
            say(where
                + QStringLiteral("note: \"%1\" is already in the list (record %2); %3")
                      .arg(shown(word.verdict.word))
                      .arg(word.record)
                      .arg(notAgain));
            break;
        case OfferedWord::Fate::GivenTwice:
            say(where
                + QStringLiteral("note: \"%1\" is given twice; it goes in once")
                      .arg(shown(word.verdict.word)));
            break;
        // Left by the continue above; the case is here to complete the switch.
        case OfferedWord::Fate::Added:
            break;
        }
    }
}

// The common end of add and import. All the words go to the store in one request, so that they go
// in together or not at all.
int Command::appendWords(const QList<Offered>& offered)
{
    const std::optional<WordStore> store = openFolder(false);
    if (!store)
        return Refused;
    QStringList words;
    for (const Offered& word : offered)
        words.append(word.text);
    const Result<AddResult> added = store->add(words);
    if (!added)
        return failed(added.error());
    const AddResult& addition = added.value();
    // These two refusals are about the list, not the words, so they return before any fate is
    // told. WordRefused and TooMany fall through the default and are answered after the owner has
    // seen what became of the words.
    switch (addition.refused) {
    case Refusal::NoListYet:
        return noListYet();
    case Refusal::Damaged:
        return refusedChange(addition.damage);
    default:
        break;
    }
    sayFates(offered, addition.words, QStringLiteral("not added again"));
    // One refused word holds back the good ones too: the fates have named it, and this line says
    // what it meant for the rest.
    if (addition.refused == Refusal::WordRefused)
        return refuse(QStringLiteral("nothing was added"));
    if (addition.refused == Refusal::TooMany)
        return refuse(QStringLiteral("the list cannot take that many words"));
    // Words that were all in the list already are no failure: the status is Done and the change
    // flag stays unset.
    if (addition.added == 0) {
        say(QStringLiteral("nothing new to add"));
        return Done;
    }
    for (const OfferedWord& word : addition.words) {
        if (word.fate == OfferedWord::Fate::Added)
            result(QStringLiteral("%1 %2").arg(word.record).arg(shown(word.verdict.word)));
    }
    return changed();
}

// Words are handed to take while the file is still being read, so take may have had many before a
// bad line turns up. When this returns false, the caller must drop what it has gathered.
bool Command::readTextList(const QString& file, const TextList::Take& take, bool forReplace)
{
    const bool standardInput = file == QLatin1String("-");
    qsizetype words = 0;
    // Wraps take to count the words on their way, since the reader itself reports only a refusal.
    const TextList::Take counted = [&](int number, QByteArrayView word) {
        ++words;
        take(number, word);
    };
    const std::optional<TextList::Refusal> refusal = standardInput
        ? TextList::read(m_call.readInput, counted)
        : TextList::readFile(file, counted);
    // An input that cannot be read has no line to point to, so it is worded apart from the
    // refusals below, which begin with FILE:LINE.
    if (refusal && refusal->reason == TextList::Refusal::Reason::Unreadable) {
        if (standardInput)
            say(QStringLiteral("standard input could not be read; nothing was changed"));
        else
            say(QStringLiteral("%1: %2; nothing was changed").arg(shown(file), refusal->text));
        return false;
    }
    if (refusal) {
        say(QStringLiteral("%1:%2: %3; the file is refused and nothing was changed")
                .arg(shown(file))
                .arg(refusal->line)
                .arg(refusal->text));
        return false;
    }
    // Only a replace needs a word, as it would otherwise leave an empty list. An import of a file
    // with nothing but comments passes with no words.
    if (forReplace && words == 0) {
        say(QStringLiteral("%1 holds no word; a list needs at least one, and nothing "
                           "was changed")
                .arg(shown(file)));
        return false;
    }
    return true;
}

int Command::import(const QStringList& operands)
{
    const QString& file = operands.first();
    QList<Offered> offered;
    const QString fileShown = shown(file);
    const bool read = readTextList(
        file,
        [&](int number, QByteArrayView word) {
            // fromUtf8 makes a copy, so nothing kept here depends on the bytes that the reader
            // hands over.
            offered.append({ fileShown, number, QString::fromUtf8(word) });
        },
        false);
    if (!read)
        return Refused;
    return appendWords(offered);
}

// lines[i] is the line of asides()[i], a pairing that replace builds while it reads. It serves
// both a refused list, where refusals and notes may be mixed, and a list that has been judged
// good, where only notes are left.
void Command::sayAsides(const QString& file, const NewWords& words, const QList<int>& lines)
{
    const QString fileShown = shown(file);
    for (qsizetype i = 0; i < words.asides().size(); ++i) {
        const NewWords::Aside& aside = words.asides()[i];
        const QString where = QStringLiteral("%1:%2: ").arg(fileShown).arg(lines[i]);
        // aside.index counts in a different list for each fate: among the refusals for a refused
        // word, among the words kept for one given twice.
        if (aside.fate == OfferedWord::Fate::Refused) {
            const NewWords::Refused& refused = words.refusals()[aside.index];
            say(where + refusalOf(refused.verdict, refused.text));
        } else {
            say(where
                + QStringLiteral("note: \"%1\" is given twice; it goes in once")
                      .arg(shown(words.word(aside.index))));
        }
    }
}

void Command::numberedRecords(const QByteArray& records)
{
    // Lines go out in blocks of about 64 KiB, each made in place: the number, a blank and the
    // word. A word of letters A to Z shows as it is stored; any other is decoded and shown as a
    // message would show it.
    constexpr qsizetype BlockSize = 1 << 16;
    // A block goes out as soon as it holds 65536 bytes, so at most 65535 are in it when a line
    // begins. That leaves at least 4097 for the number, the blank, the word and the line end.
    constexpr qsizetype Room = BlockSize + 4096;
    std::vector<char> block(static_cast<size_t>(Room));
    char* const start = block.data();
    char* end = start;
    // The record's number in decimal, counted up digit by digit.
    char number[24] = { '0' };
    // number starts as "0" and is raised before it is written, so the first record gets 1.
    qsizetype digits = 1;
    const qsizetype count = records.size() / WordsFile::RecordSize;
    for (qsizetype i = 0; i < count; ++i) {
        // Adds one from the last digit leftwards: a 9 becomes 0 and carries on, any other digit is
        // raised and ends the loop. 199 turns to 190, then 100, then 200.
        for (qsizetype d = digits - 1;; --d) {
            if (d < 0) {
                // All the digits were nines and are zeros now, so they move one place right and a
                // 1 goes in front: 99 became 00 and becomes 100. The two ranges overlap, which
                // memmove allows and memcpy does not.
                std::memmove(number + 1, number, size_t(digits));
                number[0] = '1';
                ++digits;
                break;
            }
            if (number[d] != '9') {
                ++number[d];
                break;
            }
            number[d] = '0';
        }
        std::memcpy(end, number, size_t(digits));
        end += digits;
        *end++ = ' ';
        const char* record = records.constData() + i * WordsFile::RecordSize;
        // Read as unsigned, because a plain char may be signed and would make a length above 127
        // negative. The word itself begins two bytes into the record.
        const qsizetype size = static_cast<unsigned char>(record[0]);
        const QByteArrayView word(record + 2, size);
        const bool plain
            = std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (plain) {
            std::memcpy(end, word.data(), size_t(size));
            end += size;
        } else {
            const QByteArray line = shown(windows1252::decode(word.toByteArray())).toUtf8();
            // A word of nine characters shown with the names of its characters fits the room.
            std::memcpy(end, line.constData(), size_t(line.size()));
            end += line.size();
        }
        *end++ = '\n';
        if (end - start >= BlockSize) {
            // The block is filled again from its start right after this, so the bytes must have
            // been used when result returns.
            result(QByteArrayView(start, end - start));
            end = start;
        }
    }
    // Sends what is left of the last block; without records nothing is sent.
    if (end != start)
        result(QByteArrayView(start, end - start));
}

int Command::replace(const QStringList& operands)
{
    const QString& file = operands.first();
    // Each word judged as it is read, and kept as its record; the line of each that does not go
    // in as given is kept for what is said of it.
    NewWords judged;
    QList<int> asideLines;
    const bool read = readTextList(
        file,
        [&](int number, QByteArrayView word) {
            judged.offer(word);
            if (judged.asides().size() > asideLines.size())
                asideLines.append(number);
        },
        true);
    if (!read)
        return Refused;
    // Judged before the folder is opened or made: a refused list makes nothing.
    if (judged.anyRefused()) {
        sayAsides(file, judged, asideLines);
        return refuse(QStringLiteral("nothing was changed"));
    }
    const std::optional<WordStore> store = openFolder(true);
    if (!store)
        return Refused;
    const Result<Refusal> replaced = store->replace(judged);
    // Worded here and not by failed(), so that the owner reads that the list was not replaced
    // whatever the error was.
    if (!replaced) {
        say(replaced.error().text);
        return refuse(QStringLiteral("the list was not replaced"));
    }
    // A refused word has ended the method above, so these are notes on words given twice.
    sayAsides(file, judged, asideLines);
    if (replaced.value() != Refusal::None)
        return refuse(QStringLiteral("nothing was changed"));
    // The report is made from the records judged in memory; the new file is not read back for it.
    numberedRecords(judged.records());
    return changed();
}

int Command::remove(const QStringList& operands)
{
    const std::optional<WordStore> store = openFolder(false);
    if (!store)
        return Refused;
    const Result<RemoveResult> removed = store->remove(operands);
    if (!removed)
        return failed(removed.error());
    const RemoveResult& removal = removed.value();
    switch (removal.refused) {
    case Refusal::NoListYet:
        return noListYet();
    case Refusal::Damaged:
        return refusedChange(removal.damage);
    case Refusal::NotInList:
        // Names all the words that were not found before refusing, so the owner can mend the
        // command in one go. One such word is enough to keep the others in the list as well.
        for (const QString& word : removal.notInList)
            say(QStringLiteral("\"%1\" is not in the list").arg(shown(word)));
        return refuse(QStringLiteral("nothing was removed"));
    case Refusal::WouldLeaveNone:
        return refuse(QStringLiteral("that would leave no word in the list, and a game needs "
                                     "one; nothing was removed (wordrop-words replace FILE puts "
                                     "in a new list)"));
    default:
        break;
    }
    // A word can stand in several records, so one operand may give several lines.
    for (const StoredWord& word : removal.removed)
        result(QStringLiteral("%1 %2").arg(word.record).arg(shown(word.word)));
    return changed();
}

int Command::prepare(const QStringList&)
{
    // Goes past openFolder, because there may be neither a folder nor a list to open yet.
    const Prepared prepared = Prepared::folder(m_folder, m_isPlayers, m_call.shippedList);
    if (!prepared.failure.isEmpty())
        return refuse(prepared.failure);
    // A list that was there already is left as it is and counts as done, not as refused, so
    // prepare can be run again without harm to the status.
    if (prepared.seeded)
        m_outcome.changed = true;
    result(prepared.seeded
            ? QStringLiteral("the list in \"%1\" is now the one that comes with Wordrop")
                  .arg(folderShown())
            : QStringLiteral("there is a list in \"%1\" already; nothing was changed")
                  .arg(folderShown()));
    return Done;
}

Outcome run(const Call& call)
{
    Outcome outcome;
    // The handler writes into outcome through the reference while it runs, and its status is
    // filled in last. A failed output does not alter that status: the caller finds it in
    // outputFailed, with changed beside it.
    outcome.status = Command(call, outcome).run();
    return outcome;
}

} // namespace wordsCommand
