// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_files.h"

#include "wordrop_build.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace {

// Works out the paths where settings may be, from the environment and the executable's folder,
// without touching the disk. The paths are cleaned as text, so /usr/bin/../share/games/wordrop
// becomes /usr/share/games/wordrop, which lets all() spot repeats by comparing strings.
QString withConfName(const QString& dir)
{
    return QDir::cleanPath(dir + QLatin1Char('/') + QLatin1String(SettingsFiles::FileName));
}

} // namespace

SettingsFiles SettingsFiles::standard()
{
    // Needs the QCoreApplication to exist; without one the directory is empty and no shipped file
    // is listed.
    return { userFile(), QStringLiteral("/etc/xdg/wordrop/wordrop.conf"),
        shippedFiles(QCoreApplication::applicationDirPath()) };
}

QString SettingsFiles::userFile() { return userFile(qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME")); }

QString SettingsFiles::userFile(const QByteArray& xdgConfigHome, const QByteArray& home)
{
    const QString folder = userFolder(xdgConfigHome, home);
    if (folder.isEmpty())
        return {};
    // Must be the same test as in userFolder(), or ".config" would be added to XDG_CONFIG_HOME
    // instead of HOME.
    const QString config
        = xdgConfigHome.startsWith('/') ? folder : folder + QStringLiteral("/.config");
    return withConfName(config + QStringLiteral("/wordrop"));
}

QString SettingsFiles::userFolder()
{
    return userFolder(qgetenv("XDG_CONFIG_HOME"), qgetenv("HOME"));
}

QString SettingsFiles::userFolder(const QByteArray& xdgConfigHome, const QByteArray& home)
{
    // A relative XDG_CONFIG_HOME is to be ignored; a relative or empty HOME would put the
    // settings wherever the program happens to run, so it names no folder either.
    if (xdgConfigHome.startsWith('/'))
        return QFile::decodeName(xdgConfigHome);
    if (home.startsWith('/'))
        return QFile::decodeName(home);
    return {};
}

QStringList SettingsFiles::shippedFiles(const QString& executableDir)
{
    // With an empty folder the paths would start at the root.
    if (executableDir.isEmpty())
        return {};
    QStringList files;
    for (const char* way : build::ShippedDataFromProgram)
        files << withConfName(executableDir + QLatin1Char('/') + QLatin1String(way));
    return files;
}

QStringList SettingsFiles::all() const
{
    QStringList files;
    // The earliest place wins: with XDG_CONFIG_HOME=/etc/xdg the user's and the system's file
    // coincide and are listed once.
    for (const QString& file : QStringList { user, system } + shipped) {
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}
