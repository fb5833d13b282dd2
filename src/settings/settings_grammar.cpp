// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_grammar.h"

#include "text/characters.h"

#include <QList>
#include <QStringDecoder>

using settingsGrammar::IniValue;
using settingsGrammar::Misread;
using settingsGrammar::Reading;

namespace {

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

} // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): a file's bytes and a key never look alike
Reading settingsGrammar::generalValue(QByteArrayView bytes, QByteArrayView key)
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

QByteArray settingsGrammar::withGeneralValue(
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): as for generalValue
    QByteArrayView bytes, QByteArrayView key, QByteArrayView value)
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

bool settingsGrammar::allowed(const SettingKey& key, const IniValue& value)
{
    switch (key.type) {
    case SettingType::Text:
        return value.plain && value.text.size() >= key.least && value.text.size() <= key.most;
    }
    return false;
}
