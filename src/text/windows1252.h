// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The single-byte character set of the words file. Every byte decodes to one code point;
// the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the
// code point of the same number, so any record read back and written again is unchanged.
namespace windows1252 {

QString decode(const QByteArray& bytes);

// Whether the code point has a byte of its own.
bool holds(char32_t codePoint);

// The bytes of the text, or nothing when a character has no byte of its own.
std::optional<QByteArray> encode(const QString& text);

} // namespace windows1252
