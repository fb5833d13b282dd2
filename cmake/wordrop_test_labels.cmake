# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# What each test needs beyond the build, as CTest labels; the one place that says so:
#
#   unit            nothing but the build and its Build-Depends: the Debian package's build
#                   runs these (ctest -L unit), with no display, package tools or screen reader
#   display         an X server (Xvfb, started by the test itself)
#   screen-reader   the accessibility bus and the screen reader, under an X server
#   package         the package tools (dpkg-dev, debhelper, lintian, autopkgtest, devscripts'
#                   hardening-check, reuse, the AppStream and desktop-entry checkers, man, git),
#                   or the Debian package itself, built from the commit
#
# The project's CI runs every label (scripts/test.sh runs the whole suite). A test named in no
# list below is a unit test: wordrop_add_test gives its programs' tests that label, and
# wordrop_label_tests the others of a folder.

set(WORDROP_DISPLAY_TESTS
    shell.window_titles
    packaging.launcher_box
    packaging.deb_starts
    editor.word_list_teacher_road)
set(WORDROP_SCREEN_READER_TESTS
    shell.screen_reader_game
    shell.screen_reader_editor
    shell.screen_reader_word_list)
set(WORDROP_PACKAGE_TESTS
    packaging.deb_builds
    packaging.deb_lintian
    packaging.deb_hardening
    packaging.deb_starts
    packaging.deb_autopkgtest
    packaging.version_history
    packaging.debian_changelog
    packaging.build_hardening
    packaging.reuse_lint
    packaging.copyright
    packaging.metainfo_valid
    packaging.metainfo_valid_relaxed
    packaging.desktop_entry_installed
    packaging.man_pages)

# Labels every test of the calling folder as the lists above say, once the folder's
# CMakeLists.txt has been read to its end (so it is called anywhere in it, or from a function
# that folder calls).
function(wordrop_label_tests)
    get_property(scheduled DIRECTORY PROPERTY WORDROP_TESTS_LABELLED SET)
    if(NOT scheduled)
        set_property(DIRECTORY PROPERTY WORDROP_TESTS_LABELLED TRUE)
        cmake_language(DEFER CALL _wordrop_label_folder_tests)
    endif()
endfunction()

function(_wordrop_label_folder_tests)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        set(labels "")
        if(test IN_LIST WORDROP_DISPLAY_TESTS)
            list(APPEND labels display)
        endif()
        if(test IN_LIST WORDROP_SCREEN_READER_TESTS)
            list(APPEND labels screen-reader)
        endif()
        if(test IN_LIST WORDROP_PACKAGE_TESTS)
            list(APPEND labels package)
        endif()
        if(labels STREQUAL "")
            set(labels unit)
        endif()
        set_tests_properties(${test} PROPERTIES LABELS "${labels}")
    endforeach()
endfunction()
