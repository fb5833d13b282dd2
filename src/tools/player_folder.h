// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// The folder that holds a player's word list: ${XDG_DATA_HOME:-$HOME/.local/share}/wordrop.
// An empty or relative XDG_DATA_HOME counts as unset, as the XDG rules say; a HOME that is
// missing, empty or relative leaves no folder, since a relative one would make the list
// wherever the command happens to run.
struct PlayerFolder {
    QString path; // empty when there is none
    QString problem; // why there is none

    static PlayerFolder from(const QByteArray& xdgDataHome, const QByteArray& home, bool homeSet);
    // From the process's environment.
    static PlayerFolder ofThisUser();
};
