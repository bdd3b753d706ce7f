/*
 * Follows a command line from its raw text to the file it opens. A second launch takes two steps:
 * messageForRunningInstance turns the line and the launch folder into a message, and secondLaunch
 * turns that message into an action and a file. A first start needs only startupFile. The tests
 * create real files in a temporary folder, because the outcome depends on what exists on disk.
 */
#include "LaunchCommandLine.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using LaunchCommandLine::SecondLaunch;
using Action = SecondLaunch::Action;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }
} // namespace

TEST(LaunchCommandLine, QuotesAroundTheLineAreStripped)
{
    EXPECT_EQ(LaunchCommandLine::withoutQuotes("\"/photos/a b.jpg\""), "/photos/a b.jpg");
    // Backslashes that follow the leading quotes are stripped along with them, so the server's
    // name comes first.
    EXPECT_EQ(LaunchCommandLine::withoutQuotes("\"\"\\\\server/a.jpg\""), "server/a.jpg");
    EXPECT_EQ(LaunchCommandLine::withoutQuotes("a.jpg\""), "a.jpg");
    // Quotes inside the line stay, since neither end of it is a quote.
    EXPECT_EQ(LaunchCommandLine::withoutQuotes("a \"b\" c"), "a \"b\" c");
    EXPECT_EQ(LaunchCommandLine::withoutQuotes(""), "");
}

// A second launch from another folder, from its command line to what the
// running instance does with it.
TEST(LaunchCommandLine, ASecondLaunchOpensAnExistingPhotoAndNothingElse)
{
    testing_support::TemporaryFolder temporary;
    // The space in the folder's name puts one into every full path below, so the first case shows
    // that an unquoted path is not cut at a space.
    const juce::File launchFolder = fileAt(temporary / "launched here");
    ASSERT_TRUE(launchFolder.getChildFile("photos").createDirectory());
    for (const char* name : { "photo.jpg", "photos/in folder.jpg", "work.vxk", "work.vxr" })
        ASSERT_TRUE(launchFolder.getChildFile(name).create());

    struct Case
    {
        juce::String commandLine;
        Action action;
        juce::File file;
    };
    // Relative names are looked up in the launch folder. A folder is handed over but opens
    // nothing, and work.vxr opens as a project although the extension passed below is vxk.
    const Case cases[] = {
        { launchFolder.getChildFile("photo.jpg").getFullPathName(), Action::openImage,
          launchFolder.getChildFile("photo.jpg") },
        { launchFolder.getChildFile("photos/in folder.jpg").getFullPathName().quoted(), Action::openImage,
          launchFolder.getChildFile("photos/in folder.jpg") },
        { "photo.jpg", Action::openImage, launchFolder.getChildFile("photo.jpg") },
        { "\"photos/in folder.jpg\"", Action::openImage, launchFolder.getChildFile("photos/in folder.jpg") },
        { "photos", Action::nothing, {} },
        { "work.vxk", Action::openProject, launchFolder.getChildFile("work.vxk") },
        { "work.vxr", Action::openProject, launchFolder.getChildFile("work.vxr") },
        { "", Action::nothing, {} },
    };
    for (const Case& c : cases)
    {
        const std::optional<juce::String> message =
            LaunchCommandLine::messageForRunningInstance(c.commandLine, launchFolder);
        // Having a message is not the same as having something to do: the empty line and the
        // folder pass here and only become Action::nothing in the next step.
        ASSERT_TRUE(message.has_value()) << c.commandLine;
        const SecondLaunch launch = LaunchCommandLine::secondLaunch(*message, "vxk");
        EXPECT_EQ(launch.action, c.action) << c.commandLine;
        EXPECT_EQ(launch.file, c.file) << c.commandLine;
    }
    // An empty line gives an empty message, unlike a path that names nothing, which gives no
    // message at all.
    EXPECT_EQ(LaunchCommandLine::messageForRunningInstance("", launchFolder), juce::String());
    // A path that names nothing is not handed over.
    for (const char* missing : { "missing.jpg", "\"photos/missing one.jpg\"", "work.vxl" })
        EXPECT_FALSE(LaunchCommandLine::messageForRunningInstance(missing, launchFolder).has_value()) << missing;
    // A message that is not an absolute path names nothing in the running instance.
    EXPECT_EQ(LaunchCommandLine::secondLaunch("photo.jpg", "vxk").action, Action::nothing);
}

TEST(LaunchCommandLine, AStartOpensTheFileOrFolderItNames)
{
    testing_support::TemporaryFolder temporary;
    const juce::File folder = fileAt(temporary.path());
    ASSERT_TRUE(folder.getChildFile("a photo.jpg").create());
    EXPECT_EQ(LaunchCommandLine::startupFile("\"a photo.jpg\"", folder), folder.getChildFile("a photo.jpg"));
    // Unlike a second launch, a start accepts a folder and returns it as it is.
    EXPECT_EQ(LaunchCommandLine::startupFile(folder.getFullPathName(), folder), folder);
    EXPECT_EQ(LaunchCommandLine::startupFile("missing.jpg", folder), juce::File());
    // An argument that names no existing file gives the empty juce::File, the same result as an
    // empty line.
    EXPECT_EQ(LaunchCommandLine::startupFile("photoshop ", folder), juce::File());
    EXPECT_EQ(LaunchCommandLine::startupFile("", folder), juce::File());
}
