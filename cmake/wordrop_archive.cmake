# SPDX-FileCopyrightText: 2026 The Wordrop developers
# SPDX-License-Identifier: GPL-3.0-or-later
#
# The commit a `git archive` tarball was made from: git fills in the line below as it writes the
# tarball (export-subst in .gitattributes), so a tree with no history still knows its version.
# In a checkout the line is left as it stands, and wordrop_version.cmake asks git instead.
set(WORDROP_ARCHIVE_COMMIT "$Format:%ct %H$")
