# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Reads NEWS.md, the one record of the releases, for the AppStream metadata. Each
# "## VERSION (YYYY-MM-DD)" section is one release and each "- " item one change (an item goes
# on over the indented lines below it). The metadata needs times that strictly fall from the
# newest entry down, since the AppStream tools order releases by them: a
# release is taken to be at noon (UTC) of its day, and one dated the same day as the one above
# it a second before that one.
#
#   wordrop_read_news(NEWS_FILE NEWEST_EPOCH)
#
# sets, in the caller's scope, WORDROP_NEWS_COUNT and, for each release I from 1 (the newest)
# on, WORDROP_NEWS_VERSION_<I>, WORDROP_NEWS_EPOCH_<I> and WORDROP_NEWS_CHANGES_<I>, a list of
# the changes in which each ";" is written as WORDROP_NEWS_SEMICOLON. NEWEST_EPOCH, when not
# empty, is the time of a build newer than every release: each release is older than it.

set(WORDROP_NEWS_SEMICOLON "<wordrop-semicolon>")

function(wordrop_day_epoch out day)
    execute_process(COMMAND env LC_ALL=C TZ=UTC date -u -d "${day} 12:00:00" +%s
        OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "NEWS.md: \"${day}\" is not a date")
    endif()
    set(${out} "${epoch}" PARENT_SCOPE)
endfunction()

# FORMAT is date's, for example -R for the changelog or +%F for the metadata.
function(wordrop_format_epoch out epoch format)
    execute_process(COMMAND env LC_ALL=C TZ=UTC date -u -d @${epoch} ${format}
        OUTPUT_VARIABLE text OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "date could not write the time ${epoch}")
    endif()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(wordrop_read_news news_file newest_epoch)
    file(READ "${news_file}" news)
    string(REPLACE ";" "${WORDROP_NEWS_SEMICOLON}" news "${news}")
    string(REPLACE "\n" ";" news "${news}")
    set(count 0)
    set(change "")
    set(newer_epoch "${newest_epoch}")
    foreach(line IN LISTS news)
        if(line MATCHES "^## ([0-9][0-9A-Za-z.+~]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
            if(NOT change STREQUAL "")
                list(APPEND changes_${count} "${change}")
                set(change "")
            endif()
            math(EXPR count "${count} + 1")
            set(version_${count} "${CMAKE_MATCH_1}")
            set(changes_${count} "")
            wordrop_day_epoch(epoch "${CMAKE_MATCH_2}")
            if(NOT newer_epoch STREQUAL "" AND NOT epoch LESS newer_epoch)
                math(EXPR epoch "${newer_epoch} - 1")
            endif()
            set(epoch_${count} ${epoch})
            set(newer_epoch ${epoch})
        elseif(count GREATER 0 AND line MATCHES "^- (.*)$")
            if(NOT change STREQUAL "")
                list(APPEND changes_${count} "${change}")
            endif()
            set(change "${CMAKE_MATCH_1}")
        elseif(count GREATER 0 AND line MATCHES "^  +(.*)$" AND NOT change STREQUAL "")
            string(APPEND change " ${CMAKE_MATCH_1}")
        elseif(NOT change STREQUAL "")
            list(APPEND changes_${count} "${change}")
            set(change "")
        endif()
    endforeach()
    if(NOT change STREQUAL "")
        list(APPEND changes_${count} "${change}")
    endif()
    if(count EQUAL 0)
        message(FATAL_ERROR "${news_file} names no release (\"## VERSION (YYYY-MM-DD)\")")
    endif()
    set(WORDROP_NEWS_COUNT ${count} PARENT_SCOPE)
    foreach(i RANGE 1 ${count})
        if(changes_${i} STREQUAL "")
            message(FATAL_ERROR "${news_file}: the release ${version_${i}} lists no change")
        endif()
        set(WORDROP_NEWS_VERSION_${i} "${version_${i}}" PARENT_SCOPE)
        set(WORDROP_NEWS_EPOCH_${i} "${epoch_${i}}" PARENT_SCOPE)
        set(WORDROP_NEWS_CHANGES_${i} "${changes_${i}}" PARENT_SCOPE)
    endforeach()
endfunction()
