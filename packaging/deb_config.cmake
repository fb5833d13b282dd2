# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Read by CPack when it makes the package: the maintainer is the person making it, named by
# DEBFULLNAME and DEBEMAIL as for Debian's own tools. Nothing is made up in their place.

cmake_policy(VERSION 3.25)

if(CPACK_GENERATOR STREQUAL "DEB")
    set(name "$ENV{DEBFULLNAME}")
    set(email "$ENV{DEBEMAIL}")
    # DEBEMAIL may carry the name too, as "Name <address>".
    if(email MATCHES "^(.*[^ ]) *<([^<>]+)>$")
        if(name STREQUAL "")
            set(name "${CMAKE_MATCH_1}")
        endif()
        set(email "${CMAKE_MATCH_2}")
    endif()
    string(STRIP "${name}" name)
    string(STRIP "${email}" email)
    if(name STREQUAL "" OR email STREQUAL "")
        message(FATAL_ERROR "The package needs its maintainer: set DEBFULLNAME to your name and "
                            "DEBEMAIL to your e-mail address, then make it again.")
    endif()
    if(NOT email MATCHES "^[^@ <>]+@[^@ <>.]+(\\.[^@ <>.]+)+$" OR email MATCHES "@localhost")
        message(FATAL_ERROR "DEBEMAIL is \"${email}\", which is no address mail can reach; set "
                            "it to your own e-mail address.")
    endif()
    if(name MATCHES "[<>\n]")
        message(FATAL_ERROR "DEBFULLNAME must not hold <, > or a line break.")
    endif()
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${name} <${email}>")
endif()
