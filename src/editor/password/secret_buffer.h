// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>

#include <cstddef>

// A password's bytes in memory of their own: allocated with guard pages around it, kept out of
// swap and core dumps where the system allows it, and wiped when cleared or released. It holds at
// most the capacity it was made with and never grows, so no copy is ever left behind by a
// reallocation; input that would not fit is refused.
class SecretBuffer {
public:
    explicit SecretBuffer(std::size_t capacity);
    ~SecretBuffer();
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    // False when the memory could not be had; such a buffer holds nothing and takes nothing.
    bool isValid() const { return m_data != nullptr; }
    // Whether the system agreed to keep the bytes out of swap. Without it the buffer still works.
    bool isLocked() const { return m_locked; }

    std::size_t capacity() const { return m_capacity; }
    std::size_t size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const char* data() const { return m_data; }
    QByteArrayView view() const { return QByteArrayView(m_data, qsizetype(m_size)); }

    // Both return false, and add nothing, when the bytes would not fit.
    bool append(char byte);
    bool append(QByteArrayView bytes);
    void clear();

    // Compares in a time that does not depend on where two buffers of one size differ.
    bool sameBytes(const SecretBuffer& other) const;

private:
    char* m_data = nullptr;
    std::size_t m_capacity = 0;
    std::size_t m_size = 0;
    bool m_locked = false;
};
