// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "store/word_store.h"

#include <QString>

namespace doubles {

// One addition as the editor makes it, without its boxes: the lock and both files, the count,
// then the record after the last and the new count.
inline Status addWord(const WordStore& store, const QString& word)
{
    Result<Addition> addition = store.beginAddition();
    if (!addition)
        return addition.error();
    const Result<int> n = addition.value().count();
    if (!n)
        return n.error();
    return addition.value().append(n.value() + 1, word);
}

} // namespace doubles
