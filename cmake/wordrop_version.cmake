# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The one version of Wordrop, and the package version made from it and the commit it is built
# from, so that a package built from a later commit always upgrades one built from an earlier
# one:
#
#   WORDROP_VERSION           the project's version, 2.0.0
#   WORDROP_PACKAGE_VERSION   2.0.0+git<commit time>.<short hash>; 2.0.0~unknown when the
#                             commit cannot be known, which sorts below every such build; or
#                             WORDROP_GIVEN_VERSION, where the package build names it
#   WORDROP_RELEASE_EPOCH     the time of that commit in seconds, empty when unknown
#   WORDROP_COMMIT            the commit's full hash, empty when unknown
#
# The commit comes from git in a checkout, and from cmake/wordrop_archive.cmake in a tree that
# `git archive` wrote (a source package's tarball), so both give the same version. The commit
# time, unlike a count of commits, is there in a tarball too; the hash is cut to 7 characters
# here in both cases, as git's own short form varies in length. In a checkout the configure step
# is re-run whenever HEAD moves, so the figures are never stale. The version reaches the
# programs through the generated header wordrop_version.h (target wordrop_version).

set(WORDROP_VERSION ${PROJECT_VERSION})
set(WORDROP_PACKAGE_VERSION ${WORDROP_VERSION}~unknown)
set(WORDROP_RELEASE_EPOCH "")
set(WORDROP_COMMIT "")
set(wordrop_version_source "")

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

# "<commit time> <full hash>", from git or from the tarball's file.
set(wordrop_commit_line "")

# .git is a folder in a clone and a file naming the real one in a worktree; git itself says
# where HEAD and the branch it names are kept in either case. Only the tree's own .git counts:
# a tarball unpacked inside another repository is not a commit of that one.
if(EXISTS ${CMAKE_SOURCE_DIR}/.git)
    find_package(Git QUIET)
    if(NOT GIT_FOUND)
        set(wordrop_version_source "git was not found")
    else()
        wordrop_git(wordrop_commit_line log -1 "--format=%ct %H" HEAD)
        if(wordrop_commit_line STREQUAL "")
            set(wordrop_version_source "git could not read the history (${wordrop_git_error})")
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
else()
    include(${CMAKE_CURRENT_LIST_DIR}/wordrop_archive.cmake)
    set(wordrop_commit_line "${WORDROP_ARCHIVE_COMMIT}")
    if(NOT wordrop_commit_line MATCHES "^[0-9]+ [0-9a-f]+$")
        set(wordrop_version_source "the tree has no history, and cmake/wordrop_archive.cmake "
                                   "names no commit (it is filled in by git archive)")
        set(wordrop_commit_line "")
    endif()
endif()

if(wordrop_commit_line MATCHES "^([0-9]+) ([0-9a-f]+)$")
    set(WORDROP_RELEASE_EPOCH ${CMAKE_MATCH_1})
    set(WORDROP_COMMIT ${CMAKE_MATCH_2})
    string(SUBSTRING ${WORDROP_COMMIT} 0 7 wordrop_short_hash)
    set(WORDROP_PACKAGE_VERSION ${WORDROP_VERSION}+git${WORDROP_RELEASE_EPOCH}.${wordrop_short_hash})
endif()

# The Debian package's build names the version itself, the upstream part of its changelog's
# (debian/rules), so that the package, the programs and the metadata say one version whether it
# is built from a clone (the release, 2.0.0) or by scripts/package.sh (a snapshot entry,
# 2.0.0+git...). It is this project's version or a later build of it, nothing else.
set(WORDROP_GIVEN_VERSION "" CACHE STRING
    "The version to build, as the package's changelog names it (empty: made from the history)")
if(NOT WORDROP_GIVEN_VERSION STREQUAL "")
    string(LENGTH "${WORDROP_VERSION}" wordrop_length)
    string(SUBSTRING "${WORDROP_GIVEN_VERSION}" 0 ${wordrop_length} wordrop_given_base)
    string(SUBSTRING "${WORDROP_GIVEN_VERSION}" ${wordrop_length} -1 wordrop_given_rest)
    if(NOT wordrop_given_base STREQUAL WORDROP_VERSION
       OR NOT wordrop_given_rest MATCHES "^([+~][0-9A-Za-z.+~]+)?$")
        message(FATAL_ERROR "WORDROP_GIVEN_VERSION is ${WORDROP_GIVEN_VERSION}, which is not "
            "Wordrop ${WORDROP_VERSION} nor a build of it: debian/changelog and the project's "
            "version in CMakeLists.txt must agree")
    endif()
    set(WORDROP_PACKAGE_VERSION ${WORDROP_GIVEN_VERSION})
elseif(WORDROP_COMMIT STREQUAL "" AND NOT wordrop_version_source STREQUAL "")
    string(CONCAT wordrop_version_message ${wordrop_version_source})
    message(WARNING "${wordrop_version_message}: the version is ${WORDROP_PACKAGE_VERSION}, "
                    "which every build from a known commit upgrades")
endif()
message(STATUS "Wordrop ${WORDROP_VERSION}, package version ${WORDROP_PACKAGE_VERSION}")

set(WORDROP_VERSION_HEADER_DIR ${CMAKE_BINARY_DIR}/generated)
file(CONFIGURE OUTPUT ${WORDROP_VERSION_HEADER_DIR}/wordrop_version.h
    CONTENT "#pragma once\n\n#define WORDROP_VERSION \"@WORDROP_PACKAGE_VERSION@\"\n" @ONLY)
add_library(wordrop_version INTERFACE)
target_include_directories(wordrop_version INTERFACE ${WORDROP_VERSION_HEADER_DIR})
