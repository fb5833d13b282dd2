// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings module: where the files are, reading one key from them, writing one, and what each
// key's row allows.
#include "settings/settings.h"

#include "support/print_qstring.h"
#include "work_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A value of the form the editor password takes, commas and all; nothing here checks a hash.
const QByteArray Hash = "$argon2id$v=19$m=65536,t=2,p=1$c29tZXNhbHQ$aGFzaGhhc2hoYXNoaGFzaA";

void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void setValue(const QString& file, const QByteArray& value)
{
    const std::optional<QString> error = writeSetting(file, settingKeys::EditorPassword, value);
    ASSERT_FALSE(error) << error->toStdString();
}

// The value of the editor password found in the files, or nothing.
QByteArray valueIn(const SettingsFiles& files, const SettingKey& key = settingKeys::EditorPassword)
{
    const SettingLookup found = lookUpSetting(files, key);
    const auto* setting = std::get_if<FoundSetting>(&found);
    return setting ? setting->value : QByteArray();
}

// The permission bits of a file, or -1 when it is not there.
int modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

SettingsFiles filesUnder(const QString& folder)
{
    return { folder + QStringLiteral("/user/wordrop.conf"),
        folder + QStringLiteral("/system/wordrop.conf"),
        { folder + QStringLiteral("/shipped/wordrop.conf") } };
}

TEST(SettingsFiles, UserFileComesFromAnAbsoluteConfigHomeElseFromHome)
{
    const struct {
        const char* name;
        QByteArray xdgConfigHome;
        QByteArray home;
        QString file; // empty: no settings folder
        QString folder; // whose owner the settings are for
    } cases[] = {
        { "XDG_CONFIG_HOME first", "/x/config", "/home/me", "/x/config/wordrop/wordrop.conf",
            "/x/config" },
        { "HOME without XDG_CONFIG_HOME", "", "/home/me", "/home/me/.config/wordrop/wordrop.conf",
            "/home/me" },
        { "a relative XDG_CONFIG_HOME is ignored", "config", "/home/me",
            "/home/me/.config/wordrop/wordrop.conf", "/home/me" },
        { "a relative XDG_CONFIG_HOME and no HOME", "config", "", {}, {} },
        { "a relative HOME", "", "home/me", {}, {} },
        { "neither", "", "", {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SettingsFiles::userFile(c.xdgConfigHome, c.home), c.file);
        EXPECT_EQ(SettingsFiles::userFolder(c.xdgConfigHome, c.home), c.folder);
    }
}

// A value its row does not allow stops the search where it stands, as an unreadable file does;
// a key with a default takes it where no file holds the key.
TEST(SettingsReader, TakesOnlyWhatTheKeysRowAllows)
{
    const SettingKey withDefault { "Other", SettingType::Text, "seven", 1, 9 };
    const struct {
        const char* what;
        QByteArray user; // null: no user file
        const SettingKey& key;
        QByteArray value; // null: the problem below
        SettingProblem::Kind problem = SettingProblem::Kind::BadValue;
    } cases[] = {
        { "a value in range", "[General]\nOther=six\n", withDefault, "six" },
        { "an empty value", "[General]\nOther=\n", withDefault, {} },
        { "a value longer than the row allows", "[General]\nOther=0123456789\n", withDefault, {} },
        { "a list, which is not one text", "[General]\nOther=a,b\n", withDefault, {} },
        { "a password hash of 128 characters",
            "[General]\nEditorPassword=\"" + QByteArray(128, 'h') + "\"\n",
            settingKeys::EditorPassword, {} },
        { "no file holds a key that has a default", QByteArray(), withDefault, "seven" },
        { "no file holds a key that has none", QByteArray(), settingKeys::EditorPassword, {},
            SettingProblem::Kind::NotSet },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        const SettingsFiles files = filesUnder(dir.path());
        // Where the user's file holds the key, the shipped one holds a good value of it, which
        // must not be reached.
        if (!c.user.isNull()) {
            writeFile(files.user, c.user);
            writeFile(files.shipped.front(),
                "[General]\nOther=shipped\nEditorPassword=\"" + Hash + "\"\n");
        }

        const SettingLookup found = lookUpSetting(files, c.key);
        if (!c.value.isNull()) {
            ASSERT_TRUE(std::holds_alternative<FoundSetting>(found));
            EXPECT_EQ(std::get<FoundSetting>(found).value, c.value);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<SettingProblem>(found));
        const SettingProblem& problem = std::get<SettingProblem>(found);
        EXPECT_EQ(problem.kind, c.problem);
        if (c.problem == SettingProblem::Kind::BadValue)
            EXPECT_EQ(problem.file, files.user);
        else
            EXPECT_EQ(problem.lookedIn, files.all());
    }
}

// Something on the user's file's way that is not a folder is no "no settings": the user's
// file could not be read, so the shipped one, behind it, must not decide.
TEST(SettingsReader, SomethingNotAFolderOnTheWayStopsTheSearch)
{
    const struct {
        const char* name;
        std::function<QString(const WorkDir& dir)> make; // returns the user's file
        QString reason; // empty: found in the shipped file
    } cases[] = {
        { "a file where the user's folder should be",
            [](const WorkDir& dir) {
                writeFile(dir.filePath(QStringLiteral("user")), "[General]\n");
                return dir.filePath(QStringLiteral("user/wordrop.conf"));
            },
            QStringLiteral("\"%1/user\" is a file, not a folder") },
        { "a link to a file where a folder further up should be",
            [](const WorkDir& dir) {
                writeFile(dir.filePath(QStringLiteral("notes")), "");
                EXPECT_TRUE(QFile::link(
                    dir.filePath(QStringLiteral("notes")), dir.filePath(QStringLiteral("config"))));
                return dir.filePath(QStringLiteral("config/wordrop/wordrop.conf"));
            },
            QStringLiteral("\"%1/config\" is a file, not a folder") },
        { "a device as the home",
            [](const WorkDir&) { return QStringLiteral("/dev/null/.config/wordrop/wordrop.conf"); },
            QStringLiteral("\"/dev/null\" is not a folder") },
        { "no user folder at all",
            [](const WorkDir& dir) { return dir.filePath(QStringLiteral("user/wordrop.conf")); },
            {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        SettingsFiles files = filesUnder(dir.path());
        files.user = c.make(dir);
        writeFile(files.shipped.front(), "[General]\nEditorPassword=\"" + Hash + "\"\n");

        const SettingLookup found = lookUpSetting(files, settingKeys::EditorPassword);
        if (c.reason.isEmpty()) {
            EXPECT_EQ(valueIn(files), Hash);
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<SettingProblem>(found));
        const SettingProblem& problem = std::get<SettingProblem>(found);
        EXPECT_EQ(problem.kind, SettingProblem::Kind::Unreadable);
        EXPECT_EQ(problem.file, files.user);
        EXPECT_EQ(problem.reason,
            c.reason.contains(QLatin1String("%1")) ? c.reason.arg(dir.path()) : c.reason);
    }
}

// The grammar of a settings file, read exactly: what the user wrote is found, a line naming the
// key that cannot be read as it stops the search there, and only what the grammar puts outside
// [General] lets it go on to the shipped file.
TEST(SettingsReader, ReadsTheGrammarAndStopsAtALineNamingTheKeyItCannotRead)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray key = "EditorPassword=\"" + Hash + "\"";
    enum class Outcome { FromUser, Misread, FromShipped };
    const struct {
        const char* name;
        QByteArray user;
        Outcome outcome;
        int line = 0; // for Misread
        const char* reason = ""; // for Misread, a part of it
    } cases[] = {
        { "a ; comment after the section line ([General] ; mine)",
            "[General] ; mine\n" + key + "\n", Outcome::FromUser },
        { "a # comment after the section line", "[General]\t# mine\n" + key + "\n",
            Outcome::FromUser },
        { "CR-only line ends", "; old Mac\r[General]\r" + key + "\rOther=1\r", Outcome::FromUser },
        { "CR LF line ends", "[General]\r\n" + key + "\r\n", Outcome::FromUser },
        { "LF, CR LF and CR mixed", "; a\r\n[Other]\rX=1\n[General]\r" + key, Outcome::FromUser },
        { "a byte-order mark before a first key line", bom + key + "\n", Outcome::FromUser },
        { "a byte-order mark before [General]", bom + "[General]\n" + key + "\n",
            Outcome::FromUser },
        { "a byte-order mark before [Other]", bom + "[Other]\n" + key + "\n",
            Outcome::FromShipped },
        { "blanks inside the brackets ([ General ])", "[ General ]\n" + key + "\n",
            Outcome::FromUser },
        { "the key in another case (editorpassword=)",
            "[General]\neditorpassword=\"" + Hash + "\"\n", Outcome::Misread, 2,
            "its key is written \"editorpassword\"" },
        { "the key in another case after the right one",
            "[General]\n" + key + "\nEDITORPASSWORD=x\n", Outcome::Misread, 3,
            "\"EDITORPASSWORD\"" },
        { "the key in another case before any section line", "editorPassword=x\n[General]\n",
            Outcome::Misread, 1, "\"editorPassword\"" },
        { "the key with a blank in it", "[General]\nEditor Password=x\n", Outcome::Misread, 2,
            "\"Editor Password\"" },
        { "the key without \"=\"", "[General]\nEditorPassword \"" + Hash + "\"\n", Outcome::Misread,
            2, "not followed by \"=\"" },
        { "the key, a colon and a password in the clear", "[General]\nEditorPassword: 3-14=1\n",
            Outcome::Misread, 2, "not followed by \"=\"" },
        { "a longer key ending in a word",
            "[General]\nEditorPassword_old=x\nEditorPassword.bak=y\n", Outcome::FromShipped },
        { "a byte-order mark before a key line further down", "[General]\nA=1\n" + bom + key + "\n",
            Outcome::Misread, 3, "its key is written \"U+FEFFEditorPassword\"" },
        { "the key under a section line without its ]", "[General\n" + key + "\n", Outcome::Misread,
            2, "under line 1" },
        { "the key under a section line with text after its ]",
            "[Other]\n[General] mine\n\n" + key + "\n", Outcome::Misread, 4, "under line 2" },
        { "a commented-out key in another case",
            "[General]\n;editorpassword=x\n  # EditorPassword\n", Outcome::FromShipped },
        { "the key in another case in another section", "[Other]\neditorpassword=x\n",
            Outcome::FromShipped },
        { "a longer key beginning with the name", "[General]\nEditorPassword2=x\n",
            Outcome::FromShipped },
    };
    const QByteArray shippedHash = Hash + "shipped";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const SettingsFiles files = filesUnder(dir.path());
        writeFile(files.user, c.user);
        writeFile(files.shipped.front(), "[General]\nEditorPassword=\"" + shippedHash + "\"\n");

        const SettingLookup found = lookUpSetting(files, settingKeys::EditorPassword);
        if (c.outcome == Outcome::Misread) {
            ASSERT_TRUE(std::holds_alternative<SettingProblem>(found));
            const SettingProblem& problem = std::get<SettingProblem>(found);
            EXPECT_EQ(problem.kind, SettingProblem::Kind::Misread);
            EXPECT_EQ(problem.file, files.user);
            EXPECT_EQ(problem.line, c.line);
            EXPECT_TRUE(problem.reason.contains(QString::fromUtf8(c.reason)))
                << problem.reason.toStdString();
            // What follows a key may be a password in the clear; a message never shows it.
            EXPECT_FALSE(problem.reason.contains(QLatin1String("3-14")));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<FoundSetting>(found));
        const FoundSetting& setting = std::get<FoundSetting>(found);
        const bool fromUser = c.outcome == Outcome::FromUser;
        EXPECT_EQ(setting.file, fromUser ? files.user : files.shipped.front());
        EXPECT_EQ(setting.value, fromUser ? Hash : shippedHash);
    }
}

// The writer takes the place of every line of [General] that names the key, so that a file the
// reader stops at reads as the new value; every other line, its line ends and its byte-order
// mark stay as they were.
TEST(SettingsWriter, ReplacesEveryLineNamingTheKeyAndKeepsTheFilesForm)
{
    const QByteArray bom = "\xEF\xBB\xBF";
    const QByteArray key = "EditorPassword=\"" + Hash + "\"";
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        { "the key in two other cases",
            "[General]\neditorpassword=\"old\"\nA=1\nEDITORPASSWORD=x\n",
            "[General]\n" + key + "\nA=1\n" },
        { "the key without \"=\" after the right one",
            "[General]\nEditorPassword=old\nEditorPassword old\n", "[General]\n" + key + "\n" },
        { "CR-only line ends, the key in another case", "; mine\r[General]\rA=1\reditorpassword=x",
            "; mine\r[General]\r" + key + "\rA=1\r" },
        // Without care the CR before the line that goes and the LF of the empty line after it
        // would read as one CR LF, and the empty line would be lost.
        { "a CR-ended line, a line that goes, then an empty line ended by LF",
            "[General]\rA=1\reditorpassword=x\n\nB=2\n", "[General]\r" + key + "\rA=1\r\r\nB=2\n" },
        { "CR LF line ends, no key yet", "[General]\r\nA=1\r\n",
            "[General]\r\n" + key + "\r\nA=1\r\n" },
        { "a comment after the section line", "[General] ; mine\nA=1\n",
            "[General] ; mine\n" + key + "\nA=1\n" },
        { "a byte-order mark and the key in another section",
            bom + "EditorPassword=old\n[Other]\neditorpassword=kept\n",
            bom + key + "\n[Other]\neditorpassword=kept\n" },
        { "a byte-order mark before [Other]", bom + "[Other]\nEditorPassword=kept\n",
            bom + "[General]\n" + key + "\n[Other]\nEditorPassword=kept\n" },
        { "the key under a section line that cannot be read", "[General\neditorpassword=x\nB=2\n",
            "[General]\n" + key + "\n[General\nB=2\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const QString file = dir.filePath(QStringLiteral("wordrop.conf"));
        writeFile(file, c.before);

        setValue(file, Hash);

        EXPECT_EQ(dir.read(QStringLiteral("wordrop.conf")), c.after);
        EXPECT_EQ(valueIn({ file, {}, {} }), Hash);
    }
}

// The inode of a file, to tell a file replaced from one written over.
ino_t inodeOf(const QString& path)
{
    struct stat info { };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Every name in the folder but the two dot entries.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(SettingsWriter, WritingReplacesTheFileKeepingEveryOtherLine)
{
    WorkDir dir;
    const QString file = dir.filePath(QStringLiteral("config/wordrop/wordrop.conf"));
    writeFile(file,
        "; my settings\n[General]\nSomethingElse=kept\nEditorPassword=\"old\"\n\n"
        "[Other]\nEditorPassword=\"not this one\"\n");
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    // A second name of the old file shows whether its bytes were written over.
    const QString oldName = dir.filePath(QStringLiteral("config/wordrop/old.conf"));
    ASSERT_EQ(
        ::link(QFile::encodeName(file).constData(), QFile::encodeName(oldName).constData()), 0);
    const QByteArray oldBytes = dir.read(QStringLiteral("config/wordrop/old.conf"));

    setValue(file, Hash);

    EXPECT_EQ(dir.read(QStringLiteral("config/wordrop/wordrop.conf")),
        "; my settings\n[General]\nEditorPassword=\"" + Hash
            + "\"\nSomethingElse=kept\n\n[Other]\nEditorPassword=\"not this one\"\n");
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_NE(inodeOf(file), inodeOf(oldName)) << "the file was written in place";
    EXPECT_EQ(dir.read(QStringLiteral("config/wordrop/old.conf")), oldBytes);
    EXPECT_EQ(modeOf(oldName), 0644);
    EXPECT_EQ(namesIn(dir.filePath(QStringLiteral("config/wordrop"))),
        QStringList({ QStringLiteral("old.conf"), QStringLiteral("wordrop.conf") }));
    // And the settings writer reads it as the hash it is, commas and all.
    const QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("SomethingElse")).toString(), QStringLiteral("kept"));
    EXPECT_EQ(settings.value(QStringLiteral("EditorPassword")).toString().toLatin1(), Hash);
}

TEST(SettingsWriter, WritingThroughALinkReplacesTheFileItLeadsToAndKeepsTheLink)
{
    WorkDir dir;
    const QString target = dir.filePath(QStringLiteral("dotfiles/wordrop.conf"));
    writeFile(target, "[General]\nSomethingElse=kept\n");
    const QString link = dir.filePath(QStringLiteral("config/wordrop/wordrop.conf"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles/wordrop.conf"), link));

    setValue(link, Hash);

    EXPECT_EQ(QFileInfo(link).symLinkTarget(), target);
    EXPECT_EQ(modeOf(target), 0600);
    EXPECT_TRUE(dir.read(QStringLiteral("dotfiles/wordrop.conf")).contains(Hash));
    EXPECT_TRUE(dir.read(QStringLiteral("dotfiles/wordrop.conf")).contains("SomethingElse=kept"));
    EXPECT_EQ(namesIn(dir.filePath(QStringLiteral("dotfiles"))), QStringList({ "wordrop.conf" }));
    EXPECT_EQ(namesIn(QFileInfo(link).absolutePath()), QStringList({ "wordrop.conf" }));
    EXPECT_EQ(valueIn({ link, {}, {} }), Hash);
}

// What cannot be read safely is not replaced either: its other settings would be lost.
TEST(SettingsWriter, WritingRefusesAFileItCannotReadAndChangesNothing)
{
    const struct {
        const char* name;
        std::function<void(const QString& file)> make;
        const char* file = "wordrop.conf";
        const char* named = nullptr; // what the message names; null: the file
    } cases[] = {
        { "a FIFO",
            [](const QString& file) {
                ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
            } },
        { "a folder", [](const QString& file) { ASSERT_TRUE(QDir().mkpath(file)); } },
        { "a dangling link",
            [](const QString& file) {
                ASSERT_TRUE(QFile::link(QStringLiteral("nowhere.conf"), file));
            } },
        { "a link loop",
            [](const QString& file) {
                const QString other = QFileInfo(file).path() + QStringLiteral("/other.conf");
                ASSERT_TRUE(QFile::link(other, file));
                ASSERT_TRUE(QFile::link(file, other));
            } },
        { "a file where its folder should be",
            [](const QString& file) { writeFile(QFileInfo(file).path(), "[General]\n"); },
            "notes/wordrop.conf", "notes\" is not a folder" },
        { "a file of 65 KiB",
            [](const QString& file) {
                writeFile(file, "[General]\nA=1\n;" + QByteArray(65 * 1024, 'x') + "\n");
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const QString file = dir.filePath(QLatin1String(c.file));
        c.make(file);
        const QStringList before = namesIn(dir.path());
        // Read only where reading cannot wait on a writer that never comes.
        auto bytesOf = [&] {
            return QFileInfo(file).isFile() ? dir.read(QLatin1String(c.file)) : QByteArray();
        };
        const QByteArray bytes = bytesOf();

        const std::optional<QString> error = writeSetting(file, settingKeys::EditorPassword, Hash);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->contains(c.named ? QString::fromUtf8(c.named) : file))
            << error->toStdString();
        EXPECT_TRUE(error->endsWith(QLatin1String("nothing was changed."))) << error->toStdString();
        EXPECT_EQ(namesIn(dir.path()), before);
        EXPECT_EQ(bytesOf(), bytes);
        EXPECT_EQ(QFileInfo(file).isSymLink(),
            std::string(c.name) == "a dangling link" || std::string(c.name) == "a link loop");
    }
}

TEST(SettingsWriter, NewFileIsMadeWithItsFolderForItsOwnerOnly)
{
    WorkDir dir;
    const QString file = dir.filePath(QStringLiteral("fresh/wordrop/wordrop.conf"));
    setValue(file, Hash);
    EXPECT_EQ(modeOf(file), 0600);
    EXPECT_EQ(valueIn({ file, {}, {} }), Hash);
}

} // namespace
