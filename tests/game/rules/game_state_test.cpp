// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/rules/game_state.h"

#include "store/word_store.h"
#include "support/draw_doubles.h"
#include "support/print_qstring.h"
#include "work_dir.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace effect {

// Readable failures: gtest prints an effect of an outcome through the overload of its type.
static void PrintTo(const Message& e, std::ostream* out)
{
    *out << "Message(\"" << e.text.toStdString() << "\")";
}
// Like its neighbours, this overload has to stay in the namespace of the effect types: gtest finds
// PrintTo by argument-dependent lookup, and would otherwise fall back on a less readable form.
static void PrintTo(const ClearEntry&, std::ostream* out) { *out << "ClearEntry"; }
static void PrintTo(const SetEntry& e, std::ostream* out)
{
    *out << "SetEntry(\"" << e.text.toStdString() << "\")";
}
static void PrintTo(const SetEndWord& e, std::ostream* out)
{
    *out << "SetEndWord(\"" << e.text.toStdString() << "\")";
}
static void PrintTo(const RevealLetter& e, std::ostream* out)
{
    *out << "RevealLetter(" << e.index << ", \"" << e.character.toStdString() << "\")";
}
static void PrintTo(const RecordMiss& e, std::ostream* out)
{
    *out << "RecordMiss(" << e.index << ", \"" << e.character.toStdString() << "\")";
}
// The number printed is the enumerator's own value in FigurePart, which need not be its place in
// PartsInOrder.
static void PrintTo(const ShowPart& e, std::ostream* out)
{
    *out << "ShowPart(" << int(e.part) << ")";
}
static void PrintTo(const ShowLoss&, std::ostream* out) { *out << "ShowLoss"; }
static void PrintTo(const ShowWin&, std::ostream* out) { *out << "ShowWin"; }

} // namespace effect

namespace {

using namespace effect;

const QString GrinningFace = QStringLiteral("\U0001F600"); // two UTF-16 units

// The index is the number of the miss, counted from zero: the first miss shows the head, the ninth
// (index 8) the right eye. The tenth miss has no part here, because it ends the game instead.
const FigurePart PartsInOrder[FigureParts] = { FigurePart::Head, FigurePart::Neck,
    FigurePart::LeftArm, FigurePart::RightArm, FigurePart::Body, FigurePart::LeftLeg,
    FigurePart::RightLeg, FigurePart::LeftEye, FigurePart::RightEye };

// Compares field by field with EXPECT, so that a failure names each field that differs instead of
// stopping at the first. It serves both to show that a guess changed nothing and to compare a
// drawn game with a fresh one.
void expectSameState(const GameState& actual, const GameState& expected)
{
    EXPECT_EQ(actual.word, expected.word);
    EXPECT_EQ(actual.wordCharacters, expected.wordCharacters);
    EXPECT_EQ(actual.letters, expected.letters);
    EXPECT_EQ(actual.misses, expected.misses);
    EXPECT_EQ(actual.missed, expected.missed);
    EXPECT_EQ(actual.shown(), expected.shown());
    EXPECT_EQ(actual.finished, expected.finished);
}

// A correct guess: the entry shows it, each position is revealed, the entry is cleared.
GuessOutcome revealing(const QString& guess, std::initializer_list<int> positions)
{
    // The guess must be given as the boxes show it, so already upper-cased. Even a correct guess
    // starts by setting the end word to "LOSE".
    GuessOutcome outcome { SetEndWord { "LOSE" }, SetEntry { guess } };
    // Outcomes are compared in order, so the positions have to be listed from left to right.
    for (const int i : positions)
        outcome.push_back(RevealLetter { i, guess });
    outcome.push_back(ClearEntry {});
    return outcome;
}

// A wrong guess that is not the tenth: the next missed-letter box and the next figure part.
GuessOutcome missing(const QString& guess, int miss)
{
    // The miss counts from zero and indexes PartsInOrder, so only 0 to 8 are allowed. The entry is
    // cleared before the new part is shown.
    return { SetEndWord { "LOSE" }, SetEntry { guess }, RecordMiss { miss, guess }, ClearEntry {},
        ShowPart { PartsInOrder[miss] } };
}

TEST(GameState, ForWordStartsWithNothingGuessed)
{
    // The word has four UTF-16 units but three characters: the face must fill one place of
    // wordCharacters, not two.
    const GameState state = GameState::forWord(QStringLiteral("C") + GrinningFace + "T");
    EXPECT_EQ(state.word, QStringLiteral("C") + GrinningFace + "T");
    EXPECT_EQ(state.wordCharacters, QStringList({ "C", GrinningFace, "T" }));
    // This covers all the letter boxes, also those beyond the end of the word.
    for (const QString& letter : state.letters)
        EXPECT_TRUE(letter.isEmpty());
    for (const QString& miss : state.missed)
        EXPECT_TRUE(miss.isEmpty());
    EXPECT_EQ(state.misses, 0);
    EXPECT_TRUE(state.shown().empty());
    EXPECT_FALSE(state.finished);
}

// Each case makes one guess in a fresh game and checks both what judgeGuess returns and what it
// leaves in the state, since the two could drift apart.
TEST(JudgeGuess, RevealsOnlyTheMatchingPositions)
{
    const struct {
        QString word;
        QString guess;
        QString shown;
        std::initializer_list<int> positions;
    } cases[] = {
        { "BANANA", "a", "A", { 1, 3, 5 } }, // every occurrence, from left to right
        { "POSSESSES", "s", "S", { 2, 3, 5, 6, 8 } },
        { "ABBBABA", "A", "A", { 0, 4, 6 } },
        { "ABBBABA", "b", "B", { 1, 2, 3, 5 } },
        { "CAF\u00C9", "\u00E9", "\u00C9", { 3 } }, // é is upper-cased to É
        { "STRA\u00DFE", "\u00DF", "\u00DF", { 4 } }, // ß stays ß
        { "0110", "0", "0", { 0, 3 } },
        { QStringLiteral("A") + GrinningFace + "A", GrinningFace, GrinningFace, { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.word + " / " + c.guess).toStdString());
        GameState state = GameState::forWord(c.word);
        EXPECT_EQ(judgeGuess(state, c.guess), revealing(c.shown, c.positions));

        // Boxes that are not in the list of positions stay empty here, so comparing the whole
        // array also catches a letter revealed in a wrong place.
        std::array<QString, LetterBoxes> letters;
        for (const int i : c.positions)
            letters[i] = c.shown;
        EXPECT_EQ(state.letters, letters);
        EXPECT_EQ(state.misses, 0);
        EXPECT_FALSE(state.finished);
    }
}

TEST(JudgeGuess, RefusesAnythingButOneCharacterAndChangesNothing)
{
    const Effect enterALetter = Message { "Please enter a letter" };
    const Effect onlyOne = Message { "Please enter only a single letter" };
    struct Case {
        QString text;
        GuessOutcome outcome;
    };
    // The order of the effects depends on the case: too many characters clear the entry before the
    // message, while an empty text gives the message alone. Blanks are not trimmed, so " A" counts
    // as two characters, and "10" is refused for its length, not for its digits.
    std::vector<Case> cases = {
        { "", { enterALetter } },
        { "AB", { ClearEntry {}, onlyOne } },
        { "ab", { ClearEntry {}, onlyOne } },
        { " A", { ClearEntry {}, onlyOne } },
        { "10", { ClearEntry {}, onlyOne } },
        { GrinningFace + GrinningFace, { ClearEntry {}, onlyOne } },
    };
    // For a digit the message comes before the clearing, the reverse of the order above. The loop
    // leaves out 0, which is a valid guess.
    for (char digit = '1'; digit <= '9'; ++digit)
        cases.push_back({ QString(QChar(digit)), { enterALetter, ClearEntry {} } });

    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // A game under way, so that a change to any part of it would show.
        GameState state = GameState::forWord("CAT");
        (void)judgeGuess(state, "C");
        (void)judgeGuess(state, "X");
        // By now "C" stands in the first letter box, "X" in the first missed-letter box, and the
        // head is shown.
        const GameState before = state;

        EXPECT_EQ(judgeGuess(state, c.text), c.outcome);
        expectSameState(state, before);
    }
}

TEST(JudgeGuess, AnySingleCharacterMayBeAWrongGuess)
{
    // The text is what the player enters, the guess what the entry and the missed-letter box then
    // show. Upper-casing "e" with a combining accent changes the base letter and keeps the accent.
    const struct {
        QString text;
        QString guess;
    } cases[] = {
        { "0", "0" }, // only 1 to 9 are refused
        { "x", "X" },
        { GrinningFace, GrinningFace }, // one character of two UTF-16 units
        { "e\u0301", "E\u0301" }, // one character of two code points
        { " ", " " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        GameState state = GameState::forWord("CAT");
        EXPECT_EQ(judgeGuess(state, c.text), missing(c.guess, 0));
        EXPECT_EQ(state.misses, 1);
        EXPECT_EQ(state.missed[0], c.guess);
        EXPECT_EQ(state.shown(), std::set<FigurePart> { FigurePart::Head });
        EXPECT_EQ(state.letters, (std::array<QString, LetterBoxes> {}));
    }
}

// Only the guess is upper-cased, not the word. In "Cat" the guess "a" becomes "A", which does not
// match the "a" at index 1, so it costs a miss; "c" becomes "C" and matches index 0. Such a word
// cannot be won.
TEST(JudgeGuess, ALowerCaseLetterOfTheWordIsNeverRevealed)
{
    GameState state = GameState::forWord("Cat");
    EXPECT_EQ(judgeGuess(state, "a"), missing("A", 0));
    EXPECT_EQ(judgeGuess(state, "A"), missing("A", 1));
    EXPECT_EQ(judgeGuess(state, "c"), revealing("C", { 0 }));
    EXPECT_EQ(state.misses, 2);
}

TEST(JudgeGuess, TenMissesShowTheFigureInOrderThenTheLoss)
{
    GameState state = GameState::forWord("CAT");
    // Ten different letters, none of them in "CAT", so that each missed-letter box can be matched
    // to the guess that filled it.
    const QStringList guesses = { "B", "D", "E", "F", "G", "H", "I", "J", "K", "L" };
    for (int miss = 0; miss < FigureParts; ++miss) {
        SCOPED_TRACE(miss);
        EXPECT_EQ(judgeGuess(state, guesses[miss]), missing(guesses[miss], miss));
        EXPECT_FALSE(state.finished);
    }
    // The tenth miss is still recorded, in box 9, but ShowLoss takes the place of ShowPart. That
    // is why missing() cannot build this outcome.
    EXPECT_EQ(judgeGuess(state, "L"),
        GuessOutcome({ SetEndWord { "LOSE" }, SetEntry { "L" }, RecordMiss { 9, "L" },
            ClearEntry {}, ShowLoss {} }));

    EXPECT_TRUE(state.finished);
    EXPECT_EQ(state.misses, MissBoxes);
    for (int miss = 0; miss < MissBoxes; ++miss)
        EXPECT_EQ(state.missed[miss], guesses[miss]);
    // Ten misses must still give nine parts. A set says nothing of order; the ShowPart effects
    // checked in the loop do that.
    EXPECT_EQ(
        state.shown(), std::set<FigurePart>(std::begin(PartsInOrder), std::end(PartsInOrder)));
    EXPECT_EQ(state.letters, (std::array<QString, LetterBoxes> {}));
}

// The letters are guessed out of order with a miss between them: winning depends on the boxes
// being filled, not on the order or on a clean record.
TEST(JudgeGuess, TheGuessThatFillsTheLastBoxWins)
{
    GameState state = GameState::forWord("CAT");
    EXPECT_EQ(judgeGuess(state, "t"), revealing("T", { 2 }));
    EXPECT_EQ(judgeGuess(state, "x"), missing("X", 0));
    EXPECT_EQ(judgeGuess(state, "c"), revealing("C", { 0 }));
    EXPECT_FALSE(state.finished);

    // ShowWin comes last, after the entry is cleared, and the outcome still begins with the end
    // word "LOSE".
    GuessOutcome winning = revealing("A", { 1 });
    winning.push_back(ShowWin {});
    EXPECT_EQ(judgeGuess(state, "a"), winning);
    EXPECT_TRUE(state.finished);
    EXPECT_EQ(state.misses, 1);
}

TEST(JudgeGuess, AFinishedGameIgnoresEveryGuess)
{
    // With a word of one letter, a single right guess finishes the game.
    GameState won = GameState::forWord("A");
    (void)judgeGuess(won, "a");
    ASSERT_TRUE(won.finished);

    GameState lost = GameState::forWord("A");
    // The same wrong letter will do each time, because a repeated miss counts again.
    for (int i = 0; i < MissBoxes; ++i)
        (void)judgeGuess(lost, "Z");
    ASSERT_TRUE(lost.finished);

    for (GameState* state : { &won, &lost }) {
        // Besides a right and a wrong letter, these are texts that a running game answers with a
        // message. Once the game is finished they must give no effect at all, so the check for a
        // finished game has to come before those on the text.
        for (const QString& text : QStringList { "A", "Z", "", "5", "AB" }) {
            SCOPED_TRACE(text.toStdString());
            const GameState before = *state;
            EXPECT_EQ(judgeGuess(*state, text), GuessOutcome {});
            expectSameState(*state, before);
        }
    }
}

TEST(JudgeGuess, ARepeatedWrongGuessIsAnotherMiss)
{
    GameState state = GameState::forWord("CAT");
    EXPECT_EQ(judgeGuess(state, "X"), missing("X", 0));
    // The lower-case "x" is the same guess as "X", yet it takes the next box and the next figure
    // part.
    EXPECT_EQ(judgeGuess(state, "x"), missing("X", 1));
    EXPECT_EQ(state.misses, 2);
    EXPECT_EQ(state.missed[1], "X");
}

TEST(JudgeGuess, ARepeatedRightGuessRevealsAgainAndCostsNothing)
{
    GameState state = GameState::forWord("BANANA");
    (void)judgeGuess(state, "A");
    const GameState before = state;
    // All three reveals are returned again although the boxes already hold the letter, and no miss
    // is added.
    EXPECT_EQ(judgeGuess(state, "a"), revealing("A", { 1, 3, 5 }));
    expectSameState(state, before);

    // The win test still runs after a repeat.
    GameState nearlyWon = GameState::forWord("AB");
    (void)judgeGuess(nearlyWon, "B");
    (void)judgeGuess(nearlyWon, "A");
    ASSERT_TRUE(nearlyWon.finished);
}

// An empty word has no box left to fill, so a win test that only looks for unfilled boxes would
// succeed at once. The game must instead run through its ten misses to the loss.
TEST(JudgeGuess, AnEmptyWordIsLostAndNeverWon)
{
    GameState state = GameState::forWord("");
    // Collects the effects of all ten guesses, so that the counts below cover the whole game.
    GuessOutcome all;
    for (int i = 0; i < MissBoxes; ++i) {
        const GuessOutcome outcome = judgeGuess(state, "A");
        all.insert(all.end(), outcome.begin(), outcome.end());
    }
    EXPECT_EQ(std::count(all.begin(), all.end(), Effect { ShowLoss {} }), 1);
    EXPECT_EQ(std::count(all.begin(), all.end(), Effect { ShowWin {} }), 0);
    EXPECT_EQ(all.back(), Effect { ShowLoss {} });
    EXPECT_TRUE(state.finished);
    EXPECT_EQ(state.misses, MissBoxes);
    EXPECT_EQ(judgeGuess(state, "A"), GuessOutcome {});
}

using doubles::FixedClock;
using doubles::ScriptedRandom;

constexpr std::uint64_t LargestK = doubles::LastDraw;
// Seconds since midnight: 12 * 3600 + 34 * 60 + 56.789.
constexpr double SomeTimeOfDay = 45296.789; // 12:34:56.789

TEST(StartGame, DrawsTheRecordThatTheDrawPointsAt)
{
    // With three records, the record expected is the whole part of 3 * k / 2^53, plus one. For k =
    // 3002399751580330, 3 * k is 9007199254740990, two short of 2^53, so record 1 is drawn; the
    // next k gives 9007199254740993, one past it, and so record 2.
    const struct {
        std::uint64_t k;
        QString word;
    } cases[] = {
        { 0, "CAT" },
        { 3002399751580330, "CAT" }, // the last draw of record 1: just below 2^53 / 3
        { 3002399751580331, "DOG" },
        { 6004799503160662, "EMU" }, // the first draw of record 3: just above 2 * 2^53 / 3
        { LargestK, "EMU" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        WorkDir work;
        work.writeList({ "CAT", "DOG", "EMU" });
        ScriptedRandom random(c.k);

        Result<GameState> game
            = startGame(WordStore::inWorkingDirectory(), FixedClock(SomeTimeOfDay), random);
        ASSERT_TRUE(game.ok()) << game.error().text.toStdString();
        expectSameState(game.value(), GameState::forWord(c.word));
        // The time of day from the clock is passed on unchanged, and only once, as the seed.
        EXPECT_EQ(random.seeds, std::vector<double> { SomeTimeOfDay });
        // Seeding has to come before the draw, or it would have no influence on the word; each
        // game takes exactly one draw.
        EXPECT_EQ(random.calls, (std::vector<std::string> { "seed", "next53" }));
    }
}

TEST(StartGame, TakesAWordOfNineCharacters)
{
    WorkDir work;
    work.writeList({ "ABCDEFGHI" });
    ScriptedRandom random(LargestK);
    Result<GameState> game
        = startGame(WordStore::inWorkingDirectory(), FixedClock(SomeTimeOfDay), random);
    ASSERT_TRUE(game.ok()) << game.error().text.toStdString();
    // Nine is the limit itself: the word fills every letter box, and one character more is
    // refused.
    EXPECT_EQ(game.value().wordCharacters.size(), LetterBoxes);
}

TEST(StartGame, DrawsWithTheSystemClockAndGenerator)
{
    WorkDir work;
    work.writeList({ "CAT", "DOG" });
    SystemClock clock;
    MersenneRandom random;
    Result<GameState> game = startGame(WordStore::inWorkingDirectory(), clock, random);
    ASSERT_TRUE(game.ok()) << game.error().text.toStdString();
    // The real clock and generator make the draw unpredictable, so either word is right.
    EXPECT_TRUE(game.value().word == "CAT" || game.value().word == "DOG");
}

TEST(StartGame, ReportsAWordListItCannotDrawFrom)
{
    struct Case {
        const char* name;
        std::function<void(const WorkDir&)> prepare;
        // Left null where only the file's path is checked in the message.
        std::function<QString(const WorkDir&)>
            expectedText; // the whole text, where the game words it
        const char* namedFile;
        // Shows how far startGame got: "seed" alone means that it failed before drawing, "next53"
        // that it failed on the record drawn.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        { "no count file",
            [](const WorkDir& work) { work.write("words.txt", WorkDir::records({ "CAT" })); },
            nullptr, WordStore::CountFileName, { "seed" } },
        { "no number in the count file",
            [](const WorkDir& work) {
                work.write("stat.dat", "none\r\n");
                // The words file is good, so only the count can be at fault.
                work.write("words.txt", WorkDir::records({ "CAT" }));
            },
            nullptr, WordStore::CountFileName, { "seed" } },
        { "a count of 0", [](const WorkDir& work) { work.writeList({}); },
            [](const WorkDir& work) {
                return QStringLiteral("The word list is empty: \"%1\" holds the count 0, so there "
                                      "is no word to draw.")
                    .arg(work.filePath(WordStore::CountFileName));
            },
            WordStore::CountFileName, { "seed" } },
        { "a count beyond the last record",
            [](const WorkDir& work) {
                // The count promises a fourth record that the words file lacks. The largest draw
                // picks exactly that one, so the failure shows only after the draw.
                work.write("stat.dat", "4\r\n");
                work.write("words.txt", WorkDir::records({ "CAT", "DOG", "EMU" }));
            },
            nullptr, WordStore::WordsFileName, { "seed", "next53" } },
        { "a word of ten letters",
            [](const WorkDir& work) {
                // The largest draw picks record 2, the word that is too long; "CAT" before it
                // would fit.
                work.writeList({ "CAT", "ABCDEFGHIJ" });
            },
            [](const WorkDir& work) {
                return QStringLiteral("Record 2 of the word list \"%1\" holds a word of 10 "
                                      "characters; the game can show at most nine.")
                    .arg(work.filePath(WordStore::WordsFileName));
            },
            WordStore::WordsFileName, { "seed", "next53" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkDir work;
        c.prepare(work);
        ScriptedRandom random(LargestK);

        Result<GameState> game
            = startGame(WordStore::inWorkingDirectory(), FixedClock(SomeTimeOfDay), random);
        ASSERT_FALSE(game.ok());
        const QString text = game.error().text;
        EXPECT_TRUE(text.contains(work.filePath(c.namedFile))) << text.toStdString();
        // A std::function made from nullptr is empty and tests as false; calling it would throw.
        if (c.expectedText) {
            EXPECT_EQ(text, c.expectedText(work));
        }
        EXPECT_EQ(random.calls, c.calls);
    }
}

} // namespace
