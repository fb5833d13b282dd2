# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run last by `cmake --install`: keeps a list of the files installed for each install root
# (DESTDIR and prefix) in the build folder, beside CMake's own install_manifest.txt, which
# only ever names the last install. Uninstalling one prefix then never needs the list of
# another.

cmake_policy(VERSION 3.25)

set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
cmake_path(SET root NORMALIZE "${root}")
string(REGEX REPLACE "^/+|/+$" "" root "${root}")
set(manifest "${WORDROP_MANIFEST_DIR}/${root}/install_manifest.txt")
list(REMOVE_DUPLICATES CMAKE_INSTALL_MANIFEST_FILES)
list(JOIN CMAKE_INSTALL_MANIFEST_FILES "\n" content)
file(WRITE "${manifest}" "${content}\n")
message(STATUS "Install manifest: ${manifest}")
