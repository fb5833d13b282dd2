// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bad_inputs.h"
#include "editor/password/editor_password.h"
#include "editor_test_support.h"
#include "work_dir.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using Verdict = EditorPassword::Verdict;

// Exercises the lookup, hashing and checking of the editor password against settings files made
// for the purpose. Typically a test makes a WorkDir, takes the candidate paths from
// locationsUnder, plants files there and asks an EditorPassword for a lookup or a check. Where the
// number of verifications matters, a CountingVerifier is handed in, so a refusal can be told from
// a password that did not match. Refusal tests often plant a usable hash in a later file, so a
// search that went on too far would show. The helpers here turn the lookup's variant into a plain
// string, empty when it holds another alternative.
QString problemOf(const EditorPassword::Lookup& lookup)
{
    const auto* problem = std::get_if<EditorPassword::Problem>(&lookup);
    return problem ? problem->text : QString();
}

// An empty path comes back when the lookup holds anything but Stored, so comparing with the
// expected path fails on a Problem too, instead of throwing as std::get would.
QString fileOf(const EditorPassword::Lookup& lookup)
{
    const auto* stored = std::get_if<EditorPassword::Stored>(&lookup);
    return stored ? stored->file : QString();
}

TEST(EditorPassword, HashIsSaltedArgon2idThatOnlyTheSamePasswordMatches)
{
    const QByteArray hash = knownHash();
    EXPECT_TRUE(hash.startsWith("$argon2id$"));
    EXPECT_FALSE(hash.contains("3-141"));
    // Hashing the same password again must give another string, because a new salt goes into it.
    // That is why the tests compare through verify and not by comparing hashes.
    EXPECT_NE(EditorPassword::hash("3-141").value(), hash) << "no salt";

    // The wrong entries are near misses: a blank at either end, one character too few, and nothing
    // at all. Trimming the typed text or comparing a prefix would turn one of them into a match.
    const struct {
        const char* typed;
        bool right;
    } cases[] = {
        { "3-141", true },
        { "3-141 ", false },
        { " 3-141", false },
        { "3-14", false },
        { "", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(EditorPassword::verify(hash, c.typed), c.right);
    }
}

TEST(EditorPassword, HashCoversTheUtf8BytesOfThePassword)
{
    // These three characters take 2, 2 and 4 bytes in UTF-8, 8 in all. Latin-1 has a place for the
    // middle one alone, so toLatin1 yields different bytes and the last check here must fail.
    const QString typed = QStringLiteral("Ł\u00e9\U0001F600");
    const QByteArray hash = EditorPassword::hash(typed.toUtf8()).value();
    EXPECT_TRUE(EditorPassword::verify(hash, typed.toUtf8()));
    EXPECT_FALSE(EditorPassword::verify(hash, typed.toLatin1()));
}

TEST(EditorPassword, FirstFileHoldingTheKeyDecides)
{
    // The file that should decide gets the hash of 3-141 and the other holders get this one. If
    // the wrong file were used, both verdicts below would come out swapped.
    const QByteArray otherHash = EditorPassword::hash("other").value();
    const struct {
        const char* name;
        std::vector<int> holding; // indexes into Locations::all() of the files that hold the key
        std::vector<int> keyless; // files that exist without the key
        // Index of the file that must win: 0 is the user's, 1 the system's, 2 and 3 the shipped
        // ones, in the order all() returns them.
        int deciding;
    } cases[] = {
        { "user before system and shipped", { 0, 1, 2 }, {}, 0 },
        { "system before shipped", { 1, 2 }, {}, 1 },
        { "shipped beside the program", { 2, 3 }, {}, 2 },
        { "shipped in share/games", { 3 }, {}, 3 },
        { "files without the key are passed over", { 3 }, { 0, 1, 2 }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const SettingsFiles locations = locationsUnder(dir.path());
        const QStringList files = locations.all();
        // The table uses indexes up to 3, so the test has to stop here if the list is shorter,
        // before files[i] reads past its end.
        ASSERT_EQ(files.size(), 4);
        for (int i : c.holding)
            writeSetting(files[i], i == c.deciding ? knownHash() : otherHash);
        // These files exist and can be read but lack the key. They must count as absent, unlike a
        // file whose key is there with an unusable value, which ends the search.
        for (int i : c.keyless)
            writeFile(files[i], "[General]\nSomethingElse=1\n");

        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        EXPECT_EQ(fileOf(password.lookup()), files[c.deciding]);
        EXPECT_EQ(password.check(QStringLiteral("3-141")).verdict, Verdict::Right);
        EXPECT_EQ(password.check(QStringLiteral("other")).verdict, Verdict::Wrong);
        // One lookup and two checks have run by now, so a count of 2 also shows that lookup
        // verifies nothing by itself.
        EXPECT_EQ(counting.calls, 2);
    }
}

TEST(EditorPassword, EveryCheckVerifiesOnceWhateverIsTyped)
{
    WorkDir dir;
    const SettingsFiles locations = locationsUnder(dir.path());
    writeSetting(locations.user, knownHash());
    CountingVerifier counting;
    const EditorPassword password(locations, counting.verifier());

    // Empty and blank text take the same path as the right password: there is no early answer for
    // input that could not match.
    for (const QString& typed : { QString(), QStringLiteral(" "), QStringLiteral("3-141") }) {
        SCOPED_TRACE(typed.toStdString());
        // The counter is shared by the three rounds, so the count is taken before each check and
        // the difference belongs to that check alone.
        const int before = counting.calls;
        password.check(typed);
        EXPECT_EQ(counting.calls, before + 1);
    }
}

TEST(EditorPassword, NoSettingAnywhereNamesEveryPlaceLookedIn)
{
    WorkDir dir;
    const SettingsFiles locations = locationsUnder(dir.path());
    CountingVerifier counting;
    const EditorPassword password(locations, counting.verifier());

    const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
    EXPECT_EQ(check.verdict, Verdict::Unavailable);
    // The user has to learn where a setting could go, so the message lists the user's, the
    // system's and both shipped paths, not just the first one tried.
    for (const QString& file : locations.all())
        EXPECT_TRUE(check.problem.contains(file)) << check.problem.toStdString();
    EXPECT_TRUE(check.problem.contains(QLatin1String("wordrop-set-password")));
    // With no stored hash the check ends as Unavailable, not Wrong: the typed text was not judged.
    EXPECT_EQ(counting.calls, 0) << "there is nothing to verify against";
}

// A setting that is there but unusable stops the search: the shipped password must not open
// the editor of someone who set their own.
TEST(EditorPassword, UnusableSettingKeepsTheEditorShutAndSaysWhere)
{
    // The unquoted hash is here because QSettings' INI format takes bare commas as list
    // separators, which would break the value at m=65536, t=2 and p=1. An empty value counts as a
    // setting that is there, not as a missing key.
    const struct {
        const char* name;
        QByteArray userFile; // null: a folder stands where the file should be
    } cases[] = {
        { "folder in the file's place", QByteArray() },
        { "password in the clear", "[General]\nEditorPassword=3-141\n" },
        { "hash split at its commas",
            "[General]\nEditorPassword=$argon2id$v=19$m=65536,t=2,p=1$x$y\n" },
        { "empty value", "[General]\nEditorPassword=\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const SettingsFiles locations = locationsUnder(dir.path());
        // isNull tells the folder case apart: a default QByteArray is null, while one made from a
        // literal is not, even if the literal were empty.
        if (c.userFile.isNull())
            ASSERT_TRUE(QDir().mkpath(locations.user));
        else
            writeFile(locations.user, c.userFile);
        // The shipped file holds the very password typed below, so a search that fell through to
        // it would answer Right and fail the test.
        writeSetting(locations.shipped.front(), knownHash());

        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
        EXPECT_EQ(check.verdict, Verdict::Unavailable);
        EXPECT_TRUE(check.problem.contains(locations.user)) << check.problem.toStdString();
        // The second case has the password itself as its value, so the message may name the file
        // but must not quote what stands in it.
        EXPECT_FALSE(check.problem.contains(QLatin1String("3-141"))) << check.problem.toStdString();
        EXPECT_EQ(counting.calls, 0);
    }
}

// A line of the user's file that names the password in a form the reader does not take keeps
// the editor shut, saying where and how it is written: read past, it would let the shipped
// password in and keep the user's own out.
TEST(EditorPassword, LineNamingThePasswordThatIsNotReadKeepsTheEditorShut)
{
    const QByteArray hash = knownHash();
    const struct {
        const char* name;
        QByteArray userFile;
        QString says; // after the file's name
    } cases[] = {
        { "the key in another case", "[General]\neditorpassword=\"" + hash + "\"\n",
            QStringLiteral("Line 2 of the editor password setting \"%1\" is not read as the "
                           "password: its key is written \"editorpassword\".") },
        { "the key without \"=\"", "; mine\r\rEditorPassword \"" + hash + "\"\r",
            QStringLiteral("Line 3 of the editor password setting \"%1\" is not read as the "
                           "password: the key is not followed by \"=\".") },
        { "the key under a section line without its ]",
            "[General\nEditorPassword=\"" + hash + "\"\n",
            QStringLiteral("Line 2 of the editor password setting \"%1\" is not read as the "
                           "password: it is under line 1, which is not a section line Wordrop "
                           "can read.") },
    };
    // The closing sentences are the same for the three cases, so they are kept once and joined on
    // before comparing.
    const QString rest = QStringLiteral(" It is written EditorPassword=\"...\" in the [General] "
                                        "section; wordrop-set-password sets it anew. The word "
                                        "editor stays shut.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const SettingsFiles locations = locationsUnder(dir.path());
        writeFile(locations.user, c.userFile);
        // The user's line and the shipped file carry the same hash, so the typed password is right
        // for both. The refusal can therefore come only from the form of the line.
        writeSetting(locations.shipped.front(), hash);

        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
        EXPECT_EQ(check.verdict, Verdict::Unavailable);
        // The whole text is compared, not a part of it, so a change of wording in the message has
        // to be made here as well.
        EXPECT_EQ(check.problem, c.says.arg(locations.user) + rest);
        EXPECT_EQ(counting.calls, 0);
    }
}

// A settings path is named in a message with every character that would act on the text (a
// line break, a direction override) shown by its code point.
TEST(EditorPassword, PathsInMessagesShowTheirControlCharactersByCodePoint)
{
    const struct {
        const char* what;
        // The folder as it is really named on disk, with the raw character in it.
        QString folder;
        // What the message must show instead: U+ and four hex digits in place of the character,
        // with the rest of the name unchanged.
        QString shown;
    } cases[] = {
        { "a line break", QStringLiteral("con\nfig"), QStringLiteral("conU+000Afig") },
        { "a right-to-left override", QStringLiteral("con\u202Efig"),
            QStringLiteral("conU+202Efig") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WorkDir dir;
        // The odd folder lies above the locations, so the character is part of the user file's
        // path in both messages.
        const SettingsFiles locations = locationsUnder(dir.filePath(c.folder));
        // Unusable where it stands, and nothing anywhere else: both messages name the path.
        writeFile(locations.user, "[General]\nEditorPassword=3-141\n");
        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        const QString unusable = password.check(QStringLiteral("3-141")).problem;
        EXPECT_TRUE(unusable.contains(c.shown)) << unusable.toStdString();
        // Finding the escaped form is not enough: the raw name must be absent too, or a message
        // with both forms would pass.
        EXPECT_FALSE(unusable.contains(c.folder)) << unusable.toStdString();

        // The same EditorPassword is asked again after its file has gone and must now report that
        // nothing was found. This relies on the files being read anew at each check and not kept
        // from the first one.
        ASSERT_TRUE(QFile::remove(locations.user));
        const QString nowhere = password.check(QStringLiteral("3-141")).problem;
        EXPECT_TRUE(nowhere.contains(c.shown)) << nowhere.toStdString();
        EXPECT_FALSE(nowhere.contains(c.folder)) << nowhere.toStdString();
        EXPECT_EQ(counting.calls, 0);
    }
}

TEST(EditorPassword, NoSettingsFolderKeepsTheEditorShutWithoutLookingFurther)
{
    WorkDir dir;
    SettingsFiles locations = locationsUnder(dir.path());
    writeSetting(locations.shipped.front(), knownHash());
    // An empty user path stands for having no settings folder. The hash written just before stays
    // in the shipped file and would match the typed password, so passing over the empty path would
    // show as Right.
    locations.user.clear();
    CountingVerifier counting;
    const EditorPassword password(locations, counting.verifier());

    const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
    EXPECT_EQ(check.verdict, Verdict::Unavailable);
    EXPECT_TRUE(check.problem.contains(QLatin1String("no settings folder")))
        << check.problem.toStdString();
    EXPECT_EQ(counting.calls, 0);
}

// The settings file is read by the program's own reader, which must take what the settings
// writer, a hand edit or the shipped file put there.
TEST(EditorPassword, ReadsTheSettingInEveryFormTheFileTakes)
{
    // The quotes belong to the value as written: they keep the commas inside the hash from
    // splitting it.
    const QByteArray quoted = "\"" + knownHash() + "\"";
    QByteArray fullSize = "[General]\nEditorPassword=" + quoted + "\n;";
    // Pads the comment so that the file ends exactly at the limit: the size so far, plus the limit
    // less that size less 1, plus 1 for the newline. A file of the greatest size must still be
    // read.
    fullSize += QByteArray(MaxSettingsFileBytes - fullSize.size() - 1, 'x') + "\n";
    // Also pins the limit itself: if MaxSettingsFileBytes were changed, the case called "exactly
    // 64 KiB" would no longer be what it says.
    ASSERT_EQ(fullSize.size(), 64 * 1024);
    // The byte-order mark has a literal of its own before EditorPassword because E is a hex digit
    // and would be taken into the \xBF escape. The mark before [Other] matters as well: if it hid
    // the section line, the key would count as standing before any section and would be accepted.
    const struct {
        const char* name;
        QByteArray bytes;
        bool fromUser; // else the key is not in [General], and the shipped file decides
    } cases[] = {
        { "comments, blank lines and CR LF",
            "; mine\r\n\r\n[General]\r\nOther=1\r\nEditorPassword=" + quoted + "\r\n", true },
        { "before any section", "EditorPassword=" + quoted + "\n[Other]\nX=1\n", true },
        { "in a lower-case general section", "[general]\nEditorPassword = " + quoted + "\n", true },
        { "with a comment after it", "[General]\nEditorPassword=" + quoted + " ; by hand\n", true },
        { "in a second general section",
            "[General]\nA=1\n[Other]\nB=2\n[General]\nEditorPassword=" + quoted, true },
        { "exactly 64 KiB", fullSize, true },
        { "a comment after the section line", "[General] ; mine\nEditorPassword=" + quoted + "\n",
            true },
        { "old Mac line ends (CR only)", "; mine\r[General]\rEditorPassword=" + quoted + "\r",
            true },
        { "a byte-order mark before a first key line",
            "\xEF\xBB\xBF"
            "EditorPassword="
                + quoted,
            true },
        { "a byte-order mark before [General]",
            "\xEF\xBB\xBF[General]\nEditorPassword=" + quoted + "\n", true },
        { "a byte-order mark before another section",
            "\xEF\xBB\xBF[Other]\nEditorPassword=" + quoted + "\n", false },
        { "only in another section", "[Other]\nEditorPassword=" + quoted + "\n", false },
        { "commented out", "[General]\n;EditorPassword=" + quoted + "\n", false },
    };
    const QByteArray otherHash = EditorPassword::hash("other").value();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const SettingsFiles locations = locationsUnder(dir.path());
        writeFile(locations.user, c.bytes);
        // The shipped file holds another password, so the verdict shows which file was used,
        // beside the path that lookup gives.
        writeSetting(locations.shipped.front(), otherHash);

        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        const EditorPassword::Lookup found = password.lookup();
        EXPECT_EQ(fileOf(found), c.fromUser ? locations.user : locations.shipped.front())
            << problemOf(found).toStdString();
        // When the key is outside [General], 3-141 is checked against the shipped hash of "other"
        // and must be Wrong. Unavailable would mean that the user's file had stopped the search.
        EXPECT_EQ(password.check(QStringLiteral("3-141")).verdict,
            c.fromUser ? Verdict::Right : Verdict::Wrong);
        EXPECT_EQ(counting.calls, 1);
    }
}

// A check costs what the hash asks for: a hash asking for more than the limits is refused
// before it is verified, with the file named.
TEST(EditorPassword, HashAskingTooMuchWorkIsRefusedBeforeItIsVerified)
{
    const struct {
        // The costs are text and not numbers, so that the table can hold an empty one, a letter
        // and a value of 23 digits that no 64-bit integer can take. A parser that wrapped around
        // could see a small, allowed cost there.
        const char* memory;
        const char* passes;
        // The limits are inclusive: 262144 KiB passes and 262145 does not, ten passes are taken
        // and eleven are not. Each bound is tried with the other cost well inside its own limit.
        bool verified;
    } cases[] = {
        { "262144", "10", true }, // 256 MiB and ten passes: the most allowed
        { "262145", "2", false },
        { "2097152", "2", false },
        { "65536", "11", false },
        { "65536", "4294967295", false },
        { "65536", "99999999999999999999999", false },
        { "", "2", false },
        { "65536", "x", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("m=") + c.memory + ",t=" + c.passes);
        WorkDir dir;
        const SettingsFiles locations = locationsUnder(dir.path());
        writeFile(locations.user,
            "[General]\nEditorPassword=\"" + knownHashCosting(c.memory, c.passes) + "\"\n");
        writeSetting(locations.shipped.front(), knownHash());

        // Counts without verifying: the most allowed is real work.
        int calls = 0;
        // Answering false makes an accepted cost end as Wrong, so Wrong and Unavailable tell apart
        // a hash that reached the verifier and one refused before it.
        const EditorPassword password(locations, [&calls](const QByteArray&, QByteArrayView) {
            ++calls;
            return false;
        });
        const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
        EXPECT_EQ(calls, c.verified ? 1 : 0);
        EXPECT_EQ(check.verdict, c.verified ? Verdict::Wrong : Verdict::Unavailable);
        if (!c.verified) {
            // The path shows that the refusal is about the user's file and that the shipped one
            // was not consulted in its place.
            EXPECT_TRUE(check.problem.contains(locations.user)) << check.problem.toStdString();
        }
    }
}

// The typed text reaches the verifier through the wiped buffer, as the same bytes
// QString::toUtf8 gives, which is what wordrop-set-password hashed.
TEST(EditorPassword, TypedTextIsCheckedAsItsUtf8Bytes)
{
    // Half of a surrogate pair has no UTF-8 form, so toUtf8 puts a substitute in its place. The
    // conversion used by check must choose the same bytes, or this text would not match its own
    // hash.
    QString loneSurrogate = QStringLiteral("a");
    loneSurrogate.append(QChar(0xD800));
    // The emoji takes 4 bytes in UTF-8, so this text comes to exactly MaxPasswordBytes and must
    // still be accepted.
    const QString longest = QString(EditorPassword::MaxPasswordBytes - 4, QChar(u'p')) + Emoji;
    for (const QString& typed : { QStringLiteral("3-141"), QStringLiteral("Łódź é"),
             QStringLiteral("\u20AC\U0001F600"), loneSurrogate, longest }) {
        // Ten characters are enough to tell the cases apart and keep the longest one from filling
        // the failure message.
        SCOPED_TRACE(typed.left(10).toStdString());
        WorkDir dir;
        const SettingsFiles locations = locationsUnder(dir.path());
        writeSetting(locations.user, EditorPassword::hash(typed.toUtf8()).value());
        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        EXPECT_EQ(password.check(typed).verdict, Verdict::Right);
        EXPECT_EQ(counting.calls, 1);
    }
}

TEST(EditorPassword, TextLongerThanAnyPasswordIsWrongWithoutAVerify)
{
    WorkDir dir;
    const SettingsFiles locations = locationsUnder(dir.path());
    writeSetting(locations.user, knownHash());
    CountingVerifier counting;
    const EditorPassword password(locations, counting.verifier());
    // One byte over the limit, yet short of it in QString units: MaxPasswordBytes - 3 letters plus
    // 2 units for the emoji make MaxPasswordBytes - 1. A limit applied to the string's length
    // would let it through.
    const QString tooLong = QString(EditorPassword::MaxPasswordBytes - 3, QChar(u'p')) + Emoji;
    ASSERT_EQ(std::size_t(tooLong.toUtf8().size()), EditorPassword::MaxPasswordBytes + 1);
    EXPECT_EQ(password.check(tooLong).verdict, Verdict::Wrong);
    // The answer is Wrong and not Unavailable, since the setting itself is good, and the hash is
    // not computed for text that cannot match.
    EXPECT_EQ(counting.calls, 0);
}

TEST(EditorPassword, ShippedDefaultIsFoundFromWhereTheProgramIsInstalled)
{
    const struct {
        // The shipped file is found relative to this folder. usr/libexec/wordrop lies one level
        // deeper than usr/bin and usr/games but has to lead to the same file under
        // usr/share/games.
        const char* programDir;
        const char* settings;
    } cases[] = {
        { "build/src", "build/src/wordrop.conf" },
        { "usr/bin", "usr/share/games/wordrop/wordrop.conf" },
        { "usr/games", "usr/share/games/wordrop/wordrop.conf" },
        { "usr/libexec/wordrop", "usr/share/games/wordrop/wordrop.conf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir);
        WorkDir dir;
        // The program's folder is made even though nothing is put in it in the usr cases, so the
        // path has real folders to go through.
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(c.programDir))));
        writeSetting(dir.filePath(QString::fromLatin1(c.settings)), knownHash());

        // The user's file does not exist and the system's place is left empty, so the paths from
        // shippedFiles alone can supply the hash.
        const EditorPassword password(
            { dir.filePath(QStringLiteral("no-user.conf")), {},
                SettingsFiles::shippedFiles(dir.filePath(QString::fromLatin1(c.programDir))) },
            &EditorPassword::verify);
        EXPECT_EQ(fileOf(password.lookup()), dir.filePath(QString::fromLatin1(c.settings)));
    }
}

TEST(EditorPassword, ShippedPasswordIsThreeDashOneFourOne)
{
    WorkDir dir;
    // Two files are tried, each as the sole shipped location: the shipped settings file itself and
    // the wordrop.conf in the program's folder. A stale copy in the second place would fail here.
    for (const QString& file : { QStringLiteral(WORDROP_SHIPPED_SETTINGS),
             QStringLiteral(WORDROP_PROGRAM_DIR "/wordrop.conf") }) {
        SCOPED_TRACE(file.toStdString());
        const EditorPassword password(
            { dir.filePath(QStringLiteral("no-user.conf")), {}, { file } },
            &EditorPassword::verify);
        // Stops before the verdicts if the file was not used, and prints the lookup's reason,
        // which a bare Unavailable would not give.
        ASSERT_EQ(fileOf(password.lookup()), file) << problemOf(password.lookup()).toStdString();
        EXPECT_EQ(password.check(QStringLiteral("3-141")).verdict, Verdict::Right);
        EXPECT_EQ(password.check(QStringLiteral("3-142")).verdict, Verdict::Wrong);
    }
}

TEST(ShippedSettings, HoldTheHashAndNeverThePassword)
{
    QFile shipped(QStringLiteral(WORDROP_SHIPPED_SETTINGS));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    EXPECT_FALSE(bytes.contains("3-141"));
    const QString clear = QStringLiteral("3-141");
    // Looks for the password as UTF-16 too, in the machine's byte order: 5 characters at 2 bytes
    // each, so 10 bytes are compared.
    EXPECT_FALSE(
        bytes.contains(QByteArray(reinterpret_cast<const char*>(clear.utf16()), clear.size() * 2)));
    EXPECT_TRUE(bytes.contains("$argon2id$"));
}

} // namespace
