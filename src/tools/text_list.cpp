// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/text_list.h"

#include "text/characters.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");
constexpr qsizetype BlockSize = 65536;

// Takes the bytes of the input as they come and keeps only the line being read.
class Reader {
public:
    // False once the file is refused: nothing more need be read.
    bool feed(QByteArrayView block)
    {
        for (qsizetype i = 0; i < block.size() && !m_list.refusal;) {
            const char byte = block[i];
            if (m_carriageReturn) {
                m_carriageReturn = false;
                if (byte != '\n') {
                    refuse(TextList::Refusal::Reason::CarriageReturnAlone,
                        QStringLiteral("ends a line in a carriage return alone (CR), so the file "
                                       "is not one word a line; save it with LF or CRLF line "
                                       "ends"));
                    break;
                }
            }
            if (byte == '\n') {
                endLine();
                ++i;
                continue;
            }
            if (byte == '\r') {
                m_carriageReturn = true;
                ++i;
                continue;
            }
            // Up to the next line end, or to the bound.
            const char* from = block.data() + i;
            const char* end = block.data() + block.size();
            const char* stop
                = std::find_if(from, end, [](char c) { return c == '\n' || c == '\r'; });
            const qsizetype room = TextList::MaxLineBytes + 1 - m_line.size();
            const qsizetype taken = std::min<qsizetype>(stop - from, room);
            m_line.append(from, taken);
            i += taken;
            if (m_line.size() > TextList::MaxLineBytes) {
                refuse(TextList::Refusal::Reason::LineTooLong,
                    QStringLiteral("is longer than any word can be (more than %1 bytes, starting "
                                   "\"%2...\")")
                        .arg(TextList::MaxLineBytes)
                        .arg(quotedStart()));
            }
        }
        return !m_list.refusal;
    }

    TextList finish()
    {
        if (!m_list.refusal && (!m_line.isEmpty() || m_carriageReturn))
            endLine();
        if (m_list.refusal)
            m_list.words.clear();
        return std::move(m_list);
    }

    void failToRead(const QString& reason)
    {
        m_list.refusal = TextList::Refusal { TextList::Refusal::Reason::Unreadable, 0, reason };
    }

private:
    void refuse(TextList::Refusal::Reason reason, const QString& text)
    {
        m_list.refusal = TextList::Refusal { reason, m_number, text };
    }

    QString quotedStart() const
    {
        qsizetype cut = std::min(TextList::QuotedBytes, m_line.size());
        // Never half of a character.
        while (cut > 0 && cut < m_line.size()
            && (static_cast<unsigned char>(m_line[cut]) & 0xC0) == 0x80)
            --cut;
        return characters::forDisplay(QString::fromUtf8(m_line.first(cut)));
    }

    void endLine()
    {
        QByteArrayView line(m_line);
        if (m_number == 1 && line.startsWith(ByteOrderMark))
            line = line.sliced(ByteOrderMark.size());
        if (!line.isValidUtf8()) {
            refuse(TextList::Refusal::Reason::NotUtf8, QStringLiteral("is not UTF-8 text"));
            return;
        }
        if (line.contains(ByteOrderMark)) {
            refuse(TextList::Refusal::Reason::ByteOrderMarkInside,
                QStringLiteral("holds a byte-order mark (U+FEFF), which belongs only at the very "
                               "start of a file; it may be two files joined together"));
            return;
        }
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.isEmpty() && !text.startsWith(QLatin1Char('#')))
            m_list.words.append({ m_number, text });
        m_line.clear();
        ++m_number;
    }

    TextList m_list;
    QByteArray m_line;
    int m_number = 1;
    bool m_carriageReturn = false;
};

} // namespace

TextList TextList::read(QByteArrayView bytes)
{
    Reader reader;
    reader.feed(bytes);
    return reader.finish();
}

TextList TextList::read(const Source& source)
{
    Reader reader;
    if (!source) {
        reader.failToRead(QString());
        return reader.finish();
    }
    std::array<char, BlockSize> block {};
    for (;;) {
        const qsizetype got = source(block.data(), qsizetype(block.size()));
        if (got < 0) {
            reader.failToRead(QString());
            break;
        }
        if (got == 0 || !reader.feed(QByteArrayView(block.data(), got)))
            break;
    }
    return reader.finish();
}

TextList TextList::readFile(const QString& path)
{
    Reader reader;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        reader.failToRead(file.errorString());
        return reader.finish();
    }
    std::array<char, BlockSize> block {};
    for (;;) {
        const qint64 got = file.read(block.data(), qint64(block.size()));
        if (got < 0) {
            reader.failToRead(file.errorString());
            break;
        }
        if (got == 0 || !reader.feed(QByteArrayView(block.data(), got)))
            break;
    }
    return reader.finish();
}

TextList::Source TextList::sourceOf(QByteArrayView bytes)
{
    return [bytes, at = qsizetype(0)](char* into, qsizetype room) mutable {
        const qsizetype taken = std::min(room, bytes.size() - at);
        std::copy_n(bytes.data() + at, taken, into);
        at += taken;
        return taken;
    };
}
