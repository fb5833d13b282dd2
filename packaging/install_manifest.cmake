# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run last by `cmake --install`: keeps a list of the files installed for each install root
# (DESTDIR and prefix) in the build folder, beside CMake's own install_manifest.txt, which
# only ever names the last install. Uninstalling one prefix then never needs the list of
# another. Beside it, install_folders.txt names the folders this root's installs made
# (install_folders.cmake noted which were missing), kept over every install to the root.
#
# WORDROP_MANIFEST_DIR in the environment puts the lists elsewhere: the tests' scratch installs
# keep them out of the build folder.

cmake_policy(VERSION 3.25)

if(DEFINED ENV{WORDROP_MANIFEST_DIR})
    set(WORDROP_MANIFEST_DIR "$ENV{WORDROP_MANIFEST_DIR}")
endif()
set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(SET root NORMALIZE "${root}")
string(REGEX REPLACE "^/+|/+$" "" root "${root}")
set(manifest "${WORDROP_MANIFEST_DIR}/${root}/install_manifest.txt")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" content)
file(WRITE "${manifest}" "${content}\n")
message(STATUS "Install manifest: ${manifest}")

# The folders made: those made by an earlier install here and still there, and those this
# install found missing and has made. Without DESTDIR, as the manifest names the files.
set(folders_file "${WORDROP_MANIFEST_DIR}/${root}/install_folders.txt")
set(made)
if(EXISTS "${folders_file}")
    file(STRINGS "${folders_file}" made)
endif()
foreach(folder IN LISTS WORDROP_MISSING_FOLDERS)
    if(IS_DIRECTORY "${folder}")
        string(LENGTH "$ENV{DESTDIR}" destdir_length)
        string(SUBSTRING "${folder}" ${destdir_length} -1 folder)
        list(APPEND made "${folder}")
    endif()
endforeach()
list(REMOVE_DUPLICATES made)
list(SORT made)
list(JOIN made "\n" content)
file(WRITE "${folders_file}" "${content}\n")
