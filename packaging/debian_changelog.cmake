# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Writes the source package's debian/changelog; run by scripts/package.sh in the tree it exports:
#
#   cmake -DNEWS=NEWS.md -DVERSION=V -DEPOCH=T -DCOMMIT=H -DMAINTAINER="Name <address>"
#         -DOUTPUT=debian/changelog -P debian_changelog.cmake
#
# The first entry is this build, version V dated by its commit's time T (dpkg takes the build's
# SOURCE_DATE_EPOCH from it, so two builds of one commit are dated alike); one entry follows for
# each release of NEWS.md, with its changes. Every entry has the Debian revision 1 and is signed
# by the maintainer, the person making the package.

cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/news.cmake)

foreach(name IN ITEMS NEWS VERSION EPOCH COMMIT MAINTAINER OUTPUT)
    if("${${name}}" STREQUAL "")
        message(FATAL_ERROR "debian_changelog.cmake needs -D${name}=...")
    endif()
endforeach()

# Wraps one change to lines of at most 78 characters: "  * " first, then four blanks.
function(wrap_change out text)
    string(REGEX REPLACE "[ \t\n]+" ";" words "${text}")
    set(result "")
    set(line "  *")
    foreach(word IN LISTS words)
        string(REPLACE "${WORDROP_NEWS_SEMICOLON}" ";" plain "${line} ${word}")
        string(LENGTH "${plain}" length)
        if(length GREATER 78 AND NOT line MATCHES "^ +\\*?$")
            string(APPEND result "${line}\n")
            set(line "   ")
        endif()
        string(APPEND line " ${word}")
    endforeach()
    set(${out} "${result}${line}\n" PARENT_SCOPE)
endfunction()

function(entry out version epoch body)
    wordrop_format_epoch(date ${epoch} -R)
    set(${out} "wordrop (${version}-1) unstable; urgency=medium\n\n${body}\n -- ${MAINTAINER}  ${date}\n"
        PARENT_SCOPE)
endfunction()

wordrop_read_news("${NEWS}" "${EPOCH}")
string(SUBSTRING "${COMMIT}" 0 7 short_commit)
wrap_change(body "A build of commit ${short_commit}, after ${WORDROP_NEWS_VERSION_1}.")
entry(changelog ${VERSION} ${EPOCH} "${body}")
foreach(i RANGE 1 ${WORDROP_NEWS_COUNT})
    set(body "")
    foreach(change IN LISTS WORDROP_NEWS_CHANGES_${i})
        wrap_change(wrapped "${change}")
        string(APPEND body "${wrapped}")
    endforeach()
    entry(release ${WORDROP_NEWS_VERSION_${i}} ${WORDROP_NEWS_EPOCH_${i}} "${body}")
    string(APPEND changelog "\n${release}")
endforeach()
string(REPLACE "${WORDROP_NEWS_SEMICOLON}" ";" changelog "${changelog}")
file(WRITE "${OUTPUT}" "${changelog}")
