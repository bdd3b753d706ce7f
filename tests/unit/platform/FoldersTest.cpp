/*
 * Checks where the program's folders lie for given values of HOME and the XDG variables. The
 * guards set the environment before each query and restore it at the end of the test, so the
 * result does not depend on the account that runs it.
 */
#include "Folders.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using testing_support::ScopedEnvironment;

namespace
{
    struct XdgCase
    {
        const char* description;
        const char* value; // nullptr: unset
        const char* expectedConfig;
        const char* expectedData;
    };

    class FoldersTest : public testing::TestWithParam<XdgCase>
    {
    };

    // Unset, empty and relative values all lead to the default below HOME; only an absolute path
    // is taken over. Both variables get the same value, so each case covers the two folders.
    TEST_P(FoldersTest, XdgVariablesFollowTheXdgRule)
    {
        const XdgCase& c = GetParam();
        ScopedEnvironment home("HOME", "/home/tester");
        ScopedEnvironment config("XDG_CONFIG_HOME", c.value);
        ScopedEnvironment data("XDG_DATA_HOME", c.value);

        EXPECT_EQ(platform::applicationDataFolder(), c.expectedConfig);
        EXPECT_EQ(platform::localApplicationDataFolder(), c.expectedData);
    }

    // The description becomes part of the test's name and may therefore hold only letters and
    // digits.
    INSTANTIATE_TEST_SUITE_P(
        Cases, FoldersTest,
        testing::Values(XdgCase {"unset", nullptr, "/home/tester/.config", "/home/tester/.local/share"},
                        XdgCase {"empty", "", "/home/tester/.config", "/home/tester/.local/share"},
                        XdgCase {"relative", "relative/dir", "/home/tester/.config", "/home/tester/.local/share"},
                        XdgCase {"absolute", "/xdg/here", "/xdg/here", "/xdg/here"}),
        [](const testing::TestParamInfo<XdgCase>& info) { return std::string(info.param.description); });

    TEST(Folders, ProductFilesLieUnderApplicationData)
    {
        ScopedEnvironment home("HOME", "/home/tester");
        ScopedEnvironment config("XDG_CONFIG_HOME", "/cfg");

        EXPECT_EQ(platform::productFolder(), "/cfg/Zarnello Pro");
        EXPECT_EQ(platform::settingsFile(), "/cfg/Zarnello Pro/Zarnello Pro.plist");
        EXPECT_EQ(platform::crashDumpFolder(), "/cfg/VoskariCommon/CrashDumps");
    }

    TEST(Folders, RelativeHomeFallsBackToTheUserDatabase)
    {
        ScopedEnvironment home("HOME", "not/absolute");
        ScopedEnvironment config("XDG_CONFIG_HOME", nullptr);

        const auto folder = platform::applicationDataFolder();
        EXPECT_TRUE(folder.is_absolute());
        // The home folder differs between accounts, so only its last part can be compared.
        EXPECT_EQ(folder.filename(), ".config");
    }
}
