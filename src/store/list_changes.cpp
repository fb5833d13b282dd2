// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/list_changes.h"

// Judges by the count's state, weighing a readable number against the whole records.
bool CheckedList::countCanBeRepaired() const
{
    const CountReading& count = reading.count;
    switch (count.state) {
    case CountReading::State::Missing:
    case CountReading::State::NoNumber:
    case CountReading::State::ByteOrderMark:
    case CountReading::State::TooLarge:
        return true;
    case CountReading::State::Number:
        // With 12 whole records, a count of 13 can be repaired, but 12 or 0 cannot.
        return count.value > wholeRecords;
    case CountReading::State::Unreadable:
        return false;
    }
    return false;
}
