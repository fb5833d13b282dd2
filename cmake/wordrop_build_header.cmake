# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What the build decides and the programs must know, written once into the generated header
# wordrop_build.h (target wordrop_build_header), so that no source repeats it:
#
#   WORDROP_APP_ID               the desktop's id of the program (top-level CMakeLists.txt)
#   WORDROP_PROGRAM_ICON_SIZES   the icon's renderings built into the program
#                                (top-level CMakeLists.txt; the installed sizes are packaging's)
#   WORDROP_SHIPPED_DIR          where the shipped word list and settings are installed, under
#                                the prefix; the header holds the way there from each folder a
#                                program can stand in
include(GNUInstallDirs)

set(WORDROP_SHIPPED_DIR ${CMAKE_INSTALL_DATADIR}/games/wordrop)

function(wordrop_install_path out dir)
    if(IS_ABSOLUTE ${dir})
        set(${out} ${dir} PARENT_SCOPE)
    else()
        set(${out} ${CMAKE_INSTALL_PREFIX}/${dir} PARENT_SCOPE)
    endif()
endfunction()

# In a build tree the shipped files stand beside the program; installed, the commands stand in
# bin/ (games/ under /usr) and the game in libexec/wordrop/.
set(ways .)
wordrop_install_path(shipped ${WORDROP_SHIPPED_DIR})
foreach(program_dir IN ITEMS ${CMAKE_INSTALL_BINDIR} games ${CMAKE_INSTALL_LIBEXECDIR}/wordrop)
    wordrop_install_path(from ${program_dir})
    file(RELATIVE_PATH way ${from} ${shipped})
    list(APPEND ways ${way})
endforeach()
list(REMOVE_DUPLICATES ways)
list(JOIN ways "\", \"" shipped_from_program)
set(shipped_from_program "\"${shipped_from_program}\"")

list(JOIN WORDROP_PROGRAM_ICON_SIZES ", " icon_sizes)

set(WORDROP_BUILD_HEADER_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${WORDROP_BUILD_HEADER_DIR}/wordrop_build.h CONTENT [[
#pragma once

// Written by the build from cmake/wordrop_build_header.cmake; change the build, not this file.
namespace build {

// The id the desktop knows the program by: its menu entry, metadata and icon carry this name.
inline constexpr char ApplicationId[] = "@WORDROP_APP_ID@";

// The sizes of the icon's renderings built into the program, each the resource
// ":/icons/<size>x<size>/<ApplicationId>.png".
inline constexpr int ProgramIconSizes[] = { @icon_sizes@ };

// The folder of the shipped data, relative to the folder of the program that looks for it: its
// own folder first (a build tree puts the default settings there), then the way from each
// folder a program is installed in to the shipped word list and settings.
inline constexpr const char* ShippedDataFromProgram[] = { @shipped_from_program@ };

} // namespace build
]] @ONLY)
add_library(wordrop_build_header INTERFACE)
target_include_directories(wordrop_build_header INTERFACE ${WORDROP_BUILD_HEADER_DIR})
