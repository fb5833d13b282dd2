// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The names of a word list's two files in its folder, for a program that looks for a list
// without reading it and links no Qt: the launcher.
namespace listFiles {

inline constexpr const char* Count = "stat.dat";
inline constexpr const char* Words = "words.txt";

} // namespace listFiles
