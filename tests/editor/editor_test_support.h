// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/password/editor_password.h"
#include "settings/settings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <gtest/gtest.h>

#include <initializer_list>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// The password every fixture sets, hashed once: each hash takes a noticeable part of a second.
inline const QByteArray& knownHash()
{
    static const QByteArray hash = EditorPassword::hash("3-141").value();
    return hash;
}

// Settings files under a test's own folder, none of which exists until the test writes it.
inline SettingsFiles locationsUnder(const QString& folder)
{
    return { folder + QStringLiteral("/user/wordrop.conf"),
        folder + QStringLiteral("/system/wordrop.conf"),
        { folder + QStringLiteral("/shipped/wordrop.conf"),
            folder + QStringLiteral("/share/games/wordrop/wordrop.conf") } };
}

// Counts the checks and passes them on to libsodium.
struct CountingVerifier {
    int calls = 0;
    EditorPassword::Verifier verifier()
    {
        return [this](const QByteArray& hash, QByteArrayView password) {
            ++calls;
            return EditorPassword::verify(hash, password);
        };
    }
};

// Writes the bytes as they stand, making the folders on the way.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The known hash with other Argon2 costs, as a hand-edited or hostile file could hold it.
inline QByteArray knownHashCosting(const QByteArray& memory, const QByteArray& passes)
{
    QByteArray hash = knownHash();
    return hash.replace("$m=65536,t=2,", "$m=" + memory + ",t=" + passes + ",");
}

// Takes capabilities out of the calling thread's effective set while it lives, so that a test run
// as root meets the permissions a user meets. Where they cannot be dropped, nothing changes: a
// test then checks whether the permissions bite before it relies on them.
class WithoutCapabilities {
public:
    explicit WithoutCapabilities(std::initializer_list<int> capabilities)
    {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = { m_saved[0], m_saved[1] };
        for (int capability : capabilities)
            reduced[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        m_dropped = ::syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~WithoutCapabilities()
    {
        if (m_dropped)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    WithoutCapabilities(const WithoutCapabilities&) = delete;
    WithoutCapabilities& operator=(const WithoutCapabilities&) = delete;

private:
    __user_cap_header_struct m_header { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct m_saved[2] {};
    bool m_dropped = false;
};

inline void writeSetting(const QString& file, const QByteArray& hash)
{
    const std::optional<QString> error = writeSetting(file, settingKeys::EditorPassword, hash);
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
