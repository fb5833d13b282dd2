// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "files/file_handle.h"
#include "files/file_steps.h"
#include "files/system_error.h"
#include "settings/settings_place.h"
#include "text/characters.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Why a settings file that is there cannot be read.
struct Unreadable {
    QString reason;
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

// Where the file cannot be opened because something on its way is not a folder, names it.
QString notAFolderOnTheWay(const QByteArray& path)
{
    for (QByteArray on = path; !on.isEmpty() && on != "/";) {
        const qsizetype slash = on.lastIndexOf('/');
        on.truncate(slash < 0 ? 0 : slash);
        struct stat info { };
        if (::stat(on.constData(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            const QString shown = characters::forDisplay(QFile::decodeName(on));
            return S_ISREG(info.st_mode)
                ? QStringLiteral("\"%1\" is a file, not a folder").arg(shown)
                : QStringLiteral("\"%1\" is not a folder").arg(shown);
        }
    }
    return systemErrorText(ENOTDIR);
}

struct Absent { };
using FileBytes = std::variant<QByteArray, Absent, Unreadable>;

FileBytes readOpenSettingsFile(const FileHandle& file, struct stat& info);

// Opens the file once, links followed, and reads it through that descriptor only: a pipe, a
// device or a huge file in its place is refused before anything waits on it.
FileBytes readSettingsFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const FileHandle file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.isOpen()) {
        const int error = errno;
        if (error == ENOENT) {
            if (const std::optional<QString> link = danglingLinkOnTheWay(name))
                return Unreadable { *link };
            return Absent {};
        }
        // Not "no settings": the user's file cannot be there, so a later file must not decide.
        if (error == ENOTDIR)
            return Unreadable { notAFolderOnTheWay(name) };
        if (error == ELOOP)
            return Unreadable { QStringLiteral("it is a link that leads round in a loop") };
        return Unreadable { systemErrorText(error) };
    }

    struct stat info { };
    return readOpenSettingsFile(file, info);
}

// Reads a settings file through the handle it was opened with; info is what fstat says of it.
FileBytes readOpenSettingsFile(const FileHandle& file, struct stat& info)
{
    if (::fstat(file.get(), &info) != 0)
        return Unreadable { systemErrorText(errno) };
    if (S_ISDIR(info.st_mode))
        return Unreadable { QStringLiteral("it is a folder, not a file") };
    if (!S_ISREG(info.st_mode))
        return Unreadable { QStringLiteral("it is not a regular file") };
    const QString tooLarge
        = QStringLiteral("it is larger than %1 KiB").arg(MaxSettingsFileBytes / 1024);
    if (info.st_size > MaxSettingsFileBytes)
        return Unreadable { tooLarge };

    // One byte more than allowed tells a file that grew after the fstat.
    QByteArray bytes(MaxSettingsFileBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.get(), bytes.data() + got, size_t(bytes.size() - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return Unreadable { systemErrorText(errno) };
        if (n == 0)
            break;
        got += n;
    }
    if (got > MaxSettingsFileBytes)
        return Unreadable { tooLarge };
    bytes.truncate(got);
    return bytes;
}

// What an INI file of the program's form says of one key of its [General] group.
struct IniValue {
    bool found = false;
    // False when the value is not one plain text (a list split at its commas, an escape, a
    // quote left open): such a value is no text setting.
    bool plain = false;
    QByteArray text;
};

// A line that names the key but is not read as it: the setting the user meant would be passed
// over, so it must not be.
struct Misread {
    int line;
    QString reason;
};

// The file's grammar (docs/reliability.md has it in words): a byte-order mark only before the
// first line; lines end at LF, CR LF or CR; blanks around a line do not count; a line is blank,
// a comment (";" or "#" first), a section line ("[name]", a comment after it allowed), or
// "key=value" with the key compared exactly as written.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

struct Line {
    QByteArrayView text; // without its end
    QByteArrayView end; // "\n", "\r\n", "\r", or empty for a last line without one
};

QList<Line> linesOf(QByteArrayView bytes)
{
    QList<Line> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\n' && bytes[i] != '\r')
            continue;
        const qsizetype endLength
            = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? 2 : 1;
        lines << Line { bytes.sliced(start, i - start), bytes.sliced(i, endLength) };
        i += endLength - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        lines << Line { bytes.sliced(start), {} };
    return lines;
}

// Which section the lines that follow a section line are in. A section line that is not of the
// grammar (no "]", or text after it that is no comment) opens a section that cannot be told.
enum class Section { General, Other, Unknown };

// The section a line opens, or nothing when it is no section line.
std::optional<Section> sectionOf(QByteArrayView trimmed)
{
    if (!trimmed.startsWith('['))
        return std::nullopt;
    const qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        return Section::Unknown;
    const QByteArrayView after = trimmed.sliced(close + 1).trimmed();
    if (!after.isEmpty() && !after.startsWith(';') && !after.startsWith('#'))
        return Section::Unknown;
    return trimmed.sliced(1, close - 1).trimmed().compare("General", Qt::CaseInsensitive) == 0
        ? Section::General
        : Section::Other;
}

bool isComment(QByteArrayView trimmed)
{
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

// The key of a "key=value" line, blanks around it left out; nothing for a line without "=".
std::optional<QByteArrayView> keyOf(QByteArrayView trimmed)
{
    const qsizetype equals = trimmed.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return trimmed.first(equals).trimmed();
}

// The letters and digits of a text, in lower case: what is left of a key as someone reads it.
QByteArray lettersAndDigits(QByteArrayView text)
{
    QByteArray kept;
    for (const char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            kept += c;
        else if (c >= 'A' && c <= 'Z')
            kept += char(c - 'A' + 'a');
    }
    return kept;
}

bool isLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether a line that is not the key's own still names it, as someone reading the file would
// take it: its key (or, for a line without "=", its start) spells the key's name once case and
// everything but letters and digits are left out ("editorpassword", "Editor Password", a
// byte-order mark before it), and what follows the name does not make it a longer key
// ("EditorPassword2", "EditorPassword_old", "EditorPassword.bak").
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a line and a key never look alike
bool namesKey(QByteArrayView trimmed, QByteArrayView key)
{
    const QByteArray name = lettersAndDigits(key);
    const QByteArrayView part = keyOf(trimmed).value_or(trimmed);
    qsizetype matched = 0;
    qsizetype i = 0;
    for (; i < part.size() && matched < name.size(); ++i) {
        if (!isLetterOrDigit(part[i]))
            continue;
        if (lettersAndDigits(part.sliced(i, 1)) != name.sliced(matched, 1))
            return false;
        ++matched;
    }
    if (matched < name.size())
        return false;
    const QByteArrayView rest = part.sliced(i);
    if (lettersAndDigits(rest).isEmpty())
        return true;
    const char next = rest.front();
    return !isLetterOrDigit(next) && next != '_' && next != '-' && next != '.';
}

// What one line is to the key, in the section it is in.
enum class Role { Nothing, Setting, Naming };

struct LineRole {
    Role role = Role::Nothing;
    QString reason; // for Naming, worded for the player
};

// A key as written in a file, for a message: control characters shown, and no screenful.
QString shownKey(QByteArrayView key)
{
    // A mark before the key is what is wrong with it, so it is decoded, not skipped.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    QString shown = characters::forDisplay(utf8(key));
    if (shown.size() > 40)
        shown = shown.first(40) + QStringLiteral("…");
    return shown;
}

// Walks a file's lines, keeping track of the section each is in.
class LineWalk {
public:
    explicit LineWalk(QByteArrayView key)
        : m_key(key)
    {
    }

    // Takes the next line's text (without its end); a section line only moves the section.
    LineRole next(QByteArrayView text)
    {
        ++m_number;
        const QByteArrayView trimmed = text.trimmed();
        if (const std::optional<Section> section = sectionOf(trimmed)) {
            m_section = *section;
            if (m_section == Section::Unknown)
                m_unknownFrom = m_number;
            return {};
        }
        if (trimmed.isEmpty() || isComment(trimmed) || m_section == Section::Other)
            return {};
        const std::optional<QByteArrayView> lineKey = keyOf(trimmed);
        if (lineKey && *lineKey == m_key) {
            if (m_section == Section::General)
                return { Role::Setting, {} };
            return { Role::Naming,
                QStringLiteral("it is under line %1, which is not a section line Wordrop can read")
                    .arg(m_unknownFrom) };
        }
        if (!namesKey(trimmed, m_key))
            return {};
        // A key that spells nothing but the name is shown; anything more could be a password
        // written in the clear, which a message must not show.
        if (lineKey && lettersAndDigits(*lineKey) == lettersAndDigits(m_key))
            return { Role::Naming,
                QStringLiteral("its key is written \"%1\"").arg(shownKey(*lineKey)) };
        return { Role::Naming, QStringLiteral("the key is not followed by \"=\"") };
    }

    int number() const { return m_number; }
    bool inUnknown() const { return m_section == Section::Unknown; }

private:
    QByteArrayView m_key;
    // Lines before the first section line are in [General].
    Section m_section = Section::General;
    int m_number = 0;
    int m_unknownFrom = 0;
};

QByteArrayView withoutByteOrderMark(QByteArrayView bytes)
{
    return bytes.startsWith(ByteOrderMark) ? bytes.sliced(ByteOrderMark.size()) : bytes;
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

// What a file says of the key: the first line that names it without being read as it, else
// the value of its [General] lines, of which the last counts.
struct Reading {
    IniValue value;
    std::optional<Misread> misread;
};

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a file's bytes and a key never look alike
Reading generalValue(QByteArrayView bytes, QByteArrayView key)
{
    Reading reading;
    LineWalk walk(key);
    for (const Line& line : linesOf(withoutByteOrderMark(bytes))) {
        const LineRole role = walk.next(line.text);
        if (role.role == Role::Naming) {
            reading.misread = Misread { walk.number(), role.reason };
            return reading;
        }
        if (role.role == Role::Setting) {
            const QByteArrayView trimmed = line.text.trimmed();
            reading.value = parseValue(trimmed.sliced(trimmed.indexOf('=') + 1).trimmed());
        }
    }
    return reading;
}

// The bytes with the key set to the quoted value: the first line of [General] that is the key or
// names it takes it, the others go (so a file the reader would stop at is mended); without one,
// the line opens the first [General] section, or a new one at the top. Every other line stays
// as it was, and a new line ends as the file's first line does.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): as for generalValue
QByteArray withGeneralValue(QByteArrayView bytes, QByteArrayView key, QByteArrayView value)
{
    const QByteArrayView mark = bytes.startsWith(ByteOrderMark) ? ByteOrderMark : QByteArrayView();
    const QList<Line> lines = linesOf(bytes.sliced(mark.size()));
    QByteArrayView newline = "\n";
    if (!lines.isEmpty() && !lines.front().end.isEmpty())
        newline = lines.front().end;
    const QByteArray setting
        = key.toByteArray() + "=\"" + value.toByteArray() + "\"" + newline.toByteArray();

    QByteArray out = mark.toByteArray();
    // Where a line goes or one comes in, a line ended by a CR alone could come to stand before an
    // empty line ended by LF, and the two ends would read as one CR LF: the empty line then
    // keeps its own end as CR LF instead.
    auto put = [&out](QByteArrayView piece) {
        if (out.endsWith('\r') && piece.startsWith('\n'))
            out += '\r';
        out += piece;
    };
    LineWalk walk(key);
    bool placed = false;
    for (const Line& line : lines) {
        const LineRole role = walk.next(line.text);
        const std::optional<Section> section = sectionOf(line.text.trimmed());
        if (role.role != Role::Nothing) {
            // A line naming the key under a section that cannot be told goes, but the setting
            // is only put where it is read.
            if (!placed && !(role.role == Role::Naming && walk.inUnknown())) {
                put(setting);
                placed = true;
            }
            continue;
        }
        put(line.text.toByteArray() + line.end.toByteArray());
        if (section == Section::General && !placed) {
            if (line.end.isEmpty())
                put(newline);
            put(setting);
            placed = true;
        }
    }
    if (!placed)
        out.insert(mark.size(), "[General]" + newline.toByteArray() + setting);
    return out;
}

// Whether a value read from a file, or about to be written to one, is one the key's row allows.
bool allowed(const SettingKey& key, const IniValue& value)
{
    switch (key.type) {
    case SettingType::Text:
        return value.plain && value.text.size() >= key.least && value.text.size() <= key.most;
    }
    return false;
}

// Writes the bytes as a new file beside the old one, then renames it into place: nothing is ever
// written into an existing file, whatever its mode, and a failure leaves the old one whole.
std::optional<QString> replaceFile(
    const SettingsPlace& place, const NewFileAccess& access, const QByteArray& bytes)
{
    const QString shownTarget = characters::forDisplay(place.shownFile);
    const QString shownFolder = characters::forDisplay(QFileInfo(place.shownFile).path());
    const std::optional<ReplaceFailure> failure
        = replaceWhole(*SystemCalls::real(), place.folder.get(), place.name.constData(),
            "." + place.name + ".wordrop-XXXXXX", access, bytes);
    if (!failure)
        return std::nullopt;
    const QString reason = systemErrorText(failure->error);
    switch (failure->step) {
    case ReplaceStep::Create:
        return QStringLiteral("A new settings file could not be made in \"%1\" (%2).")
            .arg(shownFolder, reason);
    case ReplaceStep::Access:
        return QStringLiteral("\"%1\" could not be made private to its owner (%2).")
            .arg(shownTarget, reason);
    case ReplaceStep::Write:
    case ReplaceStep::Sync:
        return QStringLiteral("\"%1\" could not be written (%2).").arg(shownTarget, reason);
    case ReplaceStep::Rename:
        return QStringLiteral("\"%1\" could not be replaced (%2).").arg(shownTarget, reason);
    case ReplaceStep::FolderSync:
        // The new file is in place and read from now on; only a power cut before the folder
        // reaches the disk could bring the old one back.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

SettingLookup lookUpSetting(const SettingsFiles& files, const SettingKey& key)
{
    using Kind = SettingProblem::Kind;
    if (files.user.isEmpty())
        return SettingProblem { Kind::NoUserFolder, {}, {}, {} };

    const QStringList paths = files.all();
    for (const QString& path : paths) {
        const FileBytes read = readSettingsFile(path);
        if (std::holds_alternative<Absent>(read))
            continue;
        if (const Unreadable* unreadable = std::get_if<Unreadable>(&read))
            return SettingProblem { Kind::Unreadable, path, unreadable->reason, {} };

        const Reading reading = generalValue(std::get<QByteArray>(read), key.name);
        if (reading.misread)
            return SettingProblem { Kind::Misread, path, reading.misread->reason, {},
                reading.misread->line };
        const IniValue& value = reading.value;
        if (!value.found)
            continue;
        if (!allowed(key, value))
            return SettingProblem { Kind::BadValue, path, {}, {} };
        return FoundSetting { value.text, path };
    }
    if (key.defaultValue)
        return FoundSetting { key.defaultValue, {} };
    return SettingProblem { Kind::NotSet, {}, {}, paths };
}

std::optional<QString> writeSetting(const QString& file, const SettingKey& key,
    const QByteArray& value, const QString& ownersFolder)
{
    // The value is written between quotes, which take no quote or backslash of its own.
    if (!allowed(key, { true, true, value }) || value.contains('"') || value.contains('\\'))
        return QStringLiteral("\"%1\" was not written: what was to go in is not a value of the "
                              "setting %2.")
            .arg(characters::forDisplay(file), QLatin1String(key.name));

    std::variant<SettingsPlace, QString> opened = openSettingsPlace(file, ownersFolder);
    if (const QString* problem = std::get_if<QString>(&opened))
        return *problem;
    const SettingsPlace& place = std::get<SettingsPlace>(opened);
    const QString shownTarget = characters::forDisplay(place.shownFile);

    // The other settings in the file stay; a file that cannot be read safely is left alone.
    QByteArray old;
    std::optional<struct stat> oldInfo;
    const FileHandle oldFile(::openat(place.folder.get(), place.name.constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (oldFile.isOpen()) {
        struct stat info { };
        const FileBytes read = readOpenSettingsFile(oldFile, info);
        if (const Unreadable* unreadable = std::get_if<Unreadable>(&read))
            return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
                .arg(shownTarget, unreadable->reason);
        if (info.st_uid != place.owner)
            return QStringLiteral("\"%1\" belongs to %2, not to %3, whose settings these are; "
                                  "nothing was changed.")
                .arg(shownTarget, shownUser(info.st_uid), shownUser(place.owner));
        old = std::get<QByteArray>(read);
        oldInfo = info;
    } else if (const int error = errno; error != ENOENT) {
        // ELOOP: a link put in the file's place since the walk passed it.
        return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
            .arg(shownTarget, systemErrorText(error));
    }

    const QByteArray bytes = withGeneralValue(old, key.name, value);
    const Reading check = generalValue(bytes, key.name);
    if (check.misread || !check.value.plain || check.value.text != value)
        return QStringLiteral("\"%1\" would not read back the setting %2; nothing was changed.")
            .arg(characters::forDisplay(file), QLatin1String(key.name));

    // A file written for someone else (root setting a user's password) is theirs, as the old
    // one was; a user's own is theirs anyway.
    NewFileAccess access = NewFileAccess::privateToOwner();
    if (::geteuid() != place.owner)
        access.owner = oldInfo ? std::pair { oldInfo->st_uid, oldInfo->st_gid }
                               : std::pair { place.owner, place.folderGroup };
    return replaceFile(place, access, bytes);
}
