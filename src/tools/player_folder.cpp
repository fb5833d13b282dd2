// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/player_folder.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

// Works out the player's folder: ofThisUser reads the environment and hands it to from, which
// decides on its arguments alone. An absolute XDG_DATA_HOME wins and HOME is then not looked at;
// otherwise HOME must be set, not empty and absolute. Either path or problem is filled, never
// both.
PlayerFolder PlayerFolder::from(const QByteArray& xdgDataHome, const QByteArray& home, bool homeSet)
{
    if (xdgDataHome.startsWith('/'))
        return { QDir::cleanPath(QFile::decodeName(xdgDataHome) + QStringLiteral("/wordrop")), {} };
    if (!homeSet)
        return { {}, QStringLiteral("HOME is not set, so there is no folder for your word list") };
    if (home.isEmpty())
        return { {}, QStringLiteral("HOME is empty, so there is no folder for your word list") };
    if (!home.startsWith('/'))
        return { {},
            QStringLiteral("HOME (\"%1\") is not an absolute path, so there is no folder for your "
                           "word list")
                .arg(QFile::decodeName(home)) };
    return { QDir::cleanPath(QFile::decodeName(home) + QStringLiteral("/.local/share/wordrop")),
        {} };
}

PlayerFolder PlayerFolder::ofThisUser()
{
    const char* home = std::getenv("HOME");
    const char* data = std::getenv("XDG_DATA_HOME");
    // HOME needs a flag beside its bytes, since unset and empty have messages of their own.
    return from(data ? QByteArray(data) : QByteArray(), home ? QByteArray(home) : QByteArray(),
        home != nullptr);
}
