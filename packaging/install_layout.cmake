# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by `cmake --install` (and so by the package build) before the commands are installed:
# under the prefix /usr the commands go to games/, as Debian wants of a game, and under any other
# prefix to the configured bin folder. The decision is the install's, not the configure step's, because the
# prefix is only known now (`--prefix`, or the package build's /usr).

cmake_policy(VERSION 3.25)

cmake_path(SET wordrop_prefix NORMALIZE "${CMAKE_INSTALL_PREFIX}")
string(REGEX REPLACE "(.)/+$" "\\1" wordrop_prefix "${wordrop_prefix}")
if(wordrop_prefix STREQUAL "/usr")
    set(WORDROP_COMMAND_DIR games)
else()
    set(WORDROP_COMMAND_DIR "${WORDROP_OTHER_COMMAND_DIR}")
endif()
