# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The one version of Wordrop, and the package version made from it and the history, so that a
# package built from a later commit always upgrades one built from an earlier one:
#
#   WORDROP_VERSION           the project's version, 2.0.0
#   WORDROP_PACKAGE_VERSION   2.0.0+git<commits up to HEAD>.<short hash>, or 2.0.0 outside git
#   WORDROP_RELEASE_EPOCH     the time of HEAD's commit in seconds, empty outside git
#
# The configure step is re-run whenever HEAD moves, so the figures are never stale. The
# version reaches the programs through the generated header wordrop_version.h (target
# wordrop_version).

set(WORDROP_VERSION ${PROJECT_VERSION})
set(WORDROP_PACKAGE_VERSION ${WORDROP_VERSION})
set(WORDROP_RELEASE_EPOCH "")

function(wordrop_git out)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${CMAKE_SOURCE_DIR} ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE error
        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
        set(${out} "${output}" PARENT_SCOPE)
    else()
        set(${out} "" PARENT_SCOPE)
        set(wordrop_git_error "${error}" PARENT_SCOPE)
    endif()
endfunction()

# .git is a folder in a clone and a file naming the real one in a worktree; git itself says
# where HEAD and the branch it names are kept in either case.
if(EXISTS ${CMAKE_SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(NOT GIT_FOUND)
        message(WARNING "git not found: the package version is a plain ${WORDROP_VERSION}, "
                        "which a later build cannot upgrade")
    else()
        wordrop_git(count rev-list --count HEAD)
        wordrop_git(hash rev-parse --short=7 HEAD)
        wordrop_git(epoch log -1 --format=%ct HEAD)
        if(count STREQUAL "" OR hash STREQUAL "" OR epoch STREQUAL "")
            message(WARNING "git could not read the history (${wordrop_git_error}): the package "
                            "version is a plain ${WORDROP_VERSION}")
        else()
            set(WORDROP_PACKAGE_VERSION ${WORDROP_VERSION}+git${count}.${hash})
            set(WORDROP_RELEASE_EPOCH ${epoch})
        endif()

        # HEAD names a branch whose ref is a file of its own or a line of packed-refs; a commit
        # rewrites one of them, a checkout rewrites HEAD, and the reflog grows with every move.
        wordrop_git(branch symbolic-ref -q HEAD)
        set(watched HEAD packed-refs logs/HEAD)
        if(NOT branch STREQUAL "")
            list(APPEND watched ${branch})
        endif()
        foreach(name IN LISTS watched)
            wordrop_git(path rev-parse --path-format=absolute --git-path ${name})
            if(NOT path STREQUAL "" AND EXISTS ${path})
                set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                    ${path})
            endif()
        endforeach()
    endif()
endif()
message(STATUS "Wordrop ${WORDROP_VERSION}, package version ${WORDROP_PACKAGE_VERSION}")

set(WORDROP_VERSION_HEADER_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${WORDROP_VERSION_HEADER_DIR}/wordrop_version.h
    CONTENT "#pragma once\n\n#define WORDROP_VERSION \"@WORDROP_PACKAGE_VERSION@\"\n" @ONLY)
add_library(wordrop_version INTERFACE)
target_include_directories(wordrop_version INTERFACE ${WORDROP_VERSION_HEADER_DIR})
