#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <variant>

// The password of the word editor, kept in the setting EditorPassword as a salted Argon2id hash
// (the form crypto_pwhash_str writes), never in the clear. The setting is looked for in the
// user's file, then the system's, then the default that ships with the program: the first file
// that holds the key decides.
class EditorPassword {
public:
    static constexpr const char* Key = "EditorPassword";
    static constexpr const char* FileName = "wordrop.conf";

    // The files the setting may be in, in the order they are read.
    struct Locations {
        QString user;
        QString system;
        QStringList shipped;

        // $XDG_CONFIG_HOME/wordrop/wordrop.conf, /etc/xdg/wordrop/wordrop.conf, and the shipped
        // default beside the executable (build tree) or in ../share/wordrop or
        // ../../share/wordrop from it (installed under bin/ or libexec/wordrop/).
        static Locations standard();
        static QString userFile();
        static QStringList shippedFiles(const QString& executableDir);

        QStringList all() const;
    };

    // The stored hash and the file it came from.
    struct Stored {
        QByteArray hash;
        QString file;
    };
    // Why there is no hash to check against, worded for the player.
    struct Problem {
        QString text;
    };
    using Lookup = std::variant<Stored, Problem>;

    enum class Verdict { Right, Wrong, Unavailable };
    struct Check {
        Verdict verdict;
        QString problem; // set when Unavailable
    };

    // Compares the UTF-8 bytes of a typed password with a stored hash.
    using Verifier = std::function<bool(const QByteArray& hash, const QByteArray& password)>;

    EditorPassword();
    EditorPassword(Locations locations, Verifier verifier);

    const Locations& locations() const { return m_locations; }

    // Read afresh each time, so that a password changed while the program runs counts at once.
    Lookup lookup() const;
    // Exactly one call of the verifier whenever there is a hash to check against.
    Check check(const QString& typed) const;

    // crypto_pwhash_str with Argon2id and the interactive limits; nothing if libsodium fails.
    static std::optional<QByteArray> hash(const QByteArray& password);
    // crypto_pwhash_str_verify.
    static bool verify(const QByteArray& hash, const QByteArray& password);
    static bool looksLikeHash(const QByteArray& value);

    // Puts the hash into the file (other keys stay as they were) and leaves the file readable
    // by its owner only. Returns why it could not, or nothing on success.
    static std::optional<QString> write(const QString& file, const QByteArray& hash);

private:
    Locations m_locations;
    Verifier m_verifier;
};
