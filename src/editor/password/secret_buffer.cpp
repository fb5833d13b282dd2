// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/password/secret_buffer.h"

#include <sodium.h>

#include <algorithm>

SecretBuffer::SecretBuffer(std::size_t capacity)
{
    if (sodium_init() < 0 || capacity == 0)
        return;
    m_data = static_cast<char*>(sodium_malloc(capacity));
    if (!m_data)
        return;
    m_capacity = capacity;
    // sodium_malloc tries to lock the pages too, but does not say whether it could; a limit on
    // locked memory only costs the protection from swap, so the buffer is used either way.
    m_locked = sodium_mlock(m_data, capacity) == 0;
}

SecretBuffer::~SecretBuffer()
{
    if (!m_data)
        return;
    sodium_memzero(m_data, m_capacity);
    sodium_free(m_data);
}

bool SecretBuffer::append(char byte) { return append(QByteArrayView(&byte, 1)); }

bool SecretBuffer::append(QByteArrayView bytes)
{
    const auto count = std::size_t(bytes.size());
    if (count > m_capacity - m_size)
        return false;
    if (count > 0) {
        std::copy(bytes.begin(), bytes.end(), m_data + m_size);
        m_size += count;
    }
    return true;
}

void SecretBuffer::clear()
{
    if (m_data)
        sodium_memzero(m_data, m_capacity);
    m_size = 0;
}

bool SecretBuffer::sameBytes(const SecretBuffer& other) const
{
    if (m_size != other.m_size)
        return false;
    return m_size == 0 || sodium_memcmp(m_data, other.m_data, m_size) == 0;
}
