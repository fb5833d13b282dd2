// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout.h"

#include <gtest/gtest.h>

namespace {

// The screens under test get the program's own fonts and style.
class WidgetEnvironment final : public testing::Environment {
public:
    void SetUp() override { layout::prepareApplication(); }
};

const auto* const environment = testing::AddGlobalTestEnvironment(new WidgetEnvironment);

} // namespace
