// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// judgeGuess over any word and any sequence of entry texts. Each outcome must be one of the
// shapes the rules allow, in their order, and agree with the state before and after: a refused
// text changes nothing, a guess reveals exactly the positions that hold it or records one miss,
// misses never pass ten, and a finished game ignores everything. The guess is upper-cased by the
// rule of the text library, and any text, quoted in a message, shows no character raw that
// would act on the message.
//
// Input: one byte w. With its top bit clear, the word is the next w % 19 bytes read as a record
// of the words file would be (Windows-1252); with it set, the word is the next w % 16 UTF-16
// units (two bytes each, little-endian), any units at all. A word of more than nine characters
// is one the game refuses to start with, so such an input is skipped. Then entry texts until
// the input ends: a byte below 0x80 is a text of that one character; a byte h from 0x80 up is
// a text of the next h - 0x80 UTF-16 units.

#include "fuzz_support.h"

#include "game/rules/game_state.h"
#include "text/characters.h"
#include "text/windows1252.h"

#include <algorithm>
#include <vector>

namespace {

using namespace effect;

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool atEnd() const { return m_at >= m_size; }
    std::uint8_t byte() { return atEnd() ? 0 : m_data[m_at++]; }
    QByteArray bytes(std::size_t count)
    {
        count = std::min(count, m_size - m_at);
        QByteArray result(reinterpret_cast<const char*>(m_data + m_at), qsizetype(count));
        m_at += count;
        return result;
    }
    QString units(std::size_t count)
    {
        QString text;
        while (count-- > 0 && m_at + 2 <= m_size) {
            text += QChar(char16_t(m_data[m_at] | m_data[m_at + 1] << 8));
            m_at += 2;
        }
        return text;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

QString describe(const Effect& e)
{
    return std::visit(
        [](const auto& x) -> QString {
            using E = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<E, Message>)
                return "message " + x.text;
            else if constexpr (std::is_same_v<E, ClearEntry>)
                return "clearEntry";
            else if constexpr (std::is_same_v<E, SetEntry>)
                return "setEntry " + fuzz::units(x.text);
            else if constexpr (std::is_same_v<E, SetEndWord>)
                return "setEndWord " + x.text;
            else if constexpr (std::is_same_v<E, RevealLetter>)
                return QStringLiteral("revealLetter %1 %2")
                    .arg(x.index)
                    .arg(fuzz::units(x.character));
            else if constexpr (std::is_same_v<E, RecordMiss>)
                return QStringLiteral("recordMiss %1 %2")
                    .arg(x.index)
                    .arg(fuzz::units(x.character));
            else if constexpr (std::is_same_v<E, ShowPart>)
                return QStringLiteral("showPart %1").arg(int(x.part));
            else if constexpr (std::is_same_v<E, ShowLoss>)
                return "showLoss";
            else
                return "showWin";
        },
        e);
}

QString describe(const GameState& state, const QString& text, const GuessOutcome& outcome)
{
    QStringList effects;
    for (const Effect& e : outcome)
        effects << describe(e);
    return QStringLiteral("word %1, misses %2, text %3 -> %4")
        .arg(fuzz::units(state.word))
        .arg(state.misses)
        .arg(fuzz::units(text.left(16)) + (text.size() > 16 ? "..." : ""))
        .arg(effects.join(", "));
}

bool sameState(const GameState& a, const GameState& b)
{
    return a.word == b.word && a.wordCharacters == b.wordCharacters && a.letters == b.letters
        && a.misses == b.misses && a.missed == b.missed && a.finished == b.finished;
}

// What every state of a game must satisfy, whatever happened before.
void checkState(const GameState& state)
{
    const int length = int(state.wordCharacters.size());
    FUZZ_CHECK(state.misses >= 0 && state.misses <= MissBoxes, QString::number(state.misses));
    for (int i = 0; i < LetterBoxes; ++i) {
        // Only a position that holds the letter ever shows it.
        FUZZ_CHECK(state.letters[i].isEmpty()
                || (i < length && state.letters[i] == state.wordCharacters[i]),
            QStringLiteral("box %1 shows %2 in %3")
                .arg(i)
                .arg(fuzz::units(state.letters[i]), fuzz::units(state.word)));
    }
    for (int k = 0; k < MissBoxes; ++k)
        FUZZ_CHECK(state.missed[k].isEmpty() == (k >= state.misses),
            QStringLiteral("missed box %1").arg(k));
    if (state.misses == MissBoxes)
        FUZZ_CHECK(state.finished, QStringLiteral("ten misses and the game goes on"));
}

// The code points of a text, a lone surrogate standing for itself.
std::vector<char32_t> codePoints(const QString& text)
{
    std::vector<char32_t> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            points.push_back(QChar::surrogateToUcs4(text.at(i), text.at(i + 1)));
            ++i;
        } else {
            points.push_back(text.at(i).unicode());
        }
    }
    return points;
}

// Text quoted in a message holds no character that acts on the message: each control or format
// character and each direction change is written as "U+" and its hex digits; text without them
// is shown as it is.
void checkDisplay(const QString& text)
{
    const auto acts = [](char32_t c) {
        const QChar::Category category = QChar::category(c);
        return category == QChar::Other_Control || category == QChar::Other_Format || c == 0x061C
            || (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E)
            || (c >= 0x2066 && c <= 0x2069);
    };
    const QString shown = characters::forDisplay(text);
    bool any = false;
    for (const char32_t c : codePoints(text))
        any = any || acts(c);
    for (const char32_t c : codePoints(shown))
        FUZZ_CHECK(!acts(c), "shown raw: " + fuzz::units(text));
    if (!any)
        FUZZ_CHECK(shown == text, "changed: " + fuzz::units(text));
    else
        FUZZ_CHECK(shown.contains(QLatin1String("U+")), "not named: " + fuzz::units(text));
}

// The player's characters cover the text and never part the two halves of a surrogate pair.
void checkCharacters(const QString& text)
{
    const QStringList parts = characters::split(text);
    FUZZ_CHECK(parts.join(QString()) == text, fuzz::units(text));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        FUZZ_CHECK(!(parts[i - 1].back().isHighSurrogate() && parts[i].front().isLowSurrogate()),
            "a pair parted in " + fuzz::units(text));
    }
    FUZZ_CHECK(characters::count(text) == parts.size(), fuzz::units(text));
    checkDisplay(text);
}

// The guess is the text upper-cased code point by code point: a mark and a lone surrogate stay
// as they are; any other code point becomes its simple upper case, unless the words file holds
// the code point but not its upper case, and then it stays. So a character the list can store
// is never turned into one it cannot.
template <typename Context>
void checkUpperCase(const QString& text, const QString& guess, const Context& context)
{
    const std::vector<char32_t> typed = codePoints(text);
    const std::vector<char32_t> judged = codePoints(guess);
    FUZZ_CHECK(typed.size() == judged.size(), "code points added or lost: " + context());
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char32_t t = typed[i];
        const char32_t g = judged[i];
        const bool lone = t >= 0xD800 && t <= 0xDFFF;
        if (lone || QChar::isMark(t)) {
            FUZZ_CHECK(g == t, "a mark or a lone surrogate changed: " + context());
            continue;
        }
        const char32_t upper = QChar::toUpper(t);
        const bool keep = windows1252::holds(t) && !windows1252::holds(upper);
        FUZZ_CHECK(g == (keep ? t : upper), "not the upper case of the rule: " + context());
        if (windows1252::holds(t))
            FUZZ_CHECK(
                windows1252::holds(g), "a storable character became unstorable: " + context());
    }
}

bool isRefusedDigit(const QString& text)
{
    static const QStringList digits = { "1", "2", "3", "4", "5", "6", "7", "8", "9" };
    return digits.contains(text);
}

void checkGuess(const GameState& before, const QString& text, const GuessOutcome& outcome,
    const GameState& after)
{
    // Worked out only for a report: most of the time goes into making text otherwise.
    const auto context = [&] { return describe(before, text, outcome); };
    checkState(after);

    if (before.finished) {
        FUZZ_CHECK(
            outcome.empty() && sameState(before, after), "a finished game changed: " + context());
        return;
    }
    if (text.isEmpty() || isRefusedDigit(text) || characters::count(text) > 1) {
        GuessOutcome expected;
        if (text.isEmpty())
            expected = { Message { "Please enter a letter" } };
        else if (isRefusedDigit(text))
            expected = { Message { "Please enter a letter" }, ClearEntry {} };
        else
            expected = { ClearEntry {}, Message { "Please enter only a single letter" } };
        FUZZ_CHECK(outcome == expected, "a refusal went wrong: " + context());
        FUZZ_CHECK(sameState(before, after), "a refusal changed the game: " + context());
        return;
    }

    // One character: LOSE is set aside, the entry shows the guess, every position holding it is
    // revealed from left to right or else one miss is recorded, the entry is cleared, then the
    // win, the next figure part or the loss.
    FUZZ_CHECK(outcome.size() >= 4, "too short: " + context());
    FUZZ_CHECK(outcome[0] == Effect { SetEndWord { "LOSE" } }, context());
    const auto* entry = std::get_if<SetEntry>(&outcome[1]);
    FUZZ_CHECK(entry, context());
    const QString guess = entry->text;
    checkUpperCase(text, guess, context);
    FUZZ_CHECK(characters::count(guess) == 1, "the guess is no longer one character: " + context());

    std::size_t at = 2;
    std::vector<int> revealed;
    while (at < outcome.size() && std::holds_alternative<RevealLetter>(outcome[at])) {
        const auto& reveal = std::get<RevealLetter>(outcome[at++]);
        FUZZ_CHECK(reveal.character == guess, context());
        FUZZ_CHECK(revealed.empty() || reveal.index > revealed.back(),
            "not from left to right: " + context());
        revealed.push_back(reveal.index);
    }
    std::vector<int> holding;
    for (int i = 0; i < std::min<int>(int(before.wordCharacters.size()), LetterBoxes); ++i) {
        if (before.wordCharacters[i] == guess)
            holding.push_back(i);
    }
    FUZZ_CHECK(revealed == holding, "revealed other positions than hold the guess: " + context());
    const bool found = !holding.empty();

    if (!found) {
        const Effect miss = RecordMiss { before.misses, guess };
        FUZZ_CHECK(at < outcome.size() && outcome[at] == miss, context());
        ++at;
    }
    FUZZ_CHECK(at < outcome.size() && outcome[at] == Effect { ClearEntry {} }, context());
    ++at;

    GuessOutcome tail(outcome.begin() + at, outcome.end());
    if (found) {
        bool complete = true;
        for (int i = 0; i < int(after.wordCharacters.size()); ++i)
            complete = complete && !after.letters[i].isEmpty();
        FUZZ_CHECK(tail == (complete ? GuessOutcome { ShowWin {} } : GuessOutcome {}), context());
        FUZZ_CHECK(after.misses == before.misses, context());
        FUZZ_CHECK(after.finished == complete, context());
        for (int i = 0; i < LetterBoxes; ++i) {
            const bool holds = std::find(holding.begin(), holding.end(), i) != holding.end();
            FUZZ_CHECK(after.letters[i] == (holds ? guess : before.letters[i]), context());
        }
    } else if (before.misses < FigureParts) {
        FUZZ_CHECK(tail == GuessOutcome { ShowPart { static_cast<FigurePart>(before.misses) } },
            context());
        FUZZ_CHECK(after.misses == before.misses + 1 && !after.finished, context());
    } else {
        // The tenth miss ends the game with the loss, and nothing comes after it.
        FUZZ_CHECK(tail == GuessOutcome { ShowLoss {} }, context());
        FUZZ_CHECK(after.misses == MissBoxes && after.finished, context());
    }
    if (!found)
        FUZZ_CHECK(
            after.missed[before.misses] == guess && after.letters == before.letters, context());
    else
        FUZZ_CHECK(after.missed == before.missed, context());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input input(data, size);
    const std::uint8_t w = input.byte();
    const QString word
        = (w & 0x80) ? input.units(w % 16) : windows1252::decode(input.bytes(w % 19));
    if (characters::count(word) > characters::MaxPerWord)
        return 0;

    checkCharacters(word);
    GameState state = GameState::forWord(word);
    FUZZ_CHECK(state.wordCharacters.join(QString()) == word, fuzz::units(word));
    checkState(state);
    while (!input.atEnd()) {
        const std::uint8_t h = input.byte();
        const QString text = h < 0x80 ? QString(QChar(char16_t(h))) : input.units(h - 0x80);
        checkCharacters(text);
        const GameState before = state;
        const GuessOutcome outcome = judgeGuess(state, text);
        checkGuess(before, text, outcome, state);
    }
    return 0;
}
