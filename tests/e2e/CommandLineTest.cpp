// The command line of a start with a window, answered on the terminal before any window: the usage
// asked for or an unknown option refused, and a second start given a photo that does not exist.
// None of them reaches the running instance.
#include "ChildProgram.h"
#include "MessageInbox.h"
#include "SingleInstance.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace testing_support;

namespace
{
    class CommandLineTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            std::filesystem::create_directories(folder / "home");
            std::filesystem::create_directories(runtime());
            std::filesystem::permissions(runtime(), std::filesystem::perms::owner_all);
        }

        // The program run to its end in the test's folder, with its own HOME and runtime folder and
        // no display: a start that went on towards its window would end with 1, saying that there
        // is no display to show it on.
        ProgramRun run(const std::vector<std::string>& arguments)
        {
            return finishProgram(startChild(ZP_PROGRAM, arguments,
                                            ownUserEnvironment(folder / "home", runtime(), { "DISPLAY" }), true,
                                            folder.path()));
        }

        // Hands a photo that exists to the instance in `inbox` and expects it to be the one message
        // taken: the instance listens, and the starts before it sent nothing.
        void expectOnlyAnExistingPhotoHandedOver(MessageInbox& inbox)
        {
            std::ofstream(folder / "photo.jpg") << "a photo";
            const ProgramRun handed = run({ "photo.jpg" });
            EXPECT_EQ(handed.exitCode, 0) << handed.standardError;
            ASSERT_TRUE(inbox.waitFor(1));
            EXPECT_EQ(inbox.taken(), std::vector<std::string> { (folder / "photo.jpg").string() });
        }

        std::filesystem::path runtime() const { return folder / "run"; }
        std::filesystem::path instanceFolder() const { return runtime() / "zarnello-pro"; }

        TemporaryFolder folder;
    };

    bool holdsUsage(const std::string& text)
    {
        for (const char* part : { "Usage:", "\"Zarnello Pro\" [photo]", "-r <input>,<output>", "--help | -h",
                                  "Exit codes:", "  2  bad arguments" })
            if (text.find(part) == std::string::npos)
                return false;
        return true;
    }
} // namespace

TEST_F(CommandLineTest, HelpPrintsTheUsageAndAnUnknownOptionIsRefusedWithItWithoutWindowOrRunningInstance)
{
    struct Case
    {
        std::vector<std::string> arguments;
        int exitCode;
        bool onStandardOutput;
    };
    const Case cases[] = {
        { { "--help" }, 0, true },
        { { "-h" }, 0, true },
        { { "photo.jpg", "--help" }, 0, true },
        { { "-x" }, 2, false },
        { { "--verbose", "photo.jpg" }, 2, false },
    };
    const auto check = [&](const char* when)
    {
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(when) + ": " + c.arguments.front());
            const ProgramRun ran = run(c.arguments);
            EXPECT_EQ(ran.signal, 0);
            EXPECT_EQ(ran.exitCode, c.exitCode) << ran.standardError;
            const std::string& usage = c.onStandardOutput ? ran.standardOutput : ran.standardError;
            const std::string& other = c.onStandardOutput ? ran.standardError : ran.standardOutput;
            EXPECT_TRUE(holdsUsage(usage)) << usage;
            EXPECT_EQ(other, "");
            if (!c.onStandardOutput)
                EXPECT_EQ(usage.rfind("Zarnello Pro: unknown option " + c.arguments.front() + "\n", 0), 0u) << usage;
        }
    };

    const ProgramRun escaped = run({ "--two\nlines" });
    EXPECT_EQ(escaped.exitCode, 2);
    EXPECT_EQ(escaped.standardError.rfind("Zarnello Pro: unknown option --two\\nlines\n\n", 0), 0u)
        << "the option's line break is written escaped: " << escaped.standardError;

    check("no instance running");
    EXPECT_FALSE(std::filesystem::exists(instanceFolder() / "instance.lock")) << "the instance lock was taken";

    MessageInbox inbox;
    platform::SingleInstance running(instanceFolder());
    ASSERT_EQ(running.start("", inbox.handler()), platform::SingleInstance::Role::first);
    check("an instance running");
    expectOnlyAnExistingPhotoHandedOver(inbox);
}

// A photo that does not exist is not handed to the running instance: the start says so in one line
// on standard error and ends with 2. A photo that exists still goes over.
TEST_F(CommandLineTest, ASecondStartGivenAMissingPhotoSaysSoAndHandsNothingOver)
{
    MessageInbox inbox;
    platform::SingleInstance running(instanceFolder());
    ASSERT_EQ(running.start("", inbox.handler()), platform::SingleInstance::Role::first);

    // A name's control characters are written escaped, so that the message keeps to its line.
    const std::pair<const char*, const char*> names[] = { { "missing.jpg", "missing.jpg" },
                                                          { "gone/missing photo.png", "gone/missing photo.png" },
                                                          { "two\nlines.jpg", "two\\nlines.jpg" } };
    for (const auto& [missing, shown] : names)
    {
        SCOPED_TRACE(missing);
        const ProgramRun refused = run({ missing });
        EXPECT_EQ(refused.signal, 0);
        EXPECT_EQ(refused.exitCode, 2);
        EXPECT_EQ(refused.standardOutput, "");
        EXPECT_EQ(std::count(refused.standardError.begin(), refused.standardError.end(), '\n'), 1)
            << refused.standardError;
        EXPECT_NE(refused.standardError.find((folder / shown).string() + " does not exist"), std::string::npos)
            << refused.standardError;
    }
    expectOnlyAnExistingPhotoHandedOver(inbox);
}
