// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings.h"

#include "files/file_handle.h"
#include "files/file_steps.h"
#include "files/system_error.h"
#include "text/characters.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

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

struct Absent { };
using FileBytes = std::variant<QByteArray, Absent, Unreadable>;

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
        if (error == ENOTDIR)
            return Absent {};
        if (error == ELOOP)
            return Unreadable { QStringLiteral("it is a link that leads round in a loop") };
        return Unreadable { systemErrorText(error) };
    }

    struct stat info { };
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

// Whether a value read from a file, or about to be written to one, is one the key's row allows.
bool allowed(const SettingKey& key, const IniValue& value)
{
    switch (key.type) {
    case SettingType::Text:
        return value.plain && value.text.size() >= key.least && value.text.size() <= key.most;
    }
    return false;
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
    const QString shownFolder = characters::forDisplay(info.absolutePath());
    const QString shownTarget = characters::forDisplay(target);
    const FileHandle folder(::open(
        QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int openError = errno;
    if (!folder.isOpen())
        return QStringLiteral("A new settings file could not be made in \"%1\" (%2).")
            .arg(shownFolder, systemErrorText(openError));

    const QByteArray name = QFile::encodeName(info.fileName());
    const std::optional<ReplaceFailure> failure = replaceWhole(*SystemCalls::real(), folder.get(),
        name.constData(), "." + name + ".wordrop-XXXXXX", NewFileAccess::privateToOwner(), bytes);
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

        const IniValue value = generalValue(std::get<QByteArray>(read), key.name);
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

std::optional<QString> writeSetting(
    const QString& file, const SettingKey& key, const QByteArray& value)
{
    // The value is written between quotes, which take no quote or backslash of its own.
    if (!allowed(key, { true, true, value }) || value.contains('"') || value.contains('\\'))
        return QStringLiteral("\"%1\" was not written: what was to go in is not a value of the "
                              "setting %2.")
            .arg(characters::forDisplay(file), QLatin1String(key.name));

    // Where the file is a link (as dotfile managers make them), the file it leads to is the one
    // replaced, in its own folder, so that the link goes on leading to the new value.
    QString target = file;
    const QByteArray name = QFile::encodeName(file);
    struct stat info { };
    if (::lstat(name.constData(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            char* resolved = ::realpath(name.constData(), nullptr);
            const int error = errno;
            if (!resolved)
                return QStringLiteral("\"%1\" is a link that leads to no file (%2); nothing was "
                                      "changed.")
                    .arg(characters::forDisplay(file), systemErrorText(error));
            target = QFile::decodeName(resolved);
            std::free(resolved);
        }
    } else if (const int error = errno; error != ENOENT) {
        return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
            .arg(characters::forDisplay(file), systemErrorText(error));
    } else if (!makeFolders(QFileInfo(file).absolutePath())) {
        const int error = errno;
        return QStringLiteral("The folder \"%1\" could not be made (%2).")
            .arg(characters::forDisplay(QFileInfo(file).absolutePath()), systemErrorText(error));
    }

    // The other settings in the file stay; a file that cannot be read safely is left alone.
    const FileBytes read = readSettingsFile(target);
    if (const Unreadable* unreadable = std::get_if<Unreadable>(&read))
        return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
            .arg(characters::forDisplay(target), unreadable->reason);
    const QByteArray old
        = std::holds_alternative<QByteArray>(read) ? std::get<QByteArray>(read) : QByteArray();
    const QByteArray bytes = withGeneralValue(old, key.name, value);
    const IniValue check = generalValue(bytes, key.name);
    if (!check.plain || check.text != value)
        return QStringLiteral("\"%1\" would not read back the setting %2; nothing was changed.")
            .arg(characters::forDisplay(file), QLatin1String(key.name));
    return replaceFile(target, bytes);
}
