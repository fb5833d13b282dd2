// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// A failure of the word list, worded for the player: what went wrong and with which file.
struct StoreError {
    QString text;
    // Nothing failed: another Wordrop is adding a word to the same list, and the player may
    // try again when it has finished.
    bool busy = false;
    // The list itself is damaged (a count lost, or beyond its records; a record that cannot be
    // read): what the player is shown also says how to see and mend it.
    bool damaged = false;

    // The text as the player is shown it.
    QString shown() const
    {
        if (!damaged)
            return text;
        return text
            + QStringLiteral("\n\nTo see what is wrong with the word list, type "
                             "wordrop-words check in a terminal; wordrop-words repair "
                             "mends a lost or wrong count.");
    }
};

// Either a value or the StoreError that kept it from being made.
template <typename T> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::move(value))
    {
    }
    Result(StoreError error)
        : m_state(std::move(error))
    {
    }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(m_state); }
    const T& value() const& { return std::get<T>(m_state); }
    T&& value() && { return std::get<T>(std::move(m_state)); }
    const StoreError& error() const { return std::get<StoreError>(m_state); }

private:
    std::variant<T, StoreError> m_state;
};

// The outcome of an action that yields nothing but may fail.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(StoreError error)
        : m_error(std::move(error))
    {
    }

    bool ok() const { return !m_error; }
    explicit operator bool() const { return ok(); }
    const StoreError& error() const { return *m_error; }

private:
    std::optional<StoreError> m_error;
};
