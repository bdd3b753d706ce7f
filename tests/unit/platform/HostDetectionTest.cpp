/*
 * Checks how a host program is recognised: from a text, from a start argument and from the parent
 * process. The pure functions are tested with tables. For the parent process a copy of the shell
 * is given a host's name and starts a probe, which prints the kind it found.
 */
#include "HostDetection.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

using platform::hostKindOfText;
using platform::isHost;
using platform::isPluginStart;

TEST(HostDetection, HostTextsGiveTheirKinds)
{
    struct Case
    {
        const char* text;
        int kind;
    };
    // Photoshop, Lightroom and PaintShop are found inside a text in either case. Photo must stand
    // as a word of its own with its capital: "Photo.exe" gives 10, "photo" and "Photos" give 0.
    const Case cases[] = {
        { "Adobe Lightroom Classic", 4 },
        { "lightroom", 4 },
        { "Photoshop", 2 },
        { "PHOTOSHOP.EXE", 2 },
        { "Corel PaintShop Pro", 9 },
        { "paintshop", 9 },
        { "Photo", 10 },
        { "Photo.exe", 10 },
        { "C:\\Apps\\Photo.exe", 10 },
        { "photo", 0 },
        { "Affinity Photo 2", 10 },
        { "bash", 0 },
        { "", 0 },
        { "Photos", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostKindOfText(c.text), c.kind) << c.text;
}

TEST(HostDetection, OnlyTheExactMarkerIsAPluginStart)
{
    // The trailing space belongs to the marker, and it must be the only argument.
    EXPECT_TRUE(isPluginStart({ "photoshop " }));
    EXPECT_FALSE(isPluginStart({ "photoshop" }));
    EXPECT_FALSE(isPluginStart({ "Photoshop " }));
    EXPECT_FALSE(isPluginStart({ "photoshop ", "photo.jpg" }));
    EXPECT_FALSE(isPluginStart({}));
}

TEST(HostDetection, IsHostTestsKindsAndGroups)
{
    for (int kind = 0; kind <= 10; ++kind)
    {
        // As a question, 1 means any host and leaves out 0 and 5 to 7, while 7 asks for just that
        // group of three. So isHost(7, 1) is false and isHost(5, 7) is true.
        const bool any = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 8 || kind == 9 || kind == 10;
        EXPECT_EQ(isHost(kind, 1), any) << kind;
        EXPECT_EQ(isHost(kind, 7), kind >= 5 && kind <= 7) << kind;
        EXPECT_EQ(isHost(kind, 0), kind == 0) << kind;
        EXPECT_EQ(isHost(kind, 4), kind == 4) << kind;
    }
}

namespace
{
    // Runs the probe as the child of a shell copied under launcherName and
    // returns the kind it detected (-1 when it printed none).
    int kindUnderLauncher(const std::string& launcherName, const std::string& argument)
    {
        testing_support::TemporaryFolder folder;
        const std::filesystem::path launcher = folder / launcherName;
        // The name of a running program comes from its file, so a copy of the shell passes for the
        // host.
        std::filesystem::copy_file("/bin/sh", launcher);
        std::filesystem::permissions(launcher, std::filesystem::perms::owner_all);
        // "; true" keeps the shell alive as the probe's parent instead of replacing it.
        const std::string command =
            "'" + launcher.string() + "' -c '\"$0\" \"$1\"; true' '" ZP_HOST_PROBE "' '" + argument + "'";
        // The shell of popen starts the launcher, which runs the probe as "$0" with the argument
        // as "$1". The quoting keeps the trailing space of "photoshop " intact.
        FILE* output = ::popen(command.c_str(), "r");
        if (output == nullptr)
            return -1;
        char line[256];
        int kind = -1;
        bool sawProcessLine = false;
        while (std::fgets(line, sizeof line, output) != nullptr)
        {
            int pid = 0, ppid = 0;
            // Both numbers must match to count as the process line; another line is tried as the
            // kind, and text without a number leaves kind unchanged.
            if (std::sscanf(line, "PID: %d; PPID: %d", &pid, &ppid) == 2)
                sawProcessLine = true;
            else
                std::sscanf(line, "%d", &kind);
        }
        ::pclose(output);
        // A kind counts only if the probe also printed its process line. The exact marker is
        // exempt, as it settles the kind by itself.
        return sawProcessLine || argument == "photoshop " ? kind : -1;
    }
} // namespace

TEST(HostDetection, TheParentProcessDecidesThroughProc)
{
    struct Case
    {
        const char* launcher;
        const char* argument;
        int kind;
    };
    // The parent's name wins over a near miss in the argument: "Photo" with "photoshop" gives 10.
    // Host names inside a picture's path do not count, so the last case gives 0.
    const Case cases[] = {
        { "Adobe Lightroom Classic", "/photos/a.jpg", 4 },
        { "Photo", "photoshop", 10 },
        { "Affinity Photo", "x.tif", 10 },
        { "PaintShopPro", "x.tif", 9 },
        { "launcher", "photoshop ", 2 },
        { "launcher", "photoshop", 0 },
        { "launcher", "/home/me/Lightroom exports/photoshop.jpg", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(kindUnderLauncher(c.launcher, c.argument), c.kind) << c.launcher << " / " << c.argument;
}
