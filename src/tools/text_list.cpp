// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/text_list.h"

// Cuts the bytes into lines and keeps each trimmed word with its line number, until a line that is
// not UTF-8 empties the list and ends the reading.
TextList TextList::read(QByteArrayView bytes)
{
    TextList list;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    int number = 0;
    while (!bytes.isEmpty()) {
        ++number;
        const qsizetype end = bytes.indexOf('\n');
        QByteArrayView line = end < 0 ? bytes : bytes.first(end);
        bytes = end < 0 ? QByteArrayView() : bytes.sliced(end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isValidUtf8()) {
            list.firstBadLine = number;
            list.words.clear();
            return list;
        }
        const QString text = QString::fromUtf8(line).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        list.words.append({ number, text });
    }
    return list;
}
