// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <cstddef>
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
    // The longest password, in UTF-8 bytes, that can be set or typed.
    static constexpr std::size_t MaxPasswordBytes = 1024;
    // A settings file is a few lines; anything larger is not read.
    static constexpr qint64 MaxFileBytes = qint64 { 64 } * 1024;
    // The most work a stored hash may ask of one check: more would freeze the program for as
    // long as it takes, or get it killed for the memory.
    static constexpr quint64 MaxMemoryKiB = quint64 { 256 } * 1024;
    static constexpr quint64 MaxPasses = 10;

    // The files the setting may be in, in the order they are read.
    struct Locations {
        // Empty when the environment names no settings folder of the user's own; the editor
        // then stays shut, since their own password could not be looked for.
        QString user;
        QString system;
        QStringList shipped;

        // The user's file, /etc/xdg/wordrop/wordrop.conf, and the shipped default beside the
        // executable (build tree), or in ../share/games/wordrop (from bin/ or games/) or
        // ../../share/games/wordrop (from libexec/wordrop/).
        static Locations standard();
        // From the process's environment.
        static QString userFile();
        // $XDG_CONFIG_HOME/wordrop/wordrop.conf where XDG_CONFIG_HOME is an absolute path,
        // else $HOME/.config/wordrop/wordrop.conf where HOME is; otherwise nothing.
        static QString userFile(const QByteArray& xdgConfigHome, const QByteArray& home);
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
    using Verifier = std::function<bool(const QByteArray& hash, QByteArrayView password)>;

    EditorPassword();
    EditorPassword(Locations locations, Verifier verifier);

    // Read afresh each time, so that a password changed while the program runs counts at once.
    Lookup lookup() const;
    // Exactly one call of the verifier whenever there is a hash within the limits to check
    // against and the typed text is not longer than any password can be.
    Check check(const QString& typed) const;

    // crypto_pwhash_str with Argon2id and the interactive limits; nothing if libsodium fails.
    static std::optional<QByteArray> hash(QByteArrayView password);
    // crypto_pwhash_str_verify.
    static bool verify(const QByteArray& hash, QByteArrayView password);
    static bool looksLikeHash(const QByteArray& value);

    // Puts the hash into the file, keeping every other line of it. The file is replaced by a new
    // one readable by its owner only; where it is a link, the file the link leads to is replaced
    // and the link stays. Returns why it could not, or nothing on success.
    static std::optional<QString> write(const QString& file, const QByteArray& hash);

private:
    Locations m_locations;
    Verifier m_verifier;
};
