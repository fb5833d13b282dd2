// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_place.h"

#include "files/system_error.h"
#include "text/characters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <cerrno>
#include <deque>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// As the system counts links on one path before it calls them a loop.
constexpr int MostLinks = 40;

// Empty parts and "." are dropped, so "a//./b/" gives "a" and "b", and "/" gives an empty list. A
// ".." is kept: in a link's target it must be resolved against the folders the walk has opened,
// which folders() does.
QList<QByteArray> partsOf(const QByteArray& path)
{
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/')) {
        if (!part.isEmpty() && part != ".")
            parts << part;
    }
    return parts;
}

// A relative path is taken from the current folder. A ".." is folded away as text before any link
// is looked at, so "/a/link/../f" becomes "/a/f" wherever the link leads.
QByteArray absoluteClean(const QString& path)
{
    return QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString quoted(const QString& path)
{
    return QLatin1Char('"') + characters::forDisplay(path) + QLatin1Char('"');
}

const QString NothingChanged = QStringLiteral("; nothing was changed.");

// A name of the path, and whether a link's target named it (where it is missing, that link
// leads to nothing).
struct Part {
    QByteArray name;
    bool fromLink;
};

// Where the walk stands: the folders from "/" down, each opened through the one before it.
class Walk {
public:
    // Must come before the rest of the walk, since top() needs a folder to stand on. As in the
    // other steps, a returned string is the problem and nullopt means success.
    std::optional<QString> start()
    {
        FileHandle root(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!root.isOpen())
            return QStringLiteral("\"/\" could not be opened (%1)").arg(systemErrorText(errno))
                + NothingChanged;
        m_folders.push_back(std::move(root));
        // The empty name stands for "/", so joining "", "home" and "a" with slashes gives
        // "/home/a".
        m_shown = { QString() };
        return std::nullopt;
    }

    // Goes down the folders the parts name, following each link that may be followed.
    std::optional<QString> folders(const QList<QByteArray>& names, bool fromLink)
    {
        // A link's target goes in front of the parts still to be walked: with "link" and "c"
        // pending and "link" leading to "a/b", the queue becomes "a", "b", "c".
        std::deque<Part> pending;
        for (const QByteArray& name : names)
            pending.push_back({ name, fromLink });
        while (!pending.empty()) {
            const Part part = pending.front();
            pending.pop_front();
            if (part.name == "..") {
                // Going up returns to the handle the walk came through. At "/" a ".." stays where
                // it is, so the root handle is never popped.
                if (m_folders.size() > 1) {
                    m_folders.pop_back();
                    m_shown.removeLast();
                }
                continue;
            }
            // With O_PATH, O_NOFOLLOW opens a link itself instead of failing, so the checks and
            // the reading of its target all concern the one object held open.
            FileHandle next(
                ::openat(top(), part.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!next.isOpen() && errno == ENOENT) {
                // Only folders named by the path itself are made. A missing name out of a link's
                // target is reported instead.
                if (part.fromLink)
                    return danglingLink();
                if (std::optional<QString> problem = makeFolder(part.name))
                    return problem;
                continue;
            }
            if (!next.isOpen())
                return couldNotOpen(shownWith(part.name), errno);
            struct stat info { };
            if (::fstat(next.get(), &info) != 0)
                return couldNotOpen(shownWith(part.name), errno);
            if (S_ISLNK(info.st_mode)) {
                std::optional<QByteArray> target;
                if (std::optional<QString> problem = follow(next, info, part.name, target))
                    return problem;
                const QList<QByteArray> parts = partsOf(*target);
                // Pushed last part first, so that they stand in the queue in their own order.
                for (auto it = parts.crbegin(); it != parts.crend(); ++it)
                    pending.push_front({ *it, true });
                continue;
            }
            // O_PATH opens an object of any type, so a plain file in a folder's place is found
            // here.
            if (!S_ISDIR(info.st_mode))
                return QStringLiteral("%1 is not a folder").arg(quoted(shownWith(part.name)))
                    + NothingChanged;
            m_folders.push_back(std::move(next));
            m_shown << QFile::decodeName(part.name);
        }
        return std::nullopt;
    }

    // Follows the file's name through the links that may be followed, to the name of a file
    // that is no link in the folder where the walk then stands.
    std::optional<QString> file(QByteArray name, QByteArray& reached)
    {
        // Only the first name may be missing, as a file still to be made. From the second round
        // on, the name came from a link, and a missing one means the link leads nowhere.
        for (bool fromLink = false;; fromLink = true) {
            if (name == "..")
                return QStringLiteral("%1 names no file").arg(quoted(shownWith(name)))
                    + NothingChanged;
            const FileHandle named(
                ::openat(top(), name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
            if (!named.isOpen() && errno == ENOENT && fromLink)
                return danglingLink();
            if (!named.isOpen() && errno != ENOENT)
                return couldNotOpen(shownWith(name), errno);
            struct stat info { };
            if (named.isOpen() && ::fstat(named.get(), &info) != 0)
                return couldNotOpen(shownWith(name), errno);
            // The info is filled only when the name could be opened, so the handle is tested
            // first. A name that is not there counts as reached.
            if (!named.isOpen() || !S_ISLNK(info.st_mode)) {
                reached = name;
                return std::nullopt;
            }
            std::optional<QByteArray> target;
            if (std::optional<QString> problem = follow(named, info, name, target))
                return problem;
            QList<QByteArray> parts = partsOf(*target);
            // A target such as "/" or "." leaves no part that could be the file's name.
            if (parts.isEmpty())
                return QStringLiteral("%1 names no file").arg(quoted(m_lastLink)) + NothingChanged;
            // For the target "../dotfiles/app.conf", folders() goes up one and into "dotfiles",
            // and the next round looks for "app.conf" there.
            name = parts.takeLast();
            if (std::optional<QString> problem = folders(parts, true))
                return problem;
        }
    }

    // The owner's folder is reached (or, where it is missing, the nearest folder on its way):
    // its owner is the one whose settings these are.
    void takeOwner()
    {
        // The first answer stands. makeFolder() may have taken the owner already from the nearest
        // folder that was there, and the folders walked later must not change it.
        if (m_owner)
            return;
        struct stat info { };
        // An O_PATH handle always takes an fstat.
        ::fstat(top(), &info);
        m_owner = info.st_uid;
    }
    void setOwner(uid_t owner) { m_owner = owner; }

    // The folder where the walk stands must be the owner's: something is to be written in it.
    std::optional<QString> ownedFolder(struct stat& info) const
    {
        // The info also goes back to the caller, which takes the folder's group from it.
        if (::fstat(top(), &info) != 0)
            return couldNotOpen(shown(), errno);
        if (m_owner && info.st_uid != *m_owner)
            return QStringLiteral(
                       "The folder %1 belongs to %2, not to %3, whose settings these are")
                       .arg(quoted(shown()), shownUser(info.st_uid), shownUser(*m_owner))
                + NothingChanged;
        return std::nullopt;
    }

    // Ends the walk: the last handle moves out and the others are dropped, so top() must not be
    // used afterwards.
    FileHandle takeFolder()
    {
        FileHandle folder = std::move(m_folders.back());
        m_folders.clear();
        return folder;
    }
    uid_t owner() const { return m_owner.value_or(m_self); }
    QString shown() const { return m_shown.size() == 1 ? QStringLiteral("/") : m_shown.join('/'); }
    QString shownWith(const QByteArray& name) const
    {
        return (m_shown.size() == 1 ? QString() : m_shown.join('/')) + QLatin1Char('/')
            + QFile::decodeName(name);
    }

private:
    int top() const { return m_folders.back().get(); }

    static QString couldNotOpen(const QString& path, int error)
    {
        return QStringLiteral("%1 could not be opened (%2)")
                   .arg(quoted(path), systemErrorText(error))
            + NothingChanged;
    }

    QString danglingLink() const
    {
        return QStringLiteral("%1 is a link that leads to no file (%2)")
                   .arg(quoted(m_lastLink), systemErrorText(ENOENT))
            + NothingChanged;
    }

    // A link is followed only where root or the process's own user made it: anyone else's could
    // lead the process where its own rights reach and theirs do not.
    std::optional<QString> follow(const FileHandle& link, const struct stat& info,
        const QByteArray& name, std::optional<QByteArray>& target)
    {
        // Set before the checks, so that their messages and danglingLink() name this link. The
        // first link is kept for the whole walk, and the loop message names it.
        m_lastLink = shownWith(name);
        if (m_firstLink.isEmpty())
            m_firstLink = m_lastLink;
        if (info.st_uid != 0 && info.st_uid != m_self) {
            const QString followed = m_self == 0
                ? QStringLiteral("only links made by root are followed")
                : QStringLiteral("only links made by root or by %1 are followed")
                      .arg(shownUser(m_self));
            return QStringLiteral("%1 is a link made by %2, and %3")
                       .arg(quoted(m_lastLink), shownUser(info.st_uid), followed)
                + NothingChanged;
        }
        // One count serves the folders and the file together: 40 links are followed and the next
        // is refused.
        if (++m_links > MostLinks)
            return QStringLiteral("%1 is a link that leads round in a loop")
                       .arg(quoted(m_firstLink))
                + NothingChanged;
        char bytes[4096];
        // The empty name makes the system read the link the handle holds, so the link whose owner
        // was checked is the one read, even if its name has since been given to another.
        const ssize_t size = ::readlinkat(link.get(), "", bytes, sizeof bytes);
        // readlinkat cuts a long target short without an error, so a full buffer may hold only
        // part of it. The longest target taken is 4095 bytes.
        if (size < 0 || size == ssize_t(sizeof bytes))
            return couldNotOpen(m_lastLink, size < 0 ? errno : ENAMETOOLONG);
        target = QByteArray(bytes, size);
        // An absolute target starts again from "/". A relative one goes on from the folder holding
        // the link, where the walk already stands.
        if (target->startsWith('/')) {
            m_folders.resize(1);
            m_shown = { QString() };
        }
        return std::nullopt;
    }

    // The owner is settled before anything is made, or a missing owner's folder would be judged by
    // the process that made it. Once made, the folder becomes the place where the walk stands.
    std::optional<QString> makeFolder(const QByteArray& name)
    {
        takeOwner();
        struct stat parent { };
        if (std::optional<QString> problem = ownedFolder(parent))
            return problem;
        const QString path = shownWith(name);
        const auto cannotMake = [&path](int error) {
            return QStringLiteral("The folder %1 could not be made (%2)")
                       .arg(quoted(path), systemErrorText(error))
                + NothingChanged;
        };
        // Where the XDG rules ask a settings folder to be made, they ask it private.
        if (::mkdirat(top(), name.constData(), 0700) != 0)
            return cannotMake(errno);
        // Opened for reading because fchown does not take an O_PATH handle. O_NOFOLLOW refuses a
        // link that has taken the new folder's place.
        FileHandle made(
            ::openat(top(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!made.isOpen())
            return cannotMake(errno);
        // Needed when root makes a folder for a user, who could not enter a private folder of
        // root's. The group is the parent folder's.
        if (m_self != *m_owner && ::fchown(made.get(), *m_owner, parent.st_gid) != 0)
            return cannotMake(errno);
        m_folders.push_back(std::move(made));
        m_shown << QFile::decodeName(name);
        return std::nullopt;
    }

    const uid_t m_self = ::geteuid();
    std::optional<uid_t> m_owner;
    // Grows and shrinks together with m_shown, or the messages would name the wrong folder. It
    // holds at least "/" from start() until takeFolder().
    std::vector<FileHandle> m_folders;
    QStringList m_shown; // the name of each folder of m_folders, "" for "/"
    QString m_firstLink; // where the path ran into the links that follow
    QString m_lastLink;
    int m_links = 0;
};

} // namespace

// The name is copied out while the buffer it points into still exists. A failed lookup, including
// an entry too long for the buffer, gives the number alone.
QString shownUser(uid_t user)
{
    passwd entry {};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(user, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QStringLiteral("%1 (uid %2)").arg(QFile::decodeName(found->pw_name)).arg(user);
    return QStringLiteral("uid %1").arg(user);
}

std::variant<SettingsPlace, QString> openSettingsPlace(
    const QString& file, const QString& ownersFolder)
{
    const QList<QByteArray> fileParts = partsOf(absoluteClean(file));
    const QList<QByteArray> ownerParts
        = ownersFolder.isEmpty() ? QList<QByteArray>() : partsOf(absoluteClean(ownersFolder));
    // Compared part by part, so "/home/ab/f" is not under "/home/a". The file must have at least
    // one part more, its own name. An empty owner's folder has no parts and lets through any file
    // but "/".
    if (fileParts.isEmpty() || fileParts.size() <= ownerParts.size()
        || fileParts.first(ownerParts.size()) != ownerParts)
        return QStringLiteral("%1 is not a file under %2").arg(quoted(file), quoted(ownersFolder))
            + NothingChanged;

    Walk walk;
    if (std::optional<QString> problem = walk.start())
        return *problem;
    // Set before the walk, so that the later takeOwner() leaves it alone. Otherwise the owner of
    // "/" would be taken, as no owner's parts are walked.
    if (ownersFolder.isEmpty())
        walk.setOwner(::geteuid());
    if (std::optional<QString> problem = walk.folders(ownerParts, false))
        return *problem;
    walk.takeOwner();
    // With "/home/a/.config" as the owner's folder, "/home/a/.config/app/x.conf" leaves "app" to
    // walk and "x.conf" as the name.
    QList<QByteArray> below = fileParts.sliced(ownerParts.size());
    QByteArray name = below.takeLast();
    if (std::optional<QString> problem = walk.folders(below, false))
        return *problem;
    QByteArray reached;
    if (std::optional<QString> problem = walk.file(name, reached))
        return *problem;
    struct stat folder { };
    // Checked only after file(), since a link to the file may have moved the walk to another
    // folder.
    if (std::optional<QString> problem = walk.ownedFolder(folder))
        return *problem;
    const QString shownFile = walk.shownWith(reached);
    return SettingsPlace { walk.takeFolder(), reached, shownFile, walk.owner(), folder.st_gid };
}
