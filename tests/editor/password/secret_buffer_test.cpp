// SPDX-FileCopyrightText: 2026 The Wordrop developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/password/secret_buffer.h"
#include "editor_test_support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace {

// Checks a fixed-size buffer for passwords: what it accepts, how it is wiped and compared, and how
// its memory is guarded and locked. Content goes in through append, is seen through view, and
// clear empties the buffer for use again. Locking is tested apart from validity, because a buffer
// that could not be locked must still work. The guard behind the buffer is tested by a write that
// has to kill a child process.
TEST(SecretBuffer, RefusesWhatWouldNotFitAndKeepsWhatItHolds)
{
    SecretBuffer buffer(8);
    ASSERT_TRUE(buffer.isValid());
    EXPECT_EQ(buffer.capacity(), 8u);
    EXPECT_TRUE(buffer.append(QByteArrayView("1234567")));
    EXPECT_TRUE(buffer.append('8'));
    EXPECT_FALSE(buffer.append('9'));
    EXPECT_TRUE(buffer.append(QByteArrayView())) << "nothing always fits";
    EXPECT_EQ(buffer.view(), QByteArrayView("12345678"));

    SecretBuffer small(4);
    EXPECT_TRUE(small.append(QByteArrayView("ab")));
    // 2 bytes held and 3 more would make 5 in a buffer of 4, so the piece is refused as a whole
    // and not cut to fit.
    EXPECT_FALSE(small.append(QByteArrayView("cde")));
    EXPECT_EQ(small.view(), QByteArrayView("ab")) << "a refused piece adds nothing";
}

TEST(SecretBuffer, ClearingWipesEveryByte)
{
    SecretBuffer buffer(16);
    ASSERT_TRUE(buffer.append(QByteArrayView("pa55-word")));
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
    // Goes through the full capacity and not the size, which is 0 by now, so bytes left behind by
    // the old content would be found.
    for (std::size_t i = 0; i < buffer.capacity(); ++i)
        EXPECT_EQ(buffer.data()[i], '\0') << "byte " << i;
    EXPECT_TRUE(buffer.append(QByteArrayView("again")));
    EXPECT_EQ(buffer.view(), QByteArrayView("again"));
}

TEST(SecretBuffer, SameBytesMeansSameLengthAndContent)
{
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        { "", "", true },
        { "pa55", "pa55", true },
        { "pa55", "pa56", false },
        { "pa55", "pa5", false },
        { "", "x", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        SecretBuffer a(8);
        SecretBuffer b(8);
        ASSERT_TRUE(a.append(QByteArrayView(c.a)));
        ASSERT_TRUE(b.append(QByteArrayView(c.b)));
        EXPECT_EQ(a.sameBytes(b), c.same);
    }
}

TEST(SecretBuffer, WritingPastTheEndEndsTheProgram)
{
    // The threadsafe style runs the test program afresh for the child instead of going on from a
    // bare fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Index 32 is the first byte past a capacity of 32, so even an overrun of one byte has to end
    // the process. The volatile access keeps the compiler from dropping a write whose result is
    // not used.
    EXPECT_DEATH(
        {
            SecretBuffer buffer(32);
            const_cast<volatile char*>(buffer.data())[32] = 'x';
        },
        "");
}

// Sets the soft limit on locked memory while it lives.
class LockedMemoryLimit {
public:
    explicit LockedMemoryLimit(rlim_t bytes)
    {
        EXPECT_EQ(::getrlimit(RLIMIT_MEMLOCK, &m_saved), 0);
        rlimit limit = m_saved;
        // The hard limit stays as it was, so the destructor can raise the soft one again without
        // privileges.
        limit.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_MEMLOCK, &limit), 0);
    }
    ~LockedMemoryLimit() { ::setrlimit(RLIMIT_MEMLOCK, &m_saved); }
    LockedMemoryLimit(const LockedMemoryLimit&) = delete;
    LockedMemoryLimit& operator=(const LockedMemoryLimit&) = delete;

private:
    rlimit m_saved {};
};

// Locking the pages is refused past the limit on locked memory; the buffer works all the same.
TEST(SecretBuffer, WorksWhereTheSystemWillNotLockIt)
{
    const LockedMemoryLimit none(0);
    // The capability has to go as well, since a process holding CAP_IPC_LOCK is not bound by the
    // limit. Both must be in force before the buffer is made.
    const WithoutCapabilities asAUser { CAP_IPC_LOCK };
    SecretBuffer buffer(64);
    ASSERT_TRUE(buffer.isValid());
    EXPECT_TRUE(buffer.append(QByteArrayView("pa55-word")));
    EXPECT_EQ(buffer.view(), QByteArrayView("pa55-word"));
    if (buffer.isLocked())
        GTEST_SKIP() << "locking was reported done despite a limit of 0 bytes (the address "
                        "sanitizer's mlock does nothing and reports success)";
}

TEST(SecretBuffer, IsLockedWhereTheLimitAllows)
{
    SecretBuffer buffer(64);
    ASSERT_TRUE(buffer.isValid());
    rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_MEMLOCK, &limit), 0);
    // Root is let through despite a small limit, since its capability normally lifts it.
    if (limit.rlim_cur < 64 * 1024 && ::geteuid() != 0)
        GTEST_SKIP() << "the limit on locked memory is too small here";
    EXPECT_TRUE(buffer.isLocked());
}

} // namespace
