/*
 * Checks that the process's umask can be read without changing it, and that status text is parsed
 * strictly.
 */
#include "FileCreationMask.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(FileCreationMask, IsTheProcesssUmaskAndLeavesItAsItWas)
{
    // umask() can only be read by setting it, so the old value is kept here and put back by the
    // last check.
    const mode_t previous = ::umask(027);
    EXPECT_EQ(platform::fileCreationMask(), mode_t(027));
    ::umask(0);
    EXPECT_EQ(platform::fileCreationMask(), mode_t(0));
    EXPECT_EQ(::umask(previous), mode_t(0)) << "reading it changed it";
}

TEST(FileCreationMask, StatusTextWithoutAUsableUmaskLineGivesTheFallback)
{
    struct Case
    {
        const char* status;
        mode_t expected;
    };
    // The digits are octal. 0123 stands for the fallback because no valid line here gives it;
    // 01000 exceeds the nine permission bits.
    const Case cases[] = {
        { "Name:\tprogram\nUmask:\t0022\nState:\tR (running)\n", 022 },
        { "Umask:\t0077\n", 077 },
        { "Name:\tprogram\nUmask:\t0002", 02 },
        { "Name:\tprogram\nState:\tR (running)\n", 0123 },
        { "", 0123 },
        { "Name:\tUmask:\t0022\n", 0123 },
        { "Umask:\t\n", 0123 },
        { "Umask:\t0022x\n", 0123 },
        { "Umask:\t01000\n", 0123 },
        { "Umask:\t-1\n", 0123 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::fileCreationMaskIn(c.status, 0123), c.expected) << c.status;
}
