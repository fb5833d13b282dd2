// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings module's two operations: reading a key from the files it may be in, and
// writing one.
#include "settings/settings_reader.h"
#include "settings/settings_writer.h"
