/*
 * Runs whole batch jobs, from the argument text to the written file, and checks the exit code, the
 * message and what lies in the output folder afterwards. The fixture supplies a small photo, a
 * broken one, a single probe effect and an empty output folder, all under a temporary folder. Jobs
 * go through the real command line parser, so the cases are written as a user would type them. The
 * tests cover the choice of a free name, failures that must leave no file behind, names at the
 * length limit, names taken by someone else during the write, and the memory limit.
 */
#include "BatchMode.h"
#include "EffectCategories.h"
#include "Folders.h"
#include "PhotoOpening.h"
#include "PhotoSaving.h"
#include "ProbeEffect.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testing_support;

namespace
{
    juce::File fileAt(const std::filesystem::path& path)
    {
        return juce::File(juce::String(path.string()));
    }

    std::vector<std::string> namesIn(const std::filesystem::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
    }

    struct BatchFixture : public ::testing::Test
    {
        // Points the user's configuration folder into the temporary one, so a job does not depend
        // on the settings of whoever runs the tests.
        BatchFixture() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            // Registered by its address: the prototype is declared before the categories and so
            // outlives them.
            effects.addEffectToCategory(&prototype);
            PngSpec spec;
            spec.width = 300;
            spec.height = 200;
            // PNG counts pixels per metre: 11811 x 0.0254 is 299.9994 per inch, which is why the
            // resolution is later compared with a tolerance.
            spec.perUnitX = spec.perUnitY = 11811; // 300 pixels per inch
            writeFile(folder / "photo.png", encodePng(spec));
            // Only the first four bytes match the PNG signature. The file exists, so the command
            // line accepts it and the failure comes when the photo is read.
            writeFile(folder / "broken.png", { 0x89, 'P', 'N', 'G', 0, 0 });
            std::filesystem::create_directory(folder / "out");
        }

        BatchOutcome run(const std::string& arguments)
        {
            // The switch is added here, so an empty argument text stands for a bare "-r".
            return runBatchJob(parseBatchCommandLine(juce::String("-r " + arguments)), effects);
        }

        TemporaryFolder folder;
        ScopedEnvironment config;
        ProbeEffect prototype;
        EffectCategories effects;
    };
} // namespace

TEST_F(BatchFixture, WritesTheFullSizeResultUnderAFreeNameWithTheInputsExtension)
{
    const std::string photo = (folder / "photo.png").string();
    // No extension is given; the result takes ".png" from the input.
    const std::string output = (folder / "out" / "result").string();

    const BatchOutcome first = run(photo + "," + output);
    EXPECT_EQ(first.exitCode, BatchExitCode::written);
    EXPECT_TRUE(first.message.isEmpty());
    EXPECT_EQ(first.written, fileAt(folder / "out" / "result.png"));
    // The same job again finds "result.png" taken. It must not overwrite it, so it goes on to
    // "result (1).png".
    const BatchOutcome second = run(photo + "," + output);
    EXPECT_EQ(second.written, fileAt(folder / "out" / "result (1).png"));
    EXPECT_EQ(namesIn(folder / "out"), (std::vector<std::string> { "result (1).png", "result.png" }));

    OpenedPhoto written;
    ASSERT_TRUE(openPhoto(first.written, written));
    EXPECT_EQ(written.originalImage->width, 300);
    EXPECT_EQ(written.originalImage->height, 200);
    EXPECT_NEAR(written.imageResolutionX, 300.0f, 0.01f);
    // The two runs have the same input, so the files must match byte for byte.
    EXPECT_EQ(readFile(folder / "out" / "result.png"), readFile(folder / "out" / "result (1).png"));
}

// The raw copy belongs to a photo open in a window of the same user, which
// reads it back to crop: the job leaves it as it was and writes none.
TEST_F(BatchFixture, TheJobLeavesTheRawCopyOfTheWindowsPhotoAlone)
{
    const std::string output = (folder / "out" / "result.png").string();
    ASSERT_EQ(run((folder / "photo.png").string() + "," + output).exitCode, BatchExitCode::written);
    // The first job ran with no product folder present and must not have created one.
    EXPECT_FALSE(std::filesystem::exists(platform::productFolder()));

    std::filesystem::create_directories(platform::productFolder());
    const Bytes windowsCopy { 1, 0, 1, 0, 255, 1, 2, 3 };
    writeFile(platform::productFolder() / rawCopyFileName, windowsCopy);
    ASSERT_EQ(run((folder / "photo.png").string() + "," + output).exitCode, BatchExitCode::written);
    // The list of names shows that no second file was added beside the copy, and the next check
    // that its bytes did not change.
    EXPECT_EQ(namesIn(platform::productFolder()), std::vector<std::string> { rawCopyFileName });
    EXPECT_EQ(readFile(platform::productFolder() / rawCopyFileName), windowsCopy);
}

TEST_F(BatchFixture, EveryFailureHasItsCodeAndOneLineAndWritesNothing)
{
    const std::string f = folder.path().string() + "/";
    const std::string photo = f + "photo.png";
    const UnwritableFolder locked(folder.path());
    const std::string& unwritable = locked.path();
    const DeepFolder deep(folder.path());

    struct Case
    {
        std::string arguments;
        int exitCode;
        const char* message;
    };
    // Most cases have one thing wrong, so the code and the text can be tied to it.
    // "photo.png/a.png" names a file where the folder should be, and 252 letters plus ".png" make
    // 256 bytes, one over the limit. An output that is itself a folder counts as a bad argument,
    // whether written with a slash, a dot or "..".
    const Case cases[] = {
        { "", BatchExitCode::badArguments, "usage" },
        { f + "missing.png," + f + "out/a.png", BatchExitCode::badArguments, "input photo" },
        { photo, BatchExitCode::badArguments, "the output file is missing" },
        { photo + ",", BatchExitCode::badArguments, "the output file is missing" },
        { photo + "," + f + "out/a.bmp", BatchExitCode::outputNotWritten, "unknown output format" },
        { photo + "," + f + "out/a.png.txt", BatchExitCode::outputNotWritten, "unknown output format" },
        { photo + "," + f + "nowhere/a.png", BatchExitCode::outputNotWritten, "folder does not exist" },
        { photo + "," + f + "photo.png/a.png", BatchExitCode::outputNotWritten, "folder does not exist" },
        { photo + "," + deep.path().string() + "/a.png", BatchExitCode::outputNotWritten, "path is too long" },
        { photo + "," + f + "out/" + std::string(252, 'n') + ".png", BatchExitCode::outputNotWritten,
          "file name is too long (256 bytes, at most 255)" },
        { photo + "," + f + "out/", BatchExitCode::badArguments, "the output is a folder" },
        { photo + "," + f + "out/.", BatchExitCode::badArguments, "the output is a folder" },
        { photo + ",..", BatchExitCode::badArguments, "the output is a folder" },
        { photo + "," + unwritable + "/a.png", BatchExitCode::outputNotWritten, unwritable.c_str() },
        { f + "broken.png," + f + "out/a.png", BatchExitCode::inputUnreadable, "cannot read the photo" },
    };
    for (const Case& c : cases)
    {
        const BatchOutcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.arguments;
        EXPECT_TRUE(outcome.message.startsWith("Zarnello Pro: ")) << outcome.message;
        // For the folder that cannot be written, the expected text is its path, so the message has
        // to name the place.
        EXPECT_TRUE(outcome.message.contains(c.message)) << outcome.message;
        EXPECT_FALSE(outcome.message.containsAnyOf("\r\n")) << outcome.message;
    }
    // Checked once after all the cases, so a file left by any one of them is noticed.
    EXPECT_TRUE(namesIn(folder / "out").empty());
    EXPECT_FALSE(std::filesystem::exists(unwritable + "/a.png"));
}

TEST_F(BatchFixture, WithoutAnEffectNothingIsRenderedOrWritten)
{
    // The photo and the output are both valid here, which leaves the empty list of effects as the
    // one reason to stop.
    EffectCategories none;
    const BatchOutcome outcome =
        runBatchJob(parseBatchCommandLine(
                        juce::String("-r " + (folder / "photo.png").string() + "," + (folder / "out/a.png").string())),
                    none);
    EXPECT_EQ(outcome.exitCode, BatchExitCode::nothingRendered);
    EXPECT_TRUE(outcome.message.contains("effect")) << outcome.message;
    EXPECT_TRUE(namesIn(folder / "out").empty());
}

TEST_F(BatchFixture, NamesUpToTheLimitAreWrittenAndANumberedNameOverItSaysSo)
{
    const std::string photo = (folder / "photo.png").string();
    for (const size_t bytes : { 252, 255 })
    {
        // The count includes the four bytes of ".png", so the names are 252 and 255 bytes long in
        // all.
        const std::string name = std::string(bytes - 4, 'n') + ".png";
        const BatchOutcome outcome = run(photo + "," + (folder / "out" / name).string());
        EXPECT_EQ(outcome.exitCode, BatchExitCode::written) << outcome.message;
        EXPECT_EQ(outcome.written, fileAt(folder / "out" / name));
    }
    // This is the 252-byte name again, now taken by the loop above. Adding " (1)" makes it 256
    // bytes, so the job has to give up and cannot fall back on a shorter name.
    const BatchOutcome numbered = run(photo + "," + (folder / "out" / (std::string(248, 'n') + ".png")).string());
    EXPECT_EQ(numbered.exitCode, BatchExitCode::outputNotWritten);
    EXPECT_TRUE(numbered.message.contains("file name is too long (256 bytes")) << numbered.message;
    // Only the two files from the loop are there; the refused job added none.
    EXPECT_EQ(namesIn(folder / "out").size(), 2u);
}

namespace
{
    // What the hook below makes under the name a result is about to get.
    std::vector<std::function<void(const std::filesystem::path&)>> madeWhileWriting;

    // Reads the list anew on each call, so the hook can stay installed while every case puts in
    // its own action.
    void makeWhileWriting(const juce::File& name)
    {
        for (const auto& make : madeWhileWriting)
            make(name.getFullPathName().toStdString());
    }
} // namespace

TEST_F(BatchFixture, ANameTakenWhileThePictureIsWrittenIsKeptAndTheResultTakesTheNextFreeName)
{
    const auto file = [](const std::filesystem::path& path) { writeFile(path, { 't', 'h', 'e', 'i', 'r', 's' }); };
    // The link points to a file that does not exist. A check that follows links would call the
    // name free, and writing through it would create "nowhere".
    const auto link = [](const std::filesystem::path& path)
    { std::filesystem::create_symlink(path.parent_path() / "nowhere", path); };
    // Takes the first numbered name as well, so the search has to go on to "(2)".
    const auto numberedToo = [&](const std::filesystem::path& path)
    {
        file(path);
        file(path.parent_path() / "result (1).png");
    };
    struct Case
    {
        std::function<void(const std::filesystem::path&)> make;
        const char* expected;
    };
    const Case cases[] = { { file, "result (1).png" }, { link, "result (1).png" }, { numberedToo, "result (2).png" } };

    setBeforeNewFileNamed(makeWhileWriting);
    for (const Case& c : cases)
    {
        std::filesystem::remove_all(folder / "out");
        // A fresh folder for each case, so "result.png" is free when the job starts and is taken
        // only by the hook.
        std::filesystem::create_directory(folder / "out");
        madeWhileWriting = { c.make };
        const BatchOutcome outcome =
            run((folder / "photo.png").string() + "," + (folder / "out" / "result.png").string());
        EXPECT_EQ(outcome.exitCode, BatchExitCode::written) << outcome.message;
        EXPECT_EQ(outcome.written, fileAt(folder / "out" / c.expected));
        OpenedPhoto written;
        // The result must be a complete picture under its new name, not just a file that exists.
        EXPECT_TRUE(openPhoto(outcome.written, written));
        EXPECT_FALSE(std::filesystem::exists(folder / "out" / "nowhere"));
        // False for the dangling link, which has no content to read; in the other two cases the
        // file already there must still hold its own bytes.
        if (std::filesystem::is_regular_file(folder / "out" / "result.png"))
        {
            EXPECT_EQ(readFile(folder / "out" / "result.png"), (Bytes { 't', 'h', 'e', 'i', 'r', 's' }));
        }
    }
    // The hook would otherwise stay set after this test and act on files written by later ones.
    setBeforeNewFileNamed(nullptr);
    madeWhileWriting.clear();
}

TEST_F(BatchFixture, ARenderBeyondTheAvailableMemoryIsRefusedWithItsLine)
{
    const std::string arguments = (folder / "photo.png").string() + "," + (folder / "out/a.png").string();
    {
        // 300 x 200 pixels need more than half a megabyte at their peak.
        const ScopedEnvironment lowered("ZP_AVAILABLE_MEMORY_KB", "512");
        // 512 KB are 524,288 bytes, while a single 300 x 200 picture at four bytes a pixel already
        // takes 240,000.
        const BatchOutcome outcome = run(arguments);
        EXPECT_EQ(outcome.exitCode, BatchExitCode::nothingRendered);
        EXPECT_TRUE(outcome.message.startsWith("Zarnello Pro: not enough memory")) << outcome.message;
        EXPECT_TRUE(outcome.message.contains("photo.png")) << outcome.message;
        EXPECT_FALSE(outcome.message.containsAnyOf("\r\n")) << outcome.message;
        EXPECT_TRUE(namesIn(folder / "out").empty());
    }
    // Set only after the lower limit has gone with its scope. The same arguments now succeed, so
    // the refusal above came from the limit alone.
    const ScopedEnvironment enough("ZP_AVAILABLE_MEMORY_KB", "4096");
    EXPECT_EQ(run(arguments).exitCode, BatchExitCode::written);
}
