// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLatin1StringView>
#include <QtGlobal>

namespace support {

// Leaves out what the offscreen platform says each time a window is raised or sized, which is
// not news; every other message of Qt goes where it went before. For the tests' and the
// benchmarks' main, before the application is made.
inline void quietOffscreenNotices()
{
    static QtMessageHandler passOn = nullptr;
    passOn = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg
                && text.startsWith(QLatin1StringView("This plugin does not support")))
                return;
            passOn(type, context, text);
        });
}

} // namespace support
