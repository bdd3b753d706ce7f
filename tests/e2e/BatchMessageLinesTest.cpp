#include "ChildProgram.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

using namespace testing_support;

// A batch run's every message is one line on standard error, whatever bytes the file names it
// gives hold: a line break, a tab or a terminal's escape in a name is written escaped in the line,
// while the file system gets the name's exact bytes.
TEST(BatchMessageLines, ANameHoldingControlCharactersKeepsTheMessageOnOneLineAndTheFileItsBytes)
{
    TemporaryFolder folder;
    const std::string f = folder.path().string() + "/";
    std::filesystem::create_directories(folder / "home");
    std::filesystem::create_directories(folder / "out");
    PngSpec spec;
    spec.width = 60;
    spec.height = 40;
    writeFile(folder / "photo.png", encodePng(spec));
    writeFile(folder / "not\na photo.png", { 'n', 'o', 't', ' ', 'a', ' ', 'p', 'h', 'o', 't', 'o' });

    struct Case
    {
        std::string input, output;
        int exitCode;
        std::string standardError;
    };
    const Case cases[] = {
        { "not\na photo.png", "out/a.png", 3, "Zarnello Pro: cannot read the photo: " + f + "not\\na photo.png\n" },
        { "photo.png", "no\x1b[2J\tfolder/a.png", 5,
          "Zarnello Pro: the output folder does not exist: " + f + "no\\x1b[2J\\tfolder\n" },
        { "photo.png", "out/line\nbreak.png", 0, "" },
    };
    for (const Case& c : cases)
    {
        const ProgramRun run =
            finishProgram(startChild(ZP_PROGRAM, { "-r", f + c.input + "," + f + c.output },
                                     ownUserEnvironment(folder / "home", f + "run", { "DISPLAY" }), true));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.standardError;
        EXPECT_EQ(run.standardError, c.standardError);
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "out" / "line\nbreak.png")) << "written under its own bytes";
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "a.png"));
}
