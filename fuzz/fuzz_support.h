// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// The entry point of each target: libFuzzer calls it with every input it makes, and the
// replayer (replay_main.cpp) with every file of the target's corpus.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// Reports a property that does not hold and aborts, so that libFuzzer keeps the input and the
// replayer fails.
[[noreturn]] void fail(const char* file, int line, const char* condition, const QString& detail);

// The store works on the files of the working directory. The first call moves the process into
// a private, empty directory (removed when the process ends); later calls only return to it, in
// case an input made the program leave it.
void enterWorkDir();

// Replaces the file of the working directory with exactly these bytes.
void writeFile(const char* name, const QByteArray& bytes);
// The whole file, or a null QByteArray when it cannot be read.
QByteArray readFile(const char* name);

// Text for a report: the bytes in hex, the text as UTF-16 units in hex.
QString hex(const QByteArray& bytes);
QString units(const QString& text);

} // namespace fuzz

// The detail is only worked out when the condition fails.
#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                                \
    } while (false)
