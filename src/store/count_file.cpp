// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/count_file.h"

#include "files/system_error.h"
#include "store/list_errors.h"
#include "store/list_folder.h"

#include <QByteArrayView>

#include <algorithm>
#include <cerrno>
#include <climits>

using namespace list_errors;

namespace {

// The byte-order marks a text editor may put before the digits: UTF-8, UTF-16 either way.
bool beginsWithByteOrderMark(QByteArrayView start)
{
    return start.startsWith("\xEF\xBB\xBF") || start.startsWith("\xFF\xFE")
        || start.startsWith("\xFE\xFF");
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

CountFile::CountFile(FileHandle file, QString shownPath)
    : m_file(std::move(file))
    , m_shownPath(std::move(shownPath))
{
}

Result<int> CountFile::readNumber()
{
    if (!m_file.isOpen())
        return countError(m_shownPath, QStringLiteral("is not open"));

    // Read from the start each time, a block at a time; 0 is the end of the file.
    char block[512];
    qint64 blockSize = 0;
    qint64 at = 0;
    qint64 offset = 0;
    char c = 0;
    auto next = [&]() -> qint64 {
        if (at == blockSize) {
            blockSize = readAt(m_file.get(), block, sizeof block, offset);
            if (blockSize < 0)
                return -1;
            offset += blockSize;
            at = 0;
            if (blockSize == 0)
                return 0;
        }
        c = block[at++];
        return 1;
    };

    qint64 got = next();
    // Refused as any other text before the digits would be, but named: an editor shows the
    // file as the bare count.
    if (got == 1 && beginsWithByteOrderMark(QByteArrayView(block, blockSize)))
        return countError(m_shownPath, QStringLiteral("begins with a byte-order mark"));
    while (got == 1 && isBlank(c))
        got = next();

    // Digits beyond INT_MAX only need to be told apart from a fitting number, so the value
    // stops growing there; leading zeros leave it at 0 however many there are.
    constexpr qint64 TooLarge = qint64(INT_MAX) + 1;
    qint64 value = 0;
    int digits = 0;
    while (got == 1 && isDigit(c)) {
        value = std::min(value * 10 + (c - '0'), TooLarge);
        ++digits;
        got = next();
    }
    if (got < 0)
        return countError(m_shownPath, QStringLiteral("could not be read"), systemErrorText(errno));

    const bool endsWell = got == 0 || c == ',' || isBlank(c) || c == '\r' || c == '\n';
    if (digits == 0 || !endsWell)
        return damage(countError(m_shownPath, QStringLiteral("holds no number")));
    if (value == TooLarge)
        return damage(countError(m_shownPath, QStringLiteral("holds a count that is too large")));
    return int(value);
}
