// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_writer.h"

#include "files/file_handle.h"
#include "files/file_steps.h"
#include "files/system_calls.h"
#include "files/system_error.h"
#include "settings/settings_file_bytes.h"
#include "settings/settings_grammar.h"
#include "settings/settings_place.h"
#include "text/characters.h"

#include <QFileInfo>

#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes the bytes as a new file beside the old one, then renames it into place: nothing is ever
// written into an existing file, whatever its mode, and a failure leaves the old one whole.
std::optional<QString> replaceFile(
    const SettingsPlace& place, const NewFileAccess& access, const QByteArray& bytes)
{
    const QString shownTarget = characters::forDisplay(place.shownFile);
    const QString shownFolder = characters::forDisplay(QFileInfo(place.shownFile).path());
    const std::optional<ReplaceFailure> failure
        = replaceWhole(*SystemCalls::real(), place.folder.get(), place.name.constData(),
            "." + place.name + ".wordrop-XXXXXX", access, bytes);
    if (!failure)
        return std::nullopt;
    const QString reason = systemErrorText(failure->error);
    switch (failure->step) {
    case ReplaceStep::Create:
        return QStringLiteral("A new settings file could not be made in \"%1\" (%2).")
            .arg(shownFolder, reason);
    case ReplaceStep::Access:
        return QStringLiteral("\"%1\" could not be made private to its owner (%2).")
            .arg(shownTarget, reason);
    case ReplaceStep::Write:
    case ReplaceStep::Sync:
        return QStringLiteral("\"%1\" could not be written (%2).").arg(shownTarget, reason);
    case ReplaceStep::Rename:
        return QStringLiteral("\"%1\" could not be replaced (%2).").arg(shownTarget, reason);
    case ReplaceStep::FolderSync:
        // The new file is in place and read from now on; only a power cut before the folder
        // reaches the disk could bring the old one back.
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> writeSetting(const QString& file, const SettingKey& key,
    const QByteArray& value, const QString& ownersFolder)
{
    // The value is written between quotes, which take no quote or backslash of its own.
    if (!settingsGrammar::allowed(key, { true, true, value }) || value.contains('"')
        || value.contains('\\'))
        return QStringLiteral("\"%1\" was not written: what was to go in is not a value of the "
                              "setting %2.")
            .arg(characters::forDisplay(file), QLatin1String(key.name));

    std::variant<SettingsPlace, QString> opened = openSettingsPlace(file, ownersFolder);
    if (const QString* problem = std::get_if<QString>(&opened))
        return *problem;
    const SettingsPlace& place = std::get<SettingsPlace>(opened);
    const QString shownTarget = characters::forDisplay(place.shownFile);

    // The other settings in the file stay; a file that cannot be read safely is left alone.
    QByteArray old;
    std::optional<struct stat> oldInfo;
    const FileHandle oldFile(::openat(place.folder.get(), place.name.constData(),
        O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (oldFile.isOpen()) {
        struct stat info { };
        const settingsFile::Bytes read = settingsFile::readOpen(oldFile, info);
        if (const auto* unreadable = std::get_if<settingsFile::Unreadable>(&read))
            return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
                .arg(shownTarget, unreadable->reason);
        if (info.st_uid != place.owner)
            return QStringLiteral("\"%1\" belongs to %2, not to %3, whose settings these are; "
                                  "nothing was changed.")
                .arg(shownTarget, shownUser(info.st_uid), shownUser(place.owner));
        old = std::get<QByteArray>(read);
        oldInfo = info;
    } else if (const int error = errno; error != ENOENT) {
        // ELOOP: a link put in the file's place since the walk passed it.
        return QStringLiteral("\"%1\" could not be read (%2); nothing was changed.")
            .arg(shownTarget, systemErrorText(error));
    }

    const QByteArray bytes = settingsGrammar::withGeneralValue(old, key.name, value);
    const settingsGrammar::Reading check = settingsGrammar::generalValue(bytes, key.name);
    if (check.misread || !check.value.plain || check.value.text != value)
        return QStringLiteral("\"%1\" would not read back the setting %2; nothing was changed.")
            .arg(characters::forDisplay(file), QLatin1String(key.name));

    // A file written for someone else (root setting a user's password) is theirs, as the old
    // one was; a user's own is theirs anyway.
    NewFileAccess access = NewFileAccess::privateToOwner();
    if (::geteuid() != place.owner)
        access.owner = oldInfo ? std::pair { oldInfo->st_uid, oldInfo->st_gid }
                               : std::pair { place.owner, place.folderGroup };
    return replaceFile(place, access, bytes);
}
