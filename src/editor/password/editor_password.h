// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/settings_files.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <variant>

// The password of the word editor, kept in the setting EditorPassword as a salted Argon2id hash
// (the form crypto_pwhash_str writes), never in the clear. The settings module finds it; this class
// hashes a password and checks a typed one against what it found.
class EditorPassword {
public:
    // The longest password, in UTF-8 bytes, that can be set or typed.
    static constexpr std::size_t MaxPasswordBytes = 1024;
    // The most work a stored hash may ask of one check: more would freeze the program for as
    // long as it takes, or get it killed for the memory.
    static constexpr quint64 MaxMemoryKiB = quint64 { 256 } * 1024;
    static constexpr quint64 MaxPasses = 10;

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

    EditorPassword(SettingsFiles files, Verifier verifier);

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

private:
    SettingsFiles m_files;
    Verifier m_verifier;
};
