// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The system's reason for a failure, as messages put it in brackets after what failed: "No
// space left on device" for ENOSPC. Empty for 0, which is no failure of the system's.
QString systemErrorText(int error);
