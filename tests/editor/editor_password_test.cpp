/*
 * Exercises EditorPassword from hashing, through the lookup of a stored hash, to the verdict of a
 * check. Most tests plant settings files under a temporary WorkDir, then construct an
 * EditorPassword from those locations and a verifier. A lookup gives either a stored hash with its
 * file or a problem text, and a check turns that into Right, Wrong or Unavailable. Files are
 * written before the object is built, so the results don't depend on when it reads them. The last
 * two tests read settings files whose paths are fixed at compile time.
 */
#include "editor/editor_password.h"
#include "editor_test_support.h"
#include "work_dir.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using Verdict = EditorPassword::Verdict;

// Counts the checks and passes them on to libsodium.
struct CountingVerifier {
    int calls = 0;
    // The returned function captures this, so the counter must outlive the EditorPassword that
    // holds it. The tests declare the counter first, which makes it the later one to be destroyed.
    EditorPassword::Verifier verifier()
    {
        return [this](const QByteArray& hash, const QByteArray& password) {
            ++calls;
            return EditorPassword::verify(hash, password);
        };
    }
};

// Replaces whatever the file held. A failed ASSERT returns from this helper alone, so the calling
// test carries on with its next line.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // Opening a QFile doesn't create missing parent folders, while mkpath also succeeds if they
    // already exist.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QString problemOf(const EditorPassword::Lookup& lookup)
{
    const auto* problem = std::get_if<EditorPassword::Problem>(&lookup);
    return problem ? problem->text : QString();
}

// Gives a null string when the lookup ended in a problem, so a comparison with the expected path
// fails instead of throwing as std::get would.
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
    // Hashing the same password again must give different text, which happens only if each call
    // draws its own salt.
    EXPECT_NE(EditorPassword::hash("3-141").value(), hash) << "no salt";

    // The cases with spaces show that nothing is trimmed, and "3-14" shows that a matching prefix
    // isn't enough.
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
    // The three characters take 2 + 2 + 4 bytes in UTF-8. Latin-1 has one byte for the second and
    // none for the other two, so the two encodings can't yield the same input.
    const QString typed = QStringLiteral("Ł\u00e9\U0001F600");
    const QByteArray hash = EditorPassword::hash(typed.toUtf8()).value();
    EXPECT_TRUE(EditorPassword::verify(hash, typed.toUtf8()));
    EXPECT_FALSE(EditorPassword::verify(hash, typed.toLatin1()));
}

TEST(EditorPassword, FirstFileHoldingTheKeyDecides)
{
    const QByteArray otherHash = EditorPassword::hash("other").value();
    const struct {
        const char* name;
        std::vector<int> holding; // indexes into Locations::all() of the files that hold the key
        std::vector<int> keyless; // files that exist without the key
        // Index of the file that gets the hash of "3-141"; the other holders get the hash of
        // "other".
        int deciding;
    } cases[] = {
        { "user before system and shipped", { 0, 1, 2 }, {}, 0 },
        { "system before shipped", { 1, 2 }, {}, 1 },
        { "shipped beside the program", { 2, 3 }, {}, 2 },
        { "shipped in share", { 3 }, {}, 3 },
        { "files without the key are passed over", { 3 }, { 0, 1, 2 }, 3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir dir;
        const EditorPassword::Locations locations = locationsUnder(dir.path());
        const QStringList files = locations.all();
        // The cases index up to 3, so a shorter list must stop the test here.
        ASSERT_EQ(files.size(), 4);
        // In the first case file 0 gets the known hash and files 1 and 2 the other one. Reading
        // file 1 first would swap both verdicts below, so a wrong search order can't go unnoticed.
        for (int i : c.holding)
            writeSetting(files[i], i == c.deciding ? knownHash() : otherHash);
        for (int i : c.keyless)
            writeFile(files[i], "[General]\nSomethingElse=1\n");

        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        EXPECT_EQ(fileOf(password.lookup()), files[c.deciding]);
        EXPECT_EQ(password.check(QStringLiteral("3-141")).verdict, Verdict::Right);
        EXPECT_EQ(password.check(QStringLiteral("other")).verdict, Verdict::Wrong);
        // One verification per check and none for the lookup. After a mismatch the search must not
        // go on to try the hash in a later file.
        EXPECT_EQ(counting.calls, 2);
    }
}

TEST(EditorPassword, EveryCheckVerifiesOnceWhateverIsTyped)
{
    WorkDir dir;
    const EditorPassword::Locations locations = locationsUnder(dir.path());
    writeSetting(locations.user, knownHash());
    CountingVerifier counting;
    const EditorPassword password(locations, counting.verifier());

    // Covers a null string, a blank and the right password, so empty input may not skip the
    // verifier.
    for (const QString& typed : { QString(), QStringLiteral(" "), QStringLiteral("3-141") }) {
        SCOPED_TRACE(typed.toStdString());
        const int before = counting.calls;
        password.check(typed);
        EXPECT_EQ(counting.calls, before + 1);
    }
}

TEST(EditorPassword, NoSettingAnywhereNamesEveryPlaceLookedIn)
{
    WorkDir dir;
    const EditorPassword::Locations locations = locationsUnder(dir.path());
    CountingVerifier counting;
    const EditorPassword password(locations, counting.verifier());

    const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
    EXPECT_EQ(check.verdict, Verdict::Unavailable);
    for (const QString& file : locations.all())
        EXPECT_TRUE(check.problem.contains(file)) << check.problem.toStdString();
    EXPECT_TRUE(check.problem.contains(QLatin1String("wordrop-set-password")));
    EXPECT_EQ(counting.calls, 0) << "there is nothing to verify against";
}

// A setting that is there but unusable stops the search: the shipped password must not open
// the editor of someone who set their own.
TEST(EditorPassword, UnusableSettingKeepsTheEditorShutAndSaysWhere)
{
    // QSettings splits an unquoted INI value at its commas, so the third case reads back as three
    // strings: "$argon2id$v=19$m=65536", "t=2" and "p=1$x$y".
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
        const EditorPassword::Locations locations = locationsUnder(dir.path());
        if (c.userFile.isNull())
            ASSERT_TRUE(QDir().mkpath(locations.user));
        else
            writeFile(locations.user, c.userFile);
        // This hash matches the password typed below, so falling through to the shipped file would
        // show up as Right with one verifier call.
        writeSetting(locations.shipped.front(), knownHash());

        CountingVerifier counting;
        const EditorPassword password(locations, counting.verifier());
        const EditorPassword::Check check = password.check(QStringLiteral("3-141"));
        EXPECT_EQ(check.verdict, Verdict::Unavailable);
        EXPECT_TRUE(check.problem.contains(locations.user)) << check.problem.toStdString();
        // In the clear-text case this is both the stored value and the typed one, and the message
        // may quote neither.
        EXPECT_FALSE(check.problem.contains(QLatin1String("3-141"))) << check.problem.toStdString();
        EXPECT_EQ(counting.calls, 0);
    }
}

TEST(EditorPassword, WritingKeepsOtherSettingsAndLeavesTheFileToItsOwner)
{
    WorkDir dir;
    const QString file = dir.filePath(QStringLiteral("config/wordrop/wordrop.conf"));
    writeFile(file, "[General]\nSomethingElse=kept\n");
    // Starts the file at 0644, so the 0600 expected below proves that writing narrowed the mode of
    // an existing file.
    ASSERT_TRUE(QFile::setPermissions(file,
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
            | QFileDevice::ReadOther));

    writeSetting(file, knownHash());

    EXPECT_EQ(modeOf(file), 0600);
    const QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("SomethingElse")).toString(), QStringLiteral("kept"));
    // Read as the hash it is, commas and all.
    EXPECT_EQ(settings.value(QStringLiteral("EditorPassword")).toString().toLatin1(), knownHash());
    EXPECT_FALSE(dir.read(QStringLiteral("config/wordrop/wordrop.conf")).contains("3-141"));
}

TEST(EditorPassword, NewFileIsMadeWithItsFolderForItsOwnerOnly)
{
    WorkDir dir;
    const QString file = dir.filePath(QStringLiteral("fresh/wordrop/wordrop.conf"));
    writeSetting(file, knownHash());
    EXPECT_EQ(modeOf(file), 0600);
    const EditorPassword password({ file, {}, {} }, &EditorPassword::verify);
    EXPECT_EQ(password.check(QStringLiteral("3-141")).verdict, Verdict::Right);
}

TEST(EditorPassword, ShippedDefaultIsFoundFromWhereTheProgramIsInstalled)
{
    // Pairs a program folder with the settings file expected for it: beside the program, or in
    // share, reached one level up from usr/bin and two up from usr/libexec/wordrop.
    const struct {
        const char* programDir;
        const char* settings;
    } cases[] = {
        { "build/src", "build/src/wordrop.conf" },
        { "usr/bin", "usr/share/wordrop/wordrop.conf" },
        { "usr/libexec/wordrop", "usr/share/wordrop/wordrop.conf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.programDir);
        WorkDir dir;
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QString::fromLatin1(c.programDir))));
        writeSetting(dir.filePath(QString::fromLatin1(c.settings)), knownHash());

        const EditorPassword password({ {}, {},
                                          EditorPassword::Locations::shippedFiles(
                                              dir.filePath(QString::fromLatin1(c.programDir))) },
            &EditorPassword::verify);
        EXPECT_EQ(fileOf(password.lookup()), dir.filePath(QString::fromLatin1(c.settings)));
    }
}

TEST(EditorPassword, ShippedPasswordIsThreeDashOneFourOne)
{
    // Each path is given as the sole location, so neither file can stand in for the other.
    for (const QString& file : { QStringLiteral(WORDROP_SHIPPED_SETTINGS),
             QStringLiteral(WORDROP_PROGRAM_DIR "/wordrop.conf") }) {
        SCOPED_TRACE(file.toStdString());
        const EditorPassword password({ {}, {}, { file } }, &EditorPassword::verify);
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
    // Looks for the password as UTF-16 too: 5 characters make 10 bytes, whose interleaved zero
    // bytes the plain search above would miss.
    EXPECT_FALSE(
        bytes.contains(QByteArray(reinterpret_cast<const char*>(clear.utf16()), clear.size() * 2)));
    // An empty file would pass both searches above, so the hash itself must be present.
    EXPECT_TRUE(bytes.contains("$argon2id$"));
}

} // namespace
