// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The settings reader over any bytes as the user's own settings file, with a good value of the
// editor password in the shipped file behind it. A user's file holding a key line of the
// password in [General], in any case, never lets the search go on to the shipped file; a value
// is only ever taken from a line that holds the key exactly; reading never changes the file;
// and writing the password into the file mends it, so that it reads back as the new value,
// keeping every line that has nothing of the key.

#include "fuzz_support.h"

#include "settings/settings.h"

#include <QDir>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

const QByteArray ShippedValue = "shipped-value";
const QByteArray NewValue = "new-value";

// What the grammar says of the file's key lines in [General], worked out on the bytes
// themselves and apart from the reader: a byte-order mark only before the first line; lines
// end at LF, CR LF or CR; blanks are space, tab, vertical tab and form feed; a line whose first
// non-blank is ";" or "#" is a comment; a line whose first non-blank is "[" is a section line,
// and only "[General]" (any case, blanks inside the brackets, then at most a comment) opens
// [General]; lines before any section line are in it.
struct KeyLines {
    bool anyCase = false; // a line whose key is EditorPassword in any case
    bool exact = false; // a line whose key is EditorPassword as written
};

bool blank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view text)
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool sameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

bool opensGeneral(std::string_view line)
{
    const std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return false;
    const std::string_view after = trim(line.substr(close + 1));
    if (!after.empty() && after.front() != ';' && after.front() != '#')
        return false;
    return sameIgnoringCase(trim(line.substr(1, close - 1)), "General");
}

KeyLines keyLinesOf(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    KeyLines found;
    bool general = true;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view line = trim(bytes.substr(0, end));
        if (end == std::string_view::npos)
            bytes = {};
        else
            bytes.remove_prefix(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1));

        if (!line.empty() && line.front() == '[') {
            general = opensGeneral(line);
            continue;
        }
        if (!general || line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = trim(line.substr(0, equals));
        found.anyCase = found.anyCase || sameIgnoringCase(key, "EditorPassword");
        found.exact = found.exact || key == "EditorPassword";
    }
    return found;
}

// The texts of the file's lines, without their ends or the byte-order mark, that do not spell
// the key's name once case and all but letters and digits are left out: the lines the writer
// must keep, whatever section they are in.
std::vector<std::string> linesWithoutTheName(std::string_view bytes)
{
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    std::vector<std::string> kept;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find_first_of("\r\n");
        const std::string_view line = bytes.substr(0, end);
        if (end == std::string_view::npos)
            bytes = {};
        else
            bytes.remove_prefix(end + (bytes.substr(end, 2) == "\r\n" ? 2 : 1));
        std::string letters;
        for (const char c : line) {
            if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
                letters += c;
            else if (c >= 'A' && c <= 'Z')
                letters += char(c - 'A' + 'a');
        }
        if (letters.find("editorpassword") == std::string::npos)
            kept.emplace_back(line);
    }
    return kept;
}

QString describe(const SettingLookup& found)
{
    if (const auto* setting = std::get_if<FoundSetting>(&found))
        return QStringLiteral("found \"%1\" in %2")
            .arg(QString::fromLatin1(setting->value.toHex()), setting->file);
    const auto& problem = std::get<SettingProblem>(found);
    return QStringLiteral("problem %1 in %2 at line %3: %4")
        .arg(int(problem.kind))
        .arg(problem.file)
        .arg(problem.line)
        .arg(problem.reason);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::enterWorkDir();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::writeFile("user.conf", bytes);
    fuzz::writeFile("shipped.conf", "[General]\nEditorPassword=\"" + ShippedValue + "\"\n");
    const QString folder = QDir::currentPath();
    const SettingsFiles files { folder + QStringLiteral("/user.conf"),
        folder + QStringLiteral("/no-system.conf"), { folder + QStringLiteral("/shipped.conf") } };
    // Larger files are refused whole, before any line is read.
    if (bytes.size() > MaxSettingsFileBytes)
        return 0;

    const KeyLines lines = keyLinesOf(std::string_view(bytes.constData(), size_t(bytes.size())));
    const SettingLookup found = lookUpSetting(files, settingKeys::EditorPassword);
    const auto* setting = std::get_if<FoundSetting>(&found);
    const auto* problem = std::get_if<SettingProblem>(&found);
    const QString seen = describe(found) + QStringLiteral(" for ") + fuzz::hex(bytes);

    // The property the reader is there for: the user's own key line, however it is spelled,
    // is never passed over for the shipped file.
    if (lines.anyCase)
        FUZZ_CHECK(
            (setting && setting->file == files.user) || (problem && problem->file == files.user),
            seen);
    // Nothing is read from the user's file that is not written there under the key.
    if (setting && setting->file == files.user)
        FUZZ_CHECK(lines.exact, seen);
    // The shipped file only ever answers with its own value.
    if (setting && setting->file != files.user)
        FUZZ_CHECK(setting->file == files.shipped.front() && setting->value == ShippedValue, seen);
    FUZZ_CHECK(!problem || problem->kind != SettingProblem::Kind::NotSet, seen);
    FUZZ_CHECK(
        !problem || problem->kind != SettingProblem::Kind::Misread || problem->line > 0, seen);
    FUZZ_CHECK(fuzz::readFile("user.conf") == bytes, QStringLiteral("reading changed the file"));

    // Writing the password mends whatever the reader stopped at. One line more must still fit.
    if (bytes.size() + 64 > MaxSettingsFileBytes)
        return 0;
    const std::optional<QString> error
        = writeSetting(files.user, settingKeys::EditorPassword, NewValue);
    FUZZ_CHECK(!error, *error + QStringLiteral(" for ") + fuzz::hex(bytes));
    const QByteArray written = fuzz::readFile("user.conf");
    const SettingLookup again = lookUpSetting(files, settingKeys::EditorPassword);
    const auto* mended = std::get_if<FoundSetting>(&again);
    FUZZ_CHECK(mended && mended->file == files.user && mended->value == NewValue,
        describe(again) + QStringLiteral(" after writing ") + fuzz::hex(written)
            + QStringLiteral(" over ") + fuzz::hex(bytes));
    const KeyLines after
        = keyLinesOf(std::string_view(written.constData(), size_t(written.size())));
    FUZZ_CHECK(after.exact, fuzz::hex(written));
    // Every line that has nothing of the key stays, in its order; the writer may only have
    // opened a [General] section for the new line.
    const auto view
        = [](const QByteArray& b) { return std::string_view(b.constData(), size_t(b.size())); };
    const std::vector<std::string> before = linesWithoutTheName(view(bytes));
    std::vector<std::string> kept = linesWithoutTheName(view(written));
    if (kept.size() == before.size() + 1) {
        const auto opened = std::find(kept.begin(), kept.end(), "[General]");
        if (opened != kept.end())
            kept.erase(opened);
    }
    FUZZ_CHECK(
        kept == before, fuzz::hex(written) + QStringLiteral(" written over ") + fuzz::hex(bytes));
    // The file's mark stays where it was, and none is added.
    FUZZ_CHECK(
        written.startsWith("\xEF\xBB\xBF") == bytes.startsWith("\xEF\xBB\xBF"), fuzz::hex(written));
    return 0;
}
