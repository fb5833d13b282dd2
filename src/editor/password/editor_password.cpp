// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/password/editor_password.h"

#include "editor/password/secret_buffer.h"
#include "settings/settings.h"
#include "text/characters.h"

#include <QList>
#include <QStringList>

#include <sodium.h>

#include <algorithm>
#include <limits>

namespace {

using Problem = EditorPassword::Problem;

bool sodiumReady()
{
    // sodium_init is safe to call again, but once is all it needs.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

QString stillShut() { return QStringLiteral(" The word editor stays shut."); }

// The files looked in, one a line, each named so that no character of its path acts on the text.
QString shownList(const QStringList& files)
{
    QStringList shown;
    for (const QString& file : files)
        shown << characters::forDisplay(file);
    return shown.join(QLatin1Char('\n'));
}

Problem notAHash(const QString& file)
{
    return Problem { QStringLiteral("The editor password in \"%1\" is not a password hash; "
                                    "wordrop-set-password sets it anew.")
                         .arg(characters::forDisplay(file))
        + stillShut() };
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

} // namespace

EditorPassword::EditorPassword(SettingsFiles files, Verifier verifier)
    : m_files(std::move(files))
    , m_verifier(std::move(verifier))
{
}

EditorPassword::Lookup EditorPassword::lookup() const
{
    const SettingLookup found = lookUpSetting(m_files, settingKeys::EditorPassword);
    if (const SettingProblem* problem = std::get_if<SettingProblem>(&found)) {
        const QString file = characters::forDisplay(problem->file);
        switch (problem->kind) {
        case SettingProblem::Kind::NoUserFolder:
            return Problem { QStringLiteral("There is no settings folder to look for your editor "
                                            "password in: neither HOME nor an absolute "
                                            "XDG_CONFIG_HOME is set.")
                + stillShut() };
        case SettingProblem::Kind::Unreadable:
            return Problem { QStringLiteral(
                                 "The editor password setting \"%1\" could not be read (%2).")
                                 .arg(file, problem->reason)
                + stillShut() };
        case SettingProblem::Kind::BadValue:
            return notAHash(problem->file);
        case SettingProblem::Kind::Misread:
            // Read past, the line would let a password from a later file open the editor.
            return Problem { QStringLiteral("Line %1 of the editor password setting \"%2\" is not "
                                            "read as the password: %3. It is written %4=\"...\" "
                                            "in the [General] section; wordrop-set-password sets "
                                            "it anew.")
                                 .arg(QString::number(problem->line), file, problem->reason,
                                     QLatin1String(settingKeys::EditorPassword.name))
                + stillShut() };
        case SettingProblem::Kind::NotSet:
            break;
        }
        return Problem { QStringLiteral("No editor password is set, so the word editor stays "
                                        "shut. The setting %1 was looked for in:\n%2\n"
                                        "wordrop-set-password sets one.")
                             .arg(QLatin1String(settingKeys::EditorPassword.name),
                                 shownList(problem->lookedIn)) };
    }

    const auto& setting = std::get<FoundSetting>(found);
    const std::optional<Cost> cost
        = looksLikeHash(setting.value) ? costOf(setting.value) : std::nullopt;
    if (!cost)
        return notAHash(setting.file);
    // Refused before it is verified: the check would take as long as the hash asks.
    if (cost->memoryKiB > MaxMemoryKiB || cost->passes > MaxPasses)
        return Problem { QStringLiteral("The editor password hash in \"%1\" asks for more "
                                        "work than Wordrop gives a check (at most %2 MiB of "
                                        "memory and %3 passes); wordrop-set-password sets it "
                                        "anew.")
                             .arg(characters::forDisplay(setting.file))
                             .arg(MaxMemoryKiB / 1024)
                             .arg(MaxPasses)
            + stillShut() };
    return Stored { setting.value, setting.file };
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
