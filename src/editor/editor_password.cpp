#include "editor/editor_password.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sodium.h>

namespace {

bool sodiumReady()
{
    // sodium_init is safe to call again, but once is all it needs.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Wipes the typed password's bytes once they have been checked.
class WipedBytes {
public:
    explicit WipedBytes(const QString& text)
        : m_bytes(text.toUtf8())
    {
    }
    ~WipedBytes()
    {
        if (!m_bytes.isEmpty())
            sodium_memzero(m_bytes.data(), size_t(m_bytes.size()));
    }
    WipedBytes(const WipedBytes&) = delete;
    WipedBytes& operator=(const WipedBytes&) = delete;

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

QString withConfName(const QString& dir)
{
    return QDir::cleanPath(dir + QLatin1Char('/') + QLatin1String(EditorPassword::FileName));
}

QString stillShut() { return QStringLiteral(" The word editor stays shut."); }

} // namespace

EditorPassword::Locations EditorPassword::Locations::standard()
{
    return { userFile(), QStringLiteral("/etc/xdg/wordrop/wordrop.conf"),
        shippedFiles(QCoreApplication::applicationDirPath()) };
}

QString EditorPassword::Locations::userFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        return {};
    return withConfName(config + QStringLiteral("/wordrop"));
}

QStringList EditorPassword::Locations::shippedFiles(const QString& executableDir)
{
    if (executableDir.isEmpty())
        return {};
    return { withConfName(executableDir),
        withConfName(executableDir + QStringLiteral("/../share/wordrop")),
        withConfName(executableDir + QStringLiteral("/../../share/wordrop")) };
}

QStringList EditorPassword::Locations::all() const
{
    QStringList files;
    for (const QString& file : QStringList { user, system } + shipped) {
        if (!file.isEmpty() && !files.contains(file))
            files << file;
    }
    return files;
}

EditorPassword::EditorPassword()
    : EditorPassword(Locations::standard(), &EditorPassword::verify)
{
}

EditorPassword::EditorPassword(Locations locations, Verifier verifier)
    : m_locations(std::move(locations))
    , m_verifier(std::move(verifier))
{
}

EditorPassword::Lookup EditorPassword::lookup() const
{
    const QStringList files = m_locations.all();
    for (const QString& path : files) {
        const QFileInfo info(path);
        if (!info.exists())
            continue;

        // A file that is there but cannot be read stops the search: going on to the next file
        // could open the editor with an older password than the one the owner set.
        QFile probe(path);
        if (info.isDir() || !probe.open(QIODevice::ReadOnly)) {
            const QString reason
                = info.isDir() ? QStringLiteral("it is a folder, not a file") : probe.errorString();
            return Problem { QStringLiteral("The editor password setting \"%1\" could not be read "
                                            "(%2).")
                                 .arg(path, reason)
                + stillShut() };
        }
        probe.close();

        const QSettings settings(path, QSettings::IniFormat);
        if (settings.status() != QSettings::NoError)
            return Problem {
                QStringLiteral("The editor password setting \"%1\" could not be read.").arg(path)
                + stillShut()
            };
        if (!settings.contains(QLatin1String(Key)))
            continue;

        const QVariant value = settings.value(QLatin1String(Key));
        const QByteArray hash
            = value.typeId() == QMetaType::QString ? value.toString().toUtf8() : QByteArray();
        if (!looksLikeHash(hash))
            return Problem { QStringLiteral("The editor password in \"%1\" is not a password hash; "
                                            "wordrop-set-password sets it anew.")
                                 .arg(path)
                + stillShut() };
        return Stored { hash, path };
    }

    return Problem { QStringLiteral("No editor password is set, so the word editor stays shut. "
                                    "The setting %1 was looked for in:\n%2\n"
                                    "wordrop-set-password sets one.")
                         .arg(QLatin1String(Key), files.join(QLatin1Char('\n'))) };
}

EditorPassword::Check EditorPassword::check(const QString& typed) const
{
    const Lookup found = lookup();
    if (const Problem* problem = std::get_if<Problem>(&found))
        return { Verdict::Unavailable, problem->text };

    const WipedBytes password(typed);
    const bool right = m_verifier(std::get<Stored>(found).hash, password.bytes());
    return { right ? Verdict::Right : Verdict::Wrong, {} };
}

std::optional<QByteArray> EditorPassword::hash(const QByteArray& password)
{
    if (!sodiumReady())
        return std::nullopt;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, password.constData(),
            static_cast<unsigned long long>(password.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        return std::nullopt;
    return QByteArray(out);
}

bool EditorPassword::verify(const QByteArray& hash, const QByteArray& password)
{
    if (!sodiumReady())
        return false;
    // constData() is NUL-terminated, as the hash must be.
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
               static_cast<unsigned long long>(password.size()))
        == 0;
}

bool EditorPassword::looksLikeHash(const QByteArray& value)
{
    // The two forms crypto_pwhash_str_verify knows; anything else could never match, and a
    // password written in the clear must not pass for a wrong one without a word.
    return value.size() < crypto_pwhash_STRBYTES
        && (value.startsWith("$argon2id$") || value.startsWith("$argon2i$"));
}

std::optional<QString> EditorPassword::write(const QString& file, const QByteArray& hash)
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath()))
        return QStringLiteral("The folder \"%1\" could not be made.").arg(info.absolutePath());

    // A new file is made readable by its owner only before anything goes into it; the settings
    // writer keeps the permissions of the file it replaces.
    if (!info.exists()) {
        QFile created(file);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return QStringLiteral("\"%1\" could not be made (%2).")
                .arg(file, created.errorString());
    }

    {
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QLatin1String(Key), QString::fromLatin1(hash));
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return QStringLiteral("\"%1\" could not be written.").arg(file);
    }
    if (!QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return QStringLiteral("\"%1\" could not be made private to its owner.").arg(file);

    const QSettings check(file, QSettings::IniFormat);
    if (check.value(QLatin1String(Key)).toString().toLatin1() != hash)
        return QStringLiteral("\"%1\" does not read back the password just written.").arg(file);
    return std::nullopt;
}
