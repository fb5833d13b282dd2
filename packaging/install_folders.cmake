# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by `cmake --install` before any file is put in place: notes which of the folders the
# install puts files into (WORDROP_INSTALL_FOLDERS, under the prefix, and the commands' folder)
# are not there yet, nor the folders above them up to the install root. install_manifest.cmake
# keeps the list of those the install then made, so that uninstalling removes them and no
# folder that was there before.

cmake_policy(VERSION 3.25)

set(wordrop_root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(SET wordrop_root NORMALIZE "${wordrop_root}")
string(REGEX REPLACE "(.)/+$" "\\1" wordrop_root "${wordrop_root}")

set(WORDROP_MISSING_FOLDERS)
foreach(folder IN LISTS WORDROP_INSTALL_FOLDERS WORDROP_COMMAND_DIR)
    if(IS_ABSOLUTE "${folder}")
        set(folder "$ENV{DESTDIR}${folder}")
    else()
        set(folder "${wordrop_root}/${folder}")
    endif()
    cmake_path(SET folder NORMALIZE "${folder}")
    string(REGEX REPLACE "(.)/+$" "\\1" folder "${folder}")
    # The folder and those above it, up to the install root itself.
    while(NOT EXISTS "${folder}")
        list(APPEND WORDROP_MISSING_FOLDERS "${folder}")
        if(folder STREQUAL wordrop_root)
            break()
        endif()
        cmake_path(GET folder PARENT_PATH folder)
        string(LENGTH "${folder}" length)
        string(LENGTH "${wordrop_root}" root_length)
        if(length LESS root_length)
            break()
        endif()
    endwhile()
endforeach()
list(REMOVE_DUPLICATES WORDROP_MISSING_FOLDERS)
