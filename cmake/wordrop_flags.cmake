# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The compiler and linker flags every target of the project gets: libraries, programs, tests,
# benchmarks and fuzz targets alike. Included once from the top-level CMakeLists.txt, before any
# directory adds a target, so that nothing can be built without them.

# The fuzz build is sanitized throughout, so that every program it makes links against the
# instrumented libraries; fuzz/ adds libFuzzer's coverage to the code under test.
if(WORDROP_SANITIZE OR WORDROP_FUZZ)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# The warnings. They are errors where the cache entry CMAKE_COMPILE_WARNING_AS_ERROR asks for it
# (CI's builds, through scripts/setup.sh), and only printed elsewhere.
add_compile_options(-Wall -Wextra -Wpedantic)

# Hardening: the flags Debian 12's dpkg-buildflags gives with hardening=+all, so that the
# project's own builds are protected as the package is (the package build turns these off and
# takes the distribution's own, which debhelper passes in). Every library gets them too: the
# calls that fortify guards are mostly in the static libraries. Fortify needs the optimiser
# (glibc drops it below -O1, with a warning), so it comes with the optimised build types only;
# the default build is RelWithDebInfo. AddressSanitizer replaces the same calls with checks of
# its own, so sanitized builds go without it.
option(WORDROP_HARDENING "Build with the stack protector, fortify, full RELRO and PIE" ON)
if(WORDROP_HARDENING)
    include(CheckPIESupported)
    check_pie_supported(LANGUAGES CXX)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
    if(NOT (WORDROP_SANITIZE OR WORDROP_FUZZ))
        add_compile_definitions($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:_FORTIFY_SOURCE=2>)
    endif()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
