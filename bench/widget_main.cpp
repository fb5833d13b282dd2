// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/layout.h"
#include "support/quiet_qt_messages.h"

#include <QApplication>

#include <benchmark/benchmark.h>

// The screens are made as the program makes them: with its fonts and style, and without a
// display unless another platform is asked for.
int main(int argc, char** argv)
{
    support::quietOffscreenNotices();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    layout::prepareApplication();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
