# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Installs the menu entry with the installed launcher's absolute path in its Exec key, so the
# menu starts the game whatever the session's PATH holds. Run at install time, after
# install_layout.cmake: the path is the install's prefix without DESTDIR, where the launcher
# will be once the tree is in place.

cmake_policy(VERSION 3.25)

if(IS_ABSOLUTE "${WORDROP_COMMAND_DIR}")
    set(launcher "${WORDROP_COMMAND_DIR}/wordrop")
else()
    set(launcher "${CMAKE_INSTALL_PREFIX}/${WORDROP_COMMAND_DIR}/wordrop")
endif()
cmake_path(SET launcher NORMALIZE "${launcher}")
if(NOT IS_ABSOLUTE "${launcher}")
    message(FATAL_ERROR "The install prefix \"${CMAKE_INSTALL_PREFIX}\" is not an absolute path; "
                        "the menu entry needs the launcher's absolute path.")
endif()
set(controls)
foreach(code RANGE 1 31)
    string(ASCII ${code} control)
    string(APPEND controls "${control}")
endforeach()
string(ASCII 127 delete)
if(launcher MATCHES "[${controls}${delete}]")
    message(FATAL_ERROR "The launcher's path \"${launcher}\" holds a control character, which a "
                        "menu entry cannot hold; install to another prefix.")
endif()

# The desktop entry rules: an argument holding a reserved character is put in double quotes,
# inside which " ` $ and \ take a backslash; a literal % is %%; and the value as a whole is a
# string, in which every backslash is written twice.
set(exec "${launcher}")
if(exec MATCHES [=[[] "'\><~|&;$*?#()`]]=])
    string(REPLACE [[\]] [[\\]] exec "${exec}")
    string(REPLACE [["]] [[\"]] exec "${exec}")
    string(REPLACE [[`]] [[\`]] exec "${exec}")
    string(REPLACE [[$]] [[\$]] exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "%" "%%" exec "${exec}")
string(REPLACE [[\]] [[\\]] WORDROP_EXEC "${exec}")

# A folder of this install's own, so installs to several prefixes at once do not meet.
string(SHA1 key "$ENV{DESTDIR}|${CMAKE_INSTALL_PREFIX}")
set(stage "${WORDROP_DESKTOP_STAGE}/${key}")
configure_file("${WORDROP_DESKTOP_IN}" "${stage}/${WORDROP_DESKTOP_NAME}" @ONLY)
file(INSTALL "${stage}/${WORDROP_DESKTOP_NAME}"
    DESTINATION "${CMAKE_INSTALL_PREFIX}/${WORDROP_APPLICATIONS_DIR}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
