// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lists/spelling/spelling.h"

#include <gtest/gtest.h>

TEST(SpellingForLocale, FollowsTheFirstLocaleVariableThatIsSet)
{
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Spelling expected;
    };
    constexpr Spelling GB = Spelling::British;
    constexpr Spelling US = Spelling::American;
    const Case cases[] = {
        // Each English of the British list, in the forms a locale name takes.
        { nullptr, nullptr, "en_GB.UTF-8", GB },
        { nullptr, nullptr, "en_IE.UTF-8", GB },
        { nullptr, nullptr, "en_AU", GB },
        { nullptr, nullptr, "en_NZ.utf8", GB },
        { nullptr, nullptr, "en_ZA@euro", GB },
        { nullptr, nullptr, "en_IE.ISO-8859-15@euro", GB },
        { nullptr, nullptr, "EN_gb.UTF-8", GB },
        // Every other English, another language, or no territory at all.
        { nullptr, nullptr, "en_US.UTF-8", US },
        { nullptr, nullptr, "en_CA.UTF-8", US },
        { nullptr, nullptr, "en_IN", US },
        { nullptr, nullptr, "en", US },
        { nullptr, nullptr, "de_DE.UTF-8", US },
        { nullptr, nullptr, "ga_IE.UTF-8", US },
        { nullptr, nullptr, "C.UTF-8", US },
        { nullptr, nullptr, "POSIX", US },
        { nullptr, nullptr, "en_GBR", US },
        { nullptr, nullptr, "en-GB", US },
        // Nothing set at all.
        { nullptr, nullptr, nullptr, US },
        { "", "", "", US },
        // LC_ALL wins over LC_MESSAGES, which wins over LANG; an empty one counts as unset.
        { "en_GB.UTF-8", "de_DE.UTF-8", "de_DE.UTF-8", GB },
        { "de_DE.UTF-8", "en_GB.UTF-8", "en_GB.UTF-8", US },
        { nullptr, "en_AU.UTF-8", "en_US.UTF-8", GB },
        { nullptr, "C", "en_GB.UTF-8", US },
        { "", "", "en_GB.UTF-8", GB },
        { "", "en_NZ.UTF-8", "de_DE.UTF-8", GB },
        { "", nullptr, "de_DE.UTF-8", US },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)"));
        EXPECT_EQ(spellingForLocale(c.lcAll, c.lcMessages, c.lang), c.expected);
    }
}

TEST(SpellingTag, NamesTheListsOfEachSpelling)
{
    EXPECT_EQ(spellingTag(Spelling::British), "en-GB");
    EXPECT_EQ(spellingTag(Spelling::American), "en-US");
}
