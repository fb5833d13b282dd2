// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A fresh, empty working directory for one test; the old one comes back afterwards.
class WorkDir {
public:
    WorkDir()
        : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
    }
    ~WorkDir() { QDir::setCurrent(m_previous); }
    WorkDir(const WorkDir&) = delete;
    WorkDir& operator=(const WorkDir&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QByteArray read(const QString& name) const
    {
        QFile file(filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    bool exists(const QString& name) const { return QFile::exists(filePath(name)); }

    // A words file of the given words, each in a 20-byte record padded with zeros.
    static QByteArray records(const QList<QByteArray>& words)
    {
        QByteArray bytes;
        for (const QByteArray& word : words) {
            QByteArray record(20, '\0');
            record[0] = char(word.size() & 0xff);
            record[1] = char((word.size() >> 8) & 0xff);
            record.replace(2, word.size(), word);
            bytes += record;
        }
        return bytes;
    }

    // "stat.dat" and "words.txt" holding exactly these words.
    void writeList(const QList<QByteArray>& words) const
    {
        write("stat.dat", QByteArray::number(words.size()) + "\r\n");
        write("words.txt", records(words));
    }

private:
    QString m_previous;
    QTemporaryDir m_dir;
};
