// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The words of a new list, judged as they come: from their bytes or as strings, each goes in as
// the new-word rule and the list's records say, and once.

#include "store/new_words.h"

#include "support/print_qstring.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using Fate = OfferedWord::Fate;

// What the rule says of each text, each accepted word kept once by its upper-case form.
struct Expected {
    QList<Fate> fates;
    QStringList kept;
};

Expected byTheRule(const QStringList& texts)
{
    Expected expected;
    QSet<QString> taken;
    for (const QString& text : texts) {
        const NewWordVerdict verdict = judgeNewWordByWholeRule(text);
        if (!verdict.accepted()) {
            expected.fates.append(Fate::Refused);
        } else if (taken.contains(verdict.word)) {
            expected.fates.append(Fate::GivenTwice);
        } else {
            taken.insert(verdict.word);
            expected.kept.append(verdict.word);
            expected.fates.append(Fate::Added);
        }
    }
    return expected;
}

TEST(NewWords, EachWordFromItsBytesGoesInAsTheRuleSaysAndOnce)
{
    QStringList many;
    // Enough to fill the first table of hashes several times, each given again in another case.
    for (int i = 0; i < 3000; ++i) {
        const QString word
            = QString(QChar(u'a' + i % 26)) + QChar(u'a' + i / 26 % 26) + QChar(u'a' + i / 676);
        many << word;
        if (i % 3 == 0)
            many << word.toUpper();
    }
    const struct {
        const char* what;
        QStringList texts;
    } cases[] = {
        { "plain words in either case", { "owl", "OWL", "Owl", "bee", "a", "abcdefghi" } },
        { "a plain word and the same word in other characters",
            { "cafe", "CAF\u00C9", "cafe\u0301", "caf\u00E9", "\u212Aat", "kat", "K\u212A",
                "kk" } },
        { "the other form first",
            { "\u212Aat", "KAT", "\u00C5ngstr\u00F6m", "\u212Bngstr\u00F6m" } },
        { "refused words among them, and given again",
            { "owl", "b1rd", "b1rd", "abcdefghij", "", "c\u200Bat", "\u0142\u00F3d\u017A", "OWL",
                "ab\u00A0" } },
        { "blanks, digits and marks are kept as written",
            { " ice", "ICE", "d0g", "D0G", "t-rex!" } },
        { "many words", many },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Expected expected = byTheRule(c.texts);
        NewWords fromBytes;
        NewWords fromStrings;
        for (qsizetype i = 0; i < c.texts.size(); ++i) {
            SCOPED_TRACE(c.texts[i].toStdString());
            EXPECT_EQ(fromBytes.offer(QByteArrayView(c.texts[i].toUtf8())), expected.fates[i]);
            NewWordVerdict verdict;
            EXPECT_EQ(fromStrings.offer(c.texts[i], &verdict), expected.fates[i]);
            EXPECT_EQ(verdict.word, judgeNewWordByWholeRule(c.texts[i]).word);
        }
        const Result<QByteArray> records = WordsFile::encodeRecords(expected.kept);
        ASSERT_TRUE(records);
        for (const NewWords* words : { &fromBytes, &fromStrings }) {
            EXPECT_EQ(words->offered(), c.texts.size());
            EXPECT_EQ(words->kept(), expected.kept.size());
            EXPECT_EQ(words->records(), records.value());
            EXPECT_EQ(words->anyRefused(), expected.fates.contains(Fate::Refused));
            EXPECT_FALSE(words->unstorable());
            // A note for each word that does not go in as given, with what the rule said of it.
            QList<qsizetype> asides;
            for (qsizetype i = 0; i < expected.fates.size(); ++i) {
                if (expected.fates[i] != Fate::Added)
                    asides.append(i);
            }
            ASSERT_EQ(words->asides().size(), asides.size());
            qsizetype refusals = 0;
            for (qsizetype k = 0; k < asides.size(); ++k) {
                const NewWords::Aside& aside = words->asides()[k];
                const QString& text = c.texts[asides[k]];
                const NewWordVerdict verdict = judgeNewWordByWholeRule(text);
                EXPECT_EQ(aside.offer, asides[k]);
                EXPECT_EQ(aside.fate, expected.fates[asides[k]]);
                if (aside.fate == Fate::GivenTwice) {
                    // The word it repeats, as the list stores both.
                    EXPECT_EQ(words->word(aside.index), verdict.word);
                    continue;
                }
                ASSERT_EQ(aside.index, refusals++);
                const NewWords::Refused& refused = words->refusals()[aside.index];
                EXPECT_EQ(refused.text, text);
                EXPECT_EQ(refused.verdict.refusal, verdict.refusal);
                EXPECT_EQ(refused.verdict.character, verdict.character);
                EXPECT_EQ(refused.verdict.length, verdict.length);
            }
            EXPECT_EQ(words->refusals().size(), refusals);
        }
    }
}

} // namespace
