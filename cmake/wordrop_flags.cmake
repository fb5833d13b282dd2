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
