// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/editor_password.h"

#include "editor/secret_buffer.h"
#include "text/characters.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Problem = EditorPassword::Problem;

bool sodiumReady()
{
    // sodium_init is safe to call again, but once is all it needs.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString withConfName(const QString& dir)
{
    return QDir::cleanPath(dir + QLatin1Char('/') + QLatin1String(EditorPassword::FileName));
}

QString stillShut() { return QStringLiteral(" The word editor stays shut."); }

QString errorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The files looked in, one a line, each named so that no character of its path acts on the text.
QString shownList(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown << characters::forDisplay(file);
    return shown.join(QLatin1Char('\n'));
}

// Why a settings file that is there cannot be read.
struct Unreadable {
    QString reason;
};

QString cannotRead(const QString& path, const Unreadable& unreadable)
{
    return QStringLiteral("The editor password setting \"%1\" could not be read (%2).")
        .arg(characters::forDisplay(path), unreadable.reason);
}

class Descriptor {
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_fd; }
    // Closes now, so that a failing close can be told.
    bool close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Where the file cannot be opened because it is not there, a link on its way that leads to
// nothing says that it was meant to be there.
std::optional<QString> danglingLinkOnTheWay(const QByteArray& path)
{
    for (QByteArray on = path; !on.isEmpty() && on != "/";) {
        struct stat info { };
        if (::lstat(on.constData(), &info) == 0) {
            if (!S_ISLNK(info.st_mode) || ::stat(on.constData(), &info) == 0)
                return std::nullopt;
            char target[4096];
            const ssize_t size = ::readlink(on.constData(), target, sizeof target - 1);
            const QString to = size > 0 ? QFile::decodeName(QByteArray(target, size)) : QString();
            const QString link = on == path
                ? QStringLiteral("it")
                : QStringLiteral("\"%1\"").arg(characters::forDisplay(QFile::decodeName(on)));
            return QStringLiteral("%1 is a link to \"%2\", which does not exist")
                .arg(link, characters::forDisplay(to));
        }
        if (errno != ENOENT)
            return std::nullopt;
        const qsizetype slash = on.lastIndexOf('/');
        on.truncate(slash < 0 ? 0 : slash);
    }
    return std::nullopt;
}

struct Absent { };
using FileBytes = std::variant<QByteArray, Absent, Unreadable>;

// Opens the file once, links followed, and reads it through that descriptor only: a pipe, a
// device or a huge file in its place is refused before anything waits on it.
FileBytes readSettingsFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.get() < 0) {
        const int error = errno;
        if (error == ENOENT) {
            if (const std::optional<QString> link = danglingLinkOnTheWay(name))
                return Unreadable { *link };
            return Absent {};
        }
        if (error == ENOTDIR)
            return Absent {};
        if (error == ELOOP)
            return Unreadable { QStringLiteral("it is a link that leads round in a loop") };
        return Unreadable { errorText(error) };
    }

    struct stat info { };
    if (::fstat(file.get(), &info) != 0)
        return Unreadable { errorText(errno) };
    if (S_ISDIR(info.st_mode))
        return Unreadable { QStringLiteral("it is a folder, not a file") };
    if (!S_ISREG(info.st_mode))
        return Unreadable { QStringLiteral("it is not a regular file") };
    const QString tooLarge
        = QStringLiteral("it is larger than %1 KiB").arg(EditorPassword::MaxFileBytes / 1024);
    if (info.st_size > EditorPassword::MaxFileBytes)
        return Unreadable { tooLarge };

    // One byte more than allowed tells a file that grew after the fstat.
    QByteArray bytes(EditorPassword::MaxFileBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Unreadable { errorText(errno) };
        if (n == 0)
            break;
        got += n;
    }
    if (got > EditorPassword::MaxFileBytes)
        return Unreadable { tooLarge };
    bytes.truncate(got);
    return bytes;
}

// What an INI file of the program's form says of one key of its [General] group.
struct IniValue {
    bool found = false;
    // False when the value is not one plain text (a list split at its commas, an escape, a
    // quote left open): such a value cannot be a password hash.
    bool plain = false;
    QByteArray text;
};

bool isSectionLine(QByteArrayView line) { return line.startsWith('['); }

bool isGeneralSection(QByteArrayView line)
{
    return line.trimmed().compare("[General]", Qt::CaseInsensitive) == 0;
}

// The key of a "key=value" line, or nothing for a comment, a blank or a section line.
std::optional<QByteArrayView> keyOf(QByteArrayView line)
{
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(';') || line.startsWith('#') || isSectionLine(line))
        return std::nullopt;
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return line.first(equals).trimmed();
}

// Reads a value as the settings writer quotes it: quoted parts taken as they stand (with \" and
// \\), a semicolon outside quotes starting a comment.
IniValue parseValue(QByteArrayView raw)
{
    IniValue value { true, true, {} };
    bool quoted = false;
    QByteArray pending; // blanks outside quotes count only when more text follows them
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (quoted) {
            if (c == '"') {
                quoted = false;
            } else if (c == '\\') {
                const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
                if (next != '"' && next != '\\')
                    return { true, false, {} };
                value.text += next;
                ++i;
            } else {
                value.text += c;
            }
            continue;
        }
        if (c == ';')
            break;
        if (c == ',' || c == '\\' || (c == '@' && value.text.isEmpty() && pending.isEmpty()))
            return { true, false, {} };
        if (c == '"') {
            value.text += pending;
            pending.clear();
            quoted = true;
        } else if (c == ' ' || c == '\t') {
            pending += c;
        } else {
            value.text += pending;
            pending.clear();
            value.text += c;
        }
    }
    if (quoted)
        return { true, false, {} };
    return value;
}

QList<QByteArrayView> linesOf(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        const qsizetype length = end < 0 ? bytes.size() : end + 1;
        lines << bytes.first(length);
        bytes = bytes.sliced(length);
    }
    return lines;
}

// Keys before the first section belong to [General], as do those of every [General] section;
// of several lines with the key, the last counts.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a file's bytes and a key never look alike
IniValue generalValue(QByteArrayView bytes, QByteArrayView key)
{
    IniValue found;
    bool general = true;
    for (const QByteArrayView line : linesOf(bytes)) {
        const QByteArrayView trimmed = line.trimmed();
        if (isSectionLine(trimmed)) {
            general = isGeneralSection(trimmed);
            continue;
        }
        const std::optional<QByteArrayView> lineKey = keyOf(trimmed);
        if (general && lineKey && *lineKey == key)
            found = parseValue(trimmed.sliced(trimmed.indexOf('=') + 1).trimmed());
    }
    return found;
}

// The bytes with the key set to the quoted value: the first line of the key in [General] takes
// it, later ones go; without one, the line opens the first [General] section, or a new one at
// the top. Every other line stays as it was.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): as for generalValue
QByteArray withGeneralValue(QByteArrayView bytes, QByteArrayView key, QByteArrayView value)
{
    const QByteArray setting = key.toByteArray() + "=\"" + value.toByteArray() + "\"\n";
    QByteArray out;
    bool general = true;
    bool placed = false;
    for (const QByteArrayView line : linesOf(bytes)) {
        const QByteArrayView trimmed = line.trimmed();
        if (isSectionLine(trimmed)) {
            general = isGeneralSection(trimmed);
            out += line;
            if (general && !placed) {
                if (!line.endsWith('\n'))
                    out += '\n';
                out += setting;
                placed = true;
            }
            continue;
        }
        const std::optional<QByteArrayView> lineKey = keyOf(trimmed);
        if (general && lineKey && *lineKey == key) {
            if (!placed)
                out += setting;
            placed = true;
            continue;
        }
        out += line;
    }
    if (!placed)
        out.prepend("[General]\n" + setting);
    return out;
}

// The m= and t= of a hash's "$m=65536,t=2,p=1" part; nothing when the hash has no such part.
struct Cost {
    quint64 memoryKiB = 0;
    quint64 passes = 0;
};

std::optional<quint64> numberAfter(QByteArrayView part, QByteArrayView name)
{
    if (!part.startsWith(name))
        return std::nullopt;
    const QByteArrayView digits = part.sliced(name.size());
    if (digits.isEmpty()
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // More digits than a number holds is over any limit all the same.
    if (digits.size() > 18)
        return std::numeric_limits<quint64>::max();
    return digits.toByteArray().toULongLong();
}

std::optional<Cost> costOf(const QByteArray& hash)
{
    // "$argon2id$v=19$m=65536,t=2,p=1$salt$hash", where libsodium also takes the form without v=.
    const QList<QByteArray> fields = hash.split('$');
    if (fields.size() < 5)
        return std::nullopt;
    const QByteArray& costs = fields[2].startsWith("v=") ? fields[3] : fields[2];
    const QList<QByteArray> parts = costs.split(',');
    if (parts.size() != 3)
        return std::nullopt;
    const std::optional<quint64> memory = numberAfter(parts[0], "m=");
    const std::optional<quint64> passes = numberAfter(parts[1], "t=");
    if (!memory || !passes)
        return std::nullopt;
    return Cost { *memory, *passes };
}

// Puts the UTF-8 form of the text into the buffer, byte for byte what QString::toUtf8 makes
// (an unpaired surrogate becomes '?'), with no copy on the way. False when it does not fit.
bool appendUtf8(SecretBuffer& out, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text[i].unicode();
        if (QChar::isHighSurrogate(code) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(code)) {
            code = U'?';
        }
        bool fits = true;
        if (code < 0x80) {
            fits = out.append(char(code));
        } else if (code < 0x800) {
            fits = out.append(char(0xC0 | (code >> 6))) && out.append(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            fits = out.append(char(0xE0 | (code >> 12)))
                && out.append(char(0x80 | ((code >> 6) & 0x3F)))
                && out.append(char(0x80 | (code & 0x3F)));
        } else {
            fits = out.append(char(0xF0 | (code >> 18)))
                && out.append(char(0x80 | ((code >> 12) & 0x3F)))
                && out.append(char(0x80 | ((code >> 6) & 0x3F)))
                && out.append(char(0x80 | (code & 0x3F)));
        }
        if (!fits)
            return false;
    }
    return true;
}

// Makes the missing folders of the path, each readable by its owner only, as the XDG rules ask
// of a settings folder that is not there yet.
bool makeFolders(const QString& folder)
{
    const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.first(slash);
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (slash < 0)
            break;
    }
    struct stat info { };
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Writes the bytes as a new file beside the old one, then renames it into place: nothing is ever
// written into an existing file, whatever its mode, and a failure leaves the old one whole.
std::optional<QString> replaceFile(const QString& target, const QByteArray& bytes)
{
    const QFileInfo info(target);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    QByteArray temporary = folder + "/." + QFile::encodeName(info.fileName()) + ".wordrop-XXXXXX";
    // mkostemp makes the file with O_CREAT | O_EXCL and mode 0600.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return QStringLiteral("A new settings file could not be made in \"%1\" (%2).")
            .arg(characters::forDisplay(info.absolutePath()), errorText(errno));
    Descriptor file(fd);
    auto failed = [&](const QString& what) {
        const QString reason = errorText(errno);
        ::unlink(temporary.constData());
        return QStringLiteral("\"%1\" could not be %2 (%3).")
            .arg(characters::forDisplay(target), what, reason);
    };

    if (::fchmod(file.get(), 0600) != 0)
        return failed(QStringLiteral("made private to its owner"));
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n
            = ::write(file.get(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return failed(QStringLiteral("written"));
        done += n;
    }
    if (::fsync(file.get()) != 0 || !file.close())
        return failed(QStringLiteral("written"));
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0)
        return failed(QStringLiteral("replaced"));

    // The new name is kept over a loss of power only once the folder is on the disk too.
    const Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
    return std::nullopt;
}

} // namespace

EditorPassword::Locations EditorPassword::Locations::standard()
{
    return { userFile(), QStringLiteral("/etc/xdg/wordrop/wordrop.conf"),
        shippedFiles(QCoreApplication::applicationDirPath()) };
}

QString EditorPassword::Locations::userFile()
{
    return userFile(qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME"));
}

QString EditorPassword::Locations::userFile(const QByteArray& xdgConfigHome, const QByteArray& home)
{
    // A relative XDG_CONFIG_HOME is to be ignored; a relative or empty HOME would put the
    // settings wherever the program happens to run, so it names no folder either.
    QString config;
    if (xdgConfigHome.startsWith('/'))
        config = QFile::decodeName(xdgConfigHome);
    else if (home.startsWith('/'))
        config = QFile::decodeName(home) + QStringLiteral("/.config");
    else
        return {};
    return withConfName(config + QStringLiteral("/wordrop"));
}

QStringList EditorPassword::Locations::shippedFiles(const QString& executableDir)
{
    if (executableDir.isEmpty())
        return {};
    return { withConfName(executableDir),
        withConfName(executableDir + QStringLiteral("/../share/games/wordrop")),
        withConfName(executableDir + QStringLiteral("/../../share/games/wordrop")) };
}

QStringList EditorPassword::Locations::all() const
{
    QStringList files;
    for (const QString& file : QStringList { user, system } + shipped) {
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

EditorPassword::EditorPassword()
    : EditorPassword(Locations::standard(), &EditorPassword::verify)
{
}

EditorPassword::EditorPassword(Locations locations, Verifier verifier)
    : m_locations(std::move(locations))
    , m_verifier(std::move(verifier))
{
}

EditorPassword::Lookup EditorPassword::lookup() const
{
    if (m_locations.user.isEmpty())
        return Problem { QStringLiteral("There is no settings folder to look for your editor "
                                        "password in: neither HOME nor an absolute "
                                        "XDG_CONFIG_HOME is set.")
            + stillShut() };

    const QStringList files = m_locations.all();
    for (const QString& path : files) {
        // A file that is there but cannot be read stops the search: going on to the next file
        // could open the editor with an older password than the one the owner set.
        const FileBytes read = readSettingsFile(path);
        if (std::holds_alternative<Absent>(read))
            continue;
        if (const Unreadable* unreadable = std::get_if<Unreadable>(&read))
            return Problem { cannotRead(path, *unreadable) + stillShut() };

        const IniValue value = generalValue(std::get<QByteArray>(read), Key);
        if (!value.found)
            continue;
        const std::optional<Cost> cost
            = value.plain && looksLikeHash(value.text) ? costOf(value.text) : std::nullopt;
        if (!cost)
            return Problem { QStringLiteral("The editor password in \"%1\" is not a password hash; "
                                            "wordrop-set-password sets it anew.")
                                 .arg(characters::forDisplay(path))
                + stillShut() };
        // Refused before it is verified: the check would take as long as the hash asks.
        if (cost->memoryKiB > MaxMemoryKiB || cost->passes > MaxPasses)
            return Problem { QStringLiteral("The editor password hash in \"%1\" asks for more "
                                            "work than Wordrop gives a check (at most %2 MiB of "
                                            "memory and %3 passes); wordrop-set-password sets it "
                                            "anew.")
                                 .arg(characters::forDisplay(path))
                                 .arg(MaxMemoryKiB / 1024)
                                 .arg(MaxPasses)
                + stillShut() };
        return Stored { value.text, path };
    }

    return Problem { QStringLiteral("No editor password is set, so the word editor stays shut. "
                                    "The setting %1 was looked for in:\n%2\n"
                                    "wordrop-set-password sets one.")
                         .arg(QLatin1String(Key), shownList(files)) };
}

EditorPassword::Check EditorPassword::check(const QString& typed) const
{
    const Lookup found = lookup();
    if (const Problem* problem = std::get_if<Problem>(&found))
        return { Verdict::Unavailable, problem->text };

    SecretBuffer password(MaxPasswordBytes);
    if (!password.isValid())
        return { Verdict::Unavailable,
            QStringLiteral("There is no memory to check the password in.") + stillShut() };
    // No password that can be set is longer than the buffer, so such a text is simply wrong.
    if (!appendUtf8(password, typed))
        return { Verdict::Wrong, {} };
    const bool right = m_verifier(std::get<Stored>(found).hash, password.view());
    return { right ? Verdict::Right : Verdict::Wrong, {} };
}

std::optional<QByteArray> EditorPassword::hash(QByteArrayView password)
{
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.isEmpty() ? "" : password.data(),
            static_cast<unsigned long long>(password.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return std::nullopt;
    return QByteArray(out);
}

bool EditorPassword::verify(const QByteArray& hash, QByteArrayView password)
{
    if (!sodiumReady())
        return false;
    // constData() is NUL-terminated, as the hash must be.
    return crypto_pwhash_str_verify(hash.constData(), password.isEmpty() ? "" : password.data(),
               static_cast<unsigned long long>(password.size()))
        == 0;
}

bool EditorPassword::looksLikeHash(const QByteArray& value)
{
    // The two forms crypto_pwhash_str_verify knows; anything else could never match, and a
    // password written in the clear must not pass for a wrong one without a word.
    return value.size() < crypto_pwhash_STRBYTES
        && (value.startsWith("$argon2id$") || value.startsWith("$argon2i$"));
}

std::optional<QString> EditorPassword::write(const QString& file, const QByteArray& hash)
{
    if (!looksLikeHash(hash) || hash.contains('"') || hash.contains('\\'))
        return QStringLiteral("\"%1\" was not written: what was to go in is not a password hash.")
            .arg(characters::forDisplay(file));

    // Where the file is a link (as dotfile managers make them), the file it leads to is the one
    // replaced, in its own folder, so that the link goes on leading to the new password.
    QString target = file;
    const QByteArray name = QFile::encodeName(file);
    struct stat info { };
    if (::lstat(name.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            char* resolved = ::realpath(name.constData(), nullptr);
            if (!resolved)
                return QStringLiteral("\"%1\" is a link that leads to no file (%2); nothing was "
                                      "changed.")
                    .arg(characters::forDisplay(file), errorText(errno));
            target = QFile::decodeName(resolved);
            std::free(resolved);
        }
    } else if (errno != ENOENT) {
        return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
            .arg(characters::forDisplay(file), errorText(errno));
    } else if (!makeFolders(QFileInfo(file).absolutePath())) {
        return QStringLiteral("The folder \"%1\" could not be made (%2).")
            .arg(characters::forDisplay(QFileInfo(file).absolutePath()), errorText(errno));
    }

    // The other settings in the file stay; a file that cannot be read safely is left alone.
    const FileBytes read = readSettingsFile(target);
    if (const Unreadable* unreadable = std::get_if<Unreadable>(&read))
        return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
            .arg(characters::forDisplay(target), unreadable->reason);
    const QByteArray old
        = std::holds_alternative<QByteArray>(read) ? std::get<QByteArray>(read) : QByteArray();
    const QByteArray bytes = withGeneralValue(old, Key, hash);
    const IniValue check = generalValue(bytes, Key);
    if (!check.plain || check.text != hash)
        return QStringLiteral("\"%1\" would not read back the password; nothing was changed.")
            .arg(characters::forDisplay(file));
    return replaceFile(target, bytes);
}
