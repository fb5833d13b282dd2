// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting a game on a word list that is missing, damaged or not made of files, through the
// real title and game screens: the player is told what is wrong and with which file, the program
// ends with a failure status, and neither file is changed.

#include "game_screen_fixture.h"
#include "support/print_qstring.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// What stands at "stat.dat" or "words.txt".
struct Entry {
    enum Kind { Missing, Bytes, Folder, Pipe, Link } kind;
    QByteArray bytes;

    bool operator==(const Entry&) const = default;
};

Entry bytes(const QByteArray& data) { return { Entry::Bytes, data }; }
const Entry Missing { Entry::Missing, {} };
const Entry Folder { Entry::Folder, {} };
const Entry Pipe { Entry::Pipe, {} };
// A symbolic link to that target, which lies outside the folder unless it is a bare name.
Entry link(const QByteArray& target) { return { Entry::Link, target }; }

void put(const WorkDir& dir, const char* name, const Entry& entry)
{
    const QString path = dir.filePath(name);
    switch (entry.kind) {
    case Entry::Missing:
        break;
    case Entry::Bytes:
        dir.write(name, entry.bytes);
        break;
    case Entry::Folder:
        ASSERT_TRUE(QDir().mkdir(path));
        break;
    case Entry::Pipe:
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Entry::Link:
        ASSERT_EQ(::symlink(entry.bytes.constData(), QFile::encodeName(path).constData()), 0);
        break;
    }
}

Entry look(const WorkDir& dir, const char* name)
{
    struct stat status;
    if (::lstat(QFile::encodeName(dir.filePath(name)).constData(), &status) != 0)
        return Missing;
    if (S_ISDIR(status.st_mode))
        return Folder;
    if (S_ISFIFO(status.st_mode))
        return Pipe;
    if (S_ISLNK(status.st_mode)) {
        char target[4096];
        const ssize_t size
            = ::readlink(QFile::encodeName(dir.filePath(name)).constData(), target, sizeof target);
        return link(QByteArray(target, size < 0 ? 0 : int(size)));
    }
    return bytes(dir.read(name));
}

const QByteArray Three = WorkDir::records({ "CAT", "DOG", "EMU" });

// A words file of three records whose third has the given raw bytes.
QByteArray withThird(const QByteArray& record)
{
    return WorkDir::records({ "CAT", "DOG" }) + record;
}

} // namespace

// What a message about a damaged list ends with.
const QString WayBack = QStringLiteral("\n\nTo see what is wrong with the word list, type "
                                       "wordrop-words check in a terminal; wordrop-words repair "
                                       "mends a lost or wrong count.");

TEST(GameFaults, AWordListThatCannotBeReadIsReportedAndChangesNothing)
{
    struct Case {
        const char* what;
        Entry count;
        Entry words;
        QString message; // %1, %2: the full paths of stat.dat and words.txt; empty: the game starts
        std::optional<Entry> wordsAfter = {}; // when not as before
    };
    const QString noNumber = "The word list count file \"%1\" holds no number.";
    const QString linkRefused
        = "is a symbolic link; Wordrop reads and writes only regular files in its folder.";
    const Case cases[] = {
        { "no count file", Missing, bytes(Three),
            "The word list count file \"%1\" does not exist." },
        { "an empty count file", bytes(""), bytes(Three), noNumber },
        { "only blanks", bytes("  \t \r\n"), bytes(Three), noNumber },
        { "a negative count", bytes("-3\r\n"), bytes(Three), noNumber },
        { "a count past the largest number", bytes("99999999999999999999\r\n"), bytes(Three),
            "The word list count file \"%1\" holds a count that is too large." },
        { "the largest count, over three records", bytes("2147483647\r\n"), bytes(Three),
            "The word list file \"%2\" has no record 2147483647." },
        { "a word for the count", bytes("three\r\n"), bytes(Three), noNumber },
        { "text right after the number", bytes("3abc\r\n"), bytes(Three), noNumber },
        { "a count of 0", bytes("0\r\n"), bytes(Three),
            "The word list is empty: \"%1\" holds the count 0, so there is no word to draw." },
        // A game only reads: it makes no words file where there is none.
        { "no words file", bytes("3\r\n"), Missing, "The word list file \"%2\" does not exist." },
        { "fewer records than the count", bytes("5\r\n"), bytes(Three),
            "The word list file \"%2\" has no record 5." },
        { "a length field of 19", bytes("3\r\n"),
            bytes(withThird(QByteArray("\x13\x00", 2) + QByteArray(18, 'A'))),
            "Record 3 of the word list file \"%2\" is damaged: it gives a word of 19 bytes, and a "
            "record holds at most 18." },
        { "a length field of 65535", bytes("3\r\n"), bytes(withThird(QByteArray(20, '\xFF'))),
            "Record 3 of the word list file \"%2\" is damaged: it gives a word of 65535 bytes, and "
            "a record holds at most 18." },
        { "a word running past the end of the file", bytes("3\r\n"),
            bytes(withThird(QByteArray("\x05\x00"
                                       "EM",
                4))),
            "Record 3 of the word list file \"%2\" is damaged: its word runs past the end of the "
            "file." },
        { "a word of ten letters", bytes("3\r\n"),
            bytes(WorkDir::records({ "CAT", "DOG", "ELEPHANTS!" })),
            "Record 3 of the word list \"%2\" holds a word of 10 characters; the game can show at "
            "most nine." },
        { "stat.dat is a folder", Folder, bytes(Three),
            "The word list count file \"%1\" is a folder, not a file." },
        { "words.txt is a folder", bytes("3\r\n"), Folder,
            "The word list file \"%2\" is a folder, not a file." },
        { "stat.dat is a named pipe", Pipe, bytes(Three),
            "The word list count file \"%1\" is not a regular file." },
        { "words.txt is a named pipe", bytes("3\r\n"), Pipe,
            "The word list file \"%2\" is not a regular file." },
        // Only regular files in the folder itself: no link is followed, and none is made.
        { "stat.dat is a link to a file outside the folder", link("/etc/hostname"), bytes(Three),
            "The word list count file \"%1\" " + linkRefused },
        { "words.txt is a dangling link out of the folder", bytes("3\r\n"),
            link("/nonexistent-wordrop-words"), "The word list file \"%2\" " + linkRefused },
        { "stat.dat is a link to itself", link("stat.dat"), bytes(Three),
            "The word list count file \"%1\" " + linkRefused },
        // What reads well starts the game as usual.
        { "a count with words after it", bytes("3 words\r\n"), bytes(Three), {} },
        { "a count with blanks before and a comma after", bytes(" \t3,4\r\n"), bytes(Three), {} },
        { "a record with junk after its word", bytes("3\r\n"),
            bytes(withThird(QByteArray("\x03\x00"
                                       "EMU\xFF\x00\x13junk",
                                12)
                + QByteArray(8, '\x01'))),
            {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameScreen s;
        put(s.dir, "stat.dat", c.count);
        put(s.dir, "words.txt", c.words);

        s.start();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(s.t.dialogs.texts.isEmpty()) << s.t.dialogs.texts.join('\n').toStdString();
            EXPECT_FALSE(s.t.exitStatus.has_value());
            ASSERT_TRUE(s.t.registry.isShown(ScreenId::Game));
            EXPECT_EQ(static_cast<Wordrop2*>(s.game.data())->state().word, "EMU");
        } else {
            // A list that is damaged says how to see and mend it; an entry that is no list file
            // at all (the rows named "... is a ...") is not for wordrop-words to mend.
            const bool damage = !QString::fromLatin1(c.what).contains(QLatin1String(" is a "));
            const QString expected = QString(c.message)
                                         .replace("%1", s.dir.filePath("stat.dat"))
                                         .replace("%2", s.dir.filePath("words.txt"))
                + (damage ? WayBack : QString());
            EXPECT_EQ(s.t.dialogs.texts, QStringList { expected });
            EXPECT_EQ(s.t.exitStatus, 1);
            EXPECT_FALSE(s.t.registry.isShown(ScreenId::Game));
            EXPECT_FALSE(s.t.registry.isShown(ScreenId::Title));
        }
        EXPECT_TRUE(look(s.dir, "stat.dat") == c.count) << "stat.dat changed";
        EXPECT_TRUE(look(s.dir, "words.txt") == c.wordsAfter.value_or(c.words))
            << "words.txt changed";
        // Nothing else was made: no half-written replacement, no file in place of a missing one.
        QStringList names;
        if (!(c.count == Missing))
            names << "stat.dat";
        if (!(c.wordsAfter.value_or(c.words) == Missing))
            names << "words.txt";
        EXPECT_EQ(
            QDir(s.dir.path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDir::Name),
            names);
    }
}

// Someone removes the game's folder while the title screen is up.
TEST(GameFaults, TheWorkingFolderRemovedUnderTheTitleScreenIsReported)
{
    GameScreen s;
    ASSERT_TRUE(QDir(s.dir.path()).mkdir("list"));
    const QString list = s.dir.filePath("list");
    ASSERT_TRUE(QDir::setCurrent(list));
    s.store = WordStore::inWorkingDirectory();
    s.dir.write("list/stat.dat", "3\r\n");
    s.dir.write("list/words.txt", Three);
    ASSERT_TRUE(QDir(list).removeRecursively());

    s.start();
    EXPECT_EQ(s.t.dialogs.texts,
        QStringList {
            "The word list count file \"" + list + "/stat.dat\" does not exist." + WayBack });
    EXPECT_EQ(s.t.exitStatus, 1);
    EXPECT_FALSE(s.t.registry.isShown(ScreenId::Game));
    // Nothing was made anywhere else in its place.
    EXPECT_TRUE(QDir(s.dir.path())
                    .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                    .isEmpty());
    EXPECT_FALSE(QFileInfo::exists(list));
}
