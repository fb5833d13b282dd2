// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/text_list.h"

#include "text/characters.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <array>

namespace {

// Reads a text of one word a line and hands each word with its line number to a Take function, or
// gives back the refusal that stopped the reading. Blocks from memory, a Source or a file go into
// a Reader through feed until it returns false or the input ends; finish must follow, to take a
// last line without a line end. The Reader carries an unfinished line and a pending carriage
// return from block to block. Words are handed on before a later line can be refused, so Kept
// drops those it has gathered when a refusal comes.
constexpr QByteArrayView ByteOrderMark("\xEF\xBB\xBF");
constexpr qsizetype BlockSize = 65536;

// The blanks that QString::trimmed takes from the ends of a text, among the ASCII characters;
// every other blank is a character beyond ASCII.
bool isAsciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isAscii(QByteArrayView bytes)
{
    // The bytes are joined by OR, so the top bit ends up set if a single byte has it. An empty
    // line counts as ASCII.
    unsigned char any = 0;
    for (const char c : bytes)
        any |= static_cast<unsigned char>(c);
    return any < 0x80;
}

// Takes the bytes of the input as they come and keeps only the line being read; each word's
// line is handed on as it ends.
class Reader {
public:
    explicit Reader(const TextList::Take& take)
        : m_take(take)
    {
    }

    // False once the file is refused: nothing more need be read.
    bool feed(QByteArrayView block)
    {
        const char* at = block.data();
        const char* const end = block.data() + block.size();
        while (at < end && !m_refusal) {
            // A carriage return is judged only by the byte after it, which may come in the next
            // block: "a\r" and then "\nb" is one CRLF.
            if (m_carriageReturn) {
                m_carriageReturn = false;
                if (*at != '\n') {
                    refuse(TextList::Refusal::Reason::CarriageReturnAlone,
                        QStringLiteral("ends a line in a carriage return alone (CR), so the file "
                                       "is not one word a line; save it with LF or CRLF line "
                                       "ends"));
                    break;
                }
            }
            if (*at == '\n') {
                endLine();
                ++at;
                continue;
            }
            if (*at == '\r') {
                m_carriageReturn = true;
                ++at;
                continue;
            }
            // Up to the next line end, or to the bound.
            const char* stop = std::find_if(at, end, [](char c) { return c == '\n' || c == '\r'; });
            // A line whole in the block, most of them, is taken where it stands.
            if (m_line.isEmpty() && stop - at <= TextList::MaxLineBytes) {
                const bool lineFeed = stop < end && *stop == '\n';
                // Both bytes must be in this block. A line whose CR is the block's last byte goes
                // the slower way, through m_line and m_carriageReturn.
                const bool crlf = stop + 1 < end && stop[0] == '\r' && stop[1] == '\n';
                if (lineFeed || crlf) {
                    lineEnded(QByteArrayView(at, stop - at));
                    at = stop + (crlf ? 2 : 1);
                    continue;
                }
            }
            // One byte more than the bound is enough to show that a line is too long, so m_line
            // never grows past that. Room is at least 1 here, because a line over the bound has
            // already ended the loop.
            const qsizetype room = TextList::MaxLineBytes + 1 - m_line.size();
            const qsizetype taken = std::min<qsizetype>(stop - at, room);
            m_line.append(at, taken);
            at += taken;
            if (m_line.size() > TextList::MaxLineBytes) {
                refuse(TextList::Refusal::Reason::LineTooLong,
                    QStringLiteral("is longer than any word can be (more than %1 bytes, starting "
                                   "\"%2...\")")
                        .arg(TextList::MaxLineBytes)
                        .arg(quotedStart()));
            }
        }
        return !m_refusal;
    }

    std::optional<TextList::Refusal> finish()
    {
        // A carriage return as the very last byte ends its line like a CRLF; it is not refused as
        // one standing alone.
        if (!m_refusal && (!m_line.isEmpty() || m_carriageReturn))
            endLine();
        return std::move(m_refusal);
    }

    void failToRead(const QString& reason)
    {
        m_refusal = TextList::Refusal { TextList::Refusal::Reason::Unreadable, 0, reason };
    }

private:
    void refuse(TextList::Refusal::Reason reason, const QString& text)
    {
        m_refusal = TextList::Refusal { reason, m_number, text };
    }

    QString quotedStart() const
    {
        // A cut between the two bytes of "é" (C3 A9) would land on A9, so it steps back to C3 and
        // leaves the whole letter out.
        qsizetype cut = std::min(TextList::QuotedBytes, m_line.size());
        // Never half of a character.
        while (cut > 0 && cut < m_line.size()
            && (static_cast<unsigned char>(m_line[cut]) & 0xC0) == 0x80)
            --cut;
        return characters::forDisplay(QString::fromUtf8(m_line.first(cut)));
    }

    void endLine()
    {
        // lineEnded looks at m_line's own bytes, so clearing has to wait until it returns.
        lineEnded(m_line);
        if (!m_refusal)
            m_line.clear();
    }

    void lineEnded(QByteArrayView line)
    {
        if (m_number == 1 && line.startsWith(ByteOrderMark))
            line = line.sliced(ByteOrderMark.size());
        // Plain ASCII is valid UTF-8 and cannot hold the mark, so such a line skips both checks.
        if (!isAscii(line)) {
            if (!line.isValidUtf8()) {
                refuse(TextList::Refusal::Reason::NotUtf8, QStringLiteral("is not UTF-8 text"));
                return;
            }
            if (line.contains(ByteOrderMark)) {
                refuse(TextList::Refusal::Reason::ByteOrderMarkInside,
                    QStringLiteral("holds a byte-order mark (U+FEFF), which belongs only at the "
                                   "very start of a file; it may be two files joined together"));
                return;
            }
        }
        // Trimmed as a string is: the ASCII blanks from the bytes, and where a character beyond
        // ASCII is left at an end, which may be a blank of its own, by the string.
        while (!line.isEmpty() && isAsciiBlank(line.front()))
            line = line.sliced(1);
        while (!line.isEmpty() && isAsciiBlank(line.back()))
            line.chop(1);
        QByteArray trimmed;
        if (!line.isEmpty()
            && ((static_cast<unsigned char>(line.front()) | static_cast<unsigned char>(line.back()))
                & 0x80)) {
            // The new bytes are kept in trimmed, declared outside this block, because line goes on
            // pointing at them until the word is handed on.
            trimmed = QString::fromUtf8(line).trimmed().toUtf8();
            line = trimmed;
        }
        // Tested after trimming, so an indented "#" also marks a line to skip. Skipped lines still
        // count in m_number, which keeps the reported numbers those of the text.
        if (!line.isEmpty() && line.front() != '#')
            m_take(m_number, line);
        ++m_number;
    }

    // A reference, so the function given must outlive the Reader.
    const TextList::Take& m_take;
    std::optional<TextList::Refusal> m_refusal;
    QByteArray m_line;
    int m_number = 1;
    bool m_carriageReturn = false;
};

std::optional<TextList::Refusal> readSource(const TextList::Source& source, Reader& reader)
{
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

// A list of the words handed to it, or the refusal and no word.
class Kept {
public:
    const TextList::Take& take() const { return m_take; }
    TextList list(std::optional<TextList::Refusal> refusal)
    {
        if (refusal)
            m_list.words.clear();
        m_list.refusal = std::move(refusal);
        return std::move(m_list);
    }

private:
    TextList m_list;
    // Captures this, so a Kept must stay where it was made; a copy's function would still fill the
    // first one's list.
    TextList::Take m_take = [this](int number, QByteArrayView word) {
        m_list.words.append({ number, QString::fromUtf8(word) });
    };
};

} // namespace

TextList TextList::read(QByteArrayView bytes)
{
    Kept kept;
    Reader reader(kept.take());
    reader.feed(bytes);
    // What feed returns can be ignored, since finish gives the same refusal.
    return kept.list(reader.finish());
}

TextList TextList::read(const Source& source)
{
    Kept kept;
    return kept.list(read(source, kept.take()));
}

TextList TextList::readFile(const QString& path)
{
    Kept kept;
    return kept.list(readFile(path, kept.take()));
}

std::optional<TextList::Refusal> TextList::read(const Source& source, const Take& take)
{
    Reader reader(take);
    return readSource(source, reader);
}

std::optional<TextList::Refusal> TextList::readFile(const QString& path, const Take& take)
{
    Reader reader(take);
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
    // Holds a view, so the bytes must outlive the function. Ten bytes read with room for four come
    // as 4, 4, 2 and then 0, which readSource takes as the end.
    return [bytes, at = qsizetype(0)](char* into, qsizetype room) mutable {
        const qsizetype taken = std::min(room, bytes.size() - at);
        std::copy_n(bytes.data() + at, taken, into);
        at += taken;
        return taken;
    };
}
