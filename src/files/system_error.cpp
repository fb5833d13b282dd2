// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/system_error.h"

QString systemErrorText(int error)
{
    if (error == 0)
        return {};
    return qt_error_string(error);
}
