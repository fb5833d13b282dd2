#pragma once

#include "editor/editor_password.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <sys/stat.h>

// The password every fixture sets, hashed once: each hash takes a noticeable part of a second.
inline const QByteArray& knownHash()
{
    static const QByteArray hash = EditorPassword::hash("3-141").value();
    return hash;
}

// Settings files under a test's own folder, none of which exists until the test writes it.
inline EditorPassword::Locations locationsUnder(const QString& folder)
{
    return { folder + QStringLiteral("/user/wordrop.conf"),
        folder + QStringLiteral("/system/wordrop.conf"),
        { folder + QStringLiteral("/shipped/wordrop.conf"),
            folder + QStringLiteral("/share/wordrop/wordrop.conf") } };
}

inline void writeSetting(const QString& file, const QByteArray& hash)
{
    const std::optional<QString> error = EditorPassword::write(file, hash);
    ASSERT_FALSE(error) << error->toStdString();
}

// The permission bits of a file, or -1 when it is not there.
inline int modeOf(const QString& path)
{
    struct stat info { };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}
