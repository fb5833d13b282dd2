// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "files/system_calls.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>

namespace doubles {

// System calls that do what the system does and write each one down as a line, naming every
// descriptor by what it was opened on ("words.txt", "folder") and every temporary by its
// pattern (".stat.dat.wordrop-XXXXXX"), so that a test can check the calls of a change in order.
// A test may also make one call fail: fail is asked with each line before the call is made, and
// a non-zero errno it returns fails that call.
class CallLog {
public:
    // names: descriptors opened before the log began, by what to call them.
    explicit CallLog(std::map<int, QString> names = {})
        : m_state(std::make_shared<State>())
    {
        // A descriptor that was not opened through this log's openat gets a name in no other way;
        // left out of the map, it is logged as "fd" and its number.
        m_state->names = std::move(names);
    }

    // calls() copies this function, so set it before asking for the calls; a later assignment does
    // not reach a set already handed out.
    std::function<int(const QString& line)> fail;

    QStringList lines() const { return m_state->lines; }
    // The names of descriptors and temporaries are kept, so a test can clear the log after its
    // preparations and later lines still name the files opened before.
    void clear() const { m_state->lines.clear(); }

    // The lambdas share ownership of the state and of the real calls, so the result may outlive
    // this log. Several sets from one log write into the same list and know one another's
    // descriptors. Each lambda builds its line, passes it to made, and reaches the system only
    // when made returns false.
    std::shared_ptr<const SystemCalls> calls() const
    {
        const std::shared_ptr<State> state = m_state;
        const std::shared_ptr<const SystemCalls> real = SystemCalls::real();
        const auto failing = fail;
        // Writes the line down; true when the call is to fail (errno is then set).
        auto made = [state, failing](const QString& line) {
            // The line goes in before fail is asked, so an injected failure is logged too and fail
            // sees the line without the suffix. A call that the system itself refuses gets no
            // suffix: a plain line means that the call was tried, not that it succeeded.
            state->lines << line;
            const int error = failing ? failing(line) : 0;
            if (error) {
                state->lines.last() += QStringLiteral(" failed");
                // Set after the text is extended, so that the append cannot overwrite it.
                errno = error;
            }
            return error != 0;
        };

        // This starts from a default SystemCalls, not from a copy of the real one, so a call added
        // to that struct needs its own lambda here to be logged.
        SystemCalls calls;
        calls.openat = [=](int folder, const char* name, int flags, mode_t mode) {
            // A matching name is not enough: without O_EXCL the open may be of a file that already
            // exists. The result is passed to shown by hand, because the name is not in
            // temporaries until the open has succeeded.
            const bool temporary
                = (flags & O_EXCL) && Temporary.match(QString::fromUtf8(name)).hasMatch();
            QString line
                = QStringLiteral("openat %1 %2 %3")
                      .arg(state->nameOf(folder), state->shown(name, temporary), flagsOf(flags));
            // The mode matters only when the open may create a file, so other lines end at the
            // flags. It is written in octal: 0600 gives " 0600".
            if (flags & O_CREAT)
                line += QStringLiteral(" 0%1").arg(mode, 0, 8);
            if (made(line))
                return -1;
            const int fd = real->openat(folder, name, flags, mode);
            if (fd >= 0) {
                // A temporary made here is named by its pattern from now on.
                if (temporary)
                    state->temporaries[QByteArray(name)] = state->shown(name, true);
                // This runs after a temporary is registered, so that shown finds its pattern. No
                // close is followed here: an entry stays until openat returns the same number
                // again and replaces it.
                state->names[fd] = state->shown(name);
            }
            return fd;
        };
        // The line holds what was asked for: 16 bytes at offset 32 of words.txt give "pwrite
        // words.txt 16@32". A short write shows only in the value returned.
        calls.pwrite = [=](int fd, const void* bytes, size_t size, off_t offset) -> ssize_t {
            if (made(QStringLiteral("pwrite %1 %2@%3")
                         .arg(state->nameOf(fd))
                         .arg(qulonglong(size))
                         .arg(qlonglong(offset))))
                return -1;
            return real->pwrite(fd, bytes, size, offset);
        };
        calls.fsync = [=](int fd) {
            return made(QStringLiteral("fsync %1").arg(state->nameOf(fd))) ? -1 : real->fsync(fd);
        };
        calls.ftruncate = [=](int fd, off_t length) {
            return made(QStringLiteral("ftruncate %1 %2")
                            .arg(state->nameOf(fd))
                            .arg(qlonglong(length)))
                ? -1
                : real->ftruncate(fd, length);
        };
        // The ids are unsigned, so an id of -1, which leaves that owner or group unchanged, is
        // logged as 4294967295.
        calls.fchown = [=](int fd, uid_t owner, gid_t group) {
            return made(QStringLiteral("fchown %1 %2:%3")
                            .arg(state->nameOf(fd))
                            .arg(owner)
                            .arg(group))
                ? -1
                : real->fchown(fd, owner, group);
        };
        calls.fchmod = [=](int fd, mode_t mode) {
            return made(QStringLiteral("fchmod %1 0%2").arg(state->nameOf(fd)).arg(mode, 0, 8))
                ? -1
                : real->fchmod(fd, mode);
        };
        // A rename changes neither map: a descriptor opened on a temporary goes on being logged by
        // the pattern, even after the file has its final name.
        calls.renameat = [=](int fromFolder, const char* from, int toFolder, const char* to) {
            return made(QStringLiteral("renameat %1 %2 %3 %4")
                            .arg(state->nameOf(fromFolder), state->shown(from),
                                state->nameOf(toFolder), state->shown(to)))
                ? -1
                : real->renameat(fromFolder, from, toFolder, to);
        };
        calls.unlinkat = [=](int folder, const char* name, int flags) {
            return made(QStringLiteral("unlinkat %1 %2 %3")
                            .arg(state->nameOf(folder), state->shown(name))
                            .arg(flags))
                ? -1
                : real->unlinkat(folder, name, flags);
        };
        calls.flock = [=](int fd, int operation) {
            QStringList what;
            // LOCK_NB is masked out for the comparison and added again as a second word, giving
            // "LOCK_EX|LOCK_NB". Another operation, such as LOCK_UN, is written as its number.
            if ((operation & ~LOCK_NB) == LOCK_EX)
                what << QStringLiteral("LOCK_EX");
            else if ((operation & ~LOCK_NB) == LOCK_SH)
                what << QStringLiteral("LOCK_SH");
            else
                what << QString::number(operation & ~LOCK_NB);
            if (operation & LOCK_NB)
                what << QStringLiteral("LOCK_NB");
            return made(QStringLiteral("flock %1 %2").arg(state->nameOf(fd), what.join('|')))
                ? -1
                : real->flock(fd, operation);
        };
        // RENAME_NOREPLACE is named when it stands alone; any other value, combinations included,
        // is written in decimal.
        calls.renameat2
            = [=](int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
                  return made(QStringLiteral("renameat2 %1 %2 %3 %4 %5")
                                  .arg(state->nameOf(fromFolder), state->shown(from),
                                      state->nameOf(toFolder), state->shown(to),
                                      flags == RENAME_NOREPLACE ? QStringLiteral("RENAME_NOREPLACE")
                                                                : QString::number(flags)))
                      ? -1
                      : real->renameat2(fromFolder, from, toFolder, to, flags);
              };
        return std::make_shared<const SystemCalls>(std::move(calls));
    }

private:
    // The six characters matched here are the six that shown cuts off, so the two must change
    // together.
    inline static const QRegularExpression Temporary { QStringLiteral(
        "\\.wordrop-[A-Za-z0-9]{6}$") };

    struct State {
        std::map<int, QString> names;
        std::map<QByteArray, QString> temporaries;
        QStringList lines;

        // An unknown descriptor keeps its number: 7 becomes "fd7".
        QString nameOf(int fd) const
        {
            const auto found = names.find(fd);
            return found != names.end() ? found->second : QStringLiteral("fd%1").arg(fd);
        }
        // With asPattern, ".stat.dat.wordrop-a1B2c3" becomes ".stat.dat.wordrop-XXXXXX"
        // unconditionally, so the name must end in the six random characters. Without it, only
        // names registered by openat are replaced, and others appear unchanged.
        QString shown(const char* name, bool asPattern = false) const
        {
            const QString text = QString::fromUtf8(name);
            if (asPattern)
                return text.left(text.size() - 6) + QStringLiteral("XXXXXX");
            const auto found = temporaries.find(QByteArray(name));
            return found != temporaries.end() ? found->second : text;
        }
    };

    static QString flagsOf(int flags)
    {
        QStringList names;
        // The access mode is a value within a mask, not a set of flags, and O_RDONLY is zero, so
        // the bit test used for the other flags would never find it.
        switch (flags & O_ACCMODE) {
        case O_RDONLY:
            names << QStringLiteral("O_RDONLY");
            break;
        case O_WRONLY:
            names << QStringLiteral("O_WRONLY");
            break;
        default:
            names << QStringLiteral("O_RDWR");
        }
        // The table's order is the order in the line, so equal flags give equal text however the
        // caller combined them.
        const std::pair<int, const char*> known[] = { { O_CREAT, "O_CREAT" }, { O_EXCL, "O_EXCL" },
            { O_TRUNC, "O_TRUNC" }, { O_DIRECTORY, "O_DIRECTORY" }, { O_PATH, "O_PATH" },
            { O_NOFOLLOW, "O_NOFOLLOW" }, { O_NONBLOCK, "O_NONBLOCK" },
            { O_CLOEXEC, "O_CLOEXEC" } };
        int left = flags & ~O_ACCMODE;
        for (const auto& [flag, name] : known) {
            if (left & flag) {
                names << QString::fromLatin1(name);
                left &= ~flag;
            }
        }
        // Bits that the table does not name are kept in hexadecimal, so that an unexpected flag
        // still changes the line a test compares.
        if (left)
            names << QStringLiteral("0x%1").arg(left, 0, 16);
        return names.join(QLatin1Char('|'));
    }

    std::shared_ptr<State> m_state;
};

} // namespace doubles
