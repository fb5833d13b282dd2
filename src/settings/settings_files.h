// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files a setting may be in, in the order they are read: the user's own, the system's, and
// the default that ships with the program. The first file that holds a key decides.
struct SettingsFiles {
    static constexpr const char* FileName = "wordrop.conf";

    // Empty when the environment names no settings folder of the user's own; a setting is then
    // not looked for at all, since the user's own value could not be.
    QString user;
    QString system;
    QStringList shipped;

    // The user's file, /etc/xdg/wordrop/wordrop.conf, and the shipped default beside the
    // executable (build tree), or in ../share/games/wordrop (from bin/ or games/) or
    // ../../share/games/wordrop (from libexec/wordrop/).
    static SettingsFiles standard();
    // From the process's environment.
    static QString userFile();
    // $XDG_CONFIG_HOME/wordrop/wordrop.conf where XDG_CONFIG_HOME is an absolute path,
    // else $HOME/.config/wordrop/wordrop.conf where HOME is; otherwise nothing.
    static QString userFile(const QByteArray& xdgConfigHome, const QByteArray& home);
    // The folder of the environment that the user's file is under: XDG_CONFIG_HOME where it
    // is absolute, else HOME; otherwise nothing. Whoever owns it is whose settings they are.
    static QString userFolder();
    static QString userFolder(const QByteArray& xdgConfigHome, const QByteArray& home);
    static QStringList shippedFiles(const QString& executableDir);

    // Every file, in order, each once.
    QStringList all() const;
};
