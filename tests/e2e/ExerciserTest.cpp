// The program driven by its scripted exerciser under the test's display: the
// whole script on the sample photo, random actions, and a filter host's start.
// None of them makes the framework report a failed check (reported only by a
// debug build of the framework, as the sanitizer build of make test-sanitize).
#include "ChildProgram.h"
#include "ExchangeFiles.h"
#include "ExchangeTestRequests.h"
#include "FrameworkAssertions.h"
#include "HostRecordFile.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

using namespace testing_support;

namespace
{
    // The codes the exerciser runs, in order, as its step lines print them. Codes 0 to 6 act and
    // have a status text; 10 and 11 are pauses without one, so these 23 steps bring 14 statuses.
    // The tests compare this list with the program's output entry by entry, so it must change
    // together with the exerciser's own script.
    const std::vector<int> script { 10, 10, 11, 1, 1, 2, 3, 10, 11, 4, 4, 10, 10, 11, 10, 4, 5, 6, 2, 1, 4, 4, 0 };

    // What the exerciser printed: each step with the stack's fingerprint before
    // it, the status texts, and the fingerprint at the end.
    struct ExerciserOutput
    {
        // steps and stacksBefore grow together, one entry for each step line, so one index serves
        // both. statuses has its own count, since pauses print none.
        std::vector<std::string> steps;
        std::vector<std::string> stacksBefore;
        std::vector<std::string> statuses;
        std::string finalStack;

        // The fingerprint once step i had settled.
        const std::string& stackAfter(size_t i) const
        {
            // No fingerprint is printed after a step: the one before step i + 1 stands for it, and
            // the last step takes the one from the "done" line.
            return i + 1 < stacksBefore.size() ? stacksBefore[i + 1] : finalStack;
        }
    };

    // Sorts the output by how each line begins and ignores other lines. "step 3: code 1, stack ab"
    // gives the step "code 1" and the fingerprint "ab"; a run without fingerprints gives empty
    // ones.
    ExerciserOutput parse(const std::string& text)
    {
        ExerciserOutput output;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
        {
            const size_t stack = line.find(", stack ");
            const std::string fingerprint = stack != std::string::npos ? line.substr(stack + 8) : std::string();
            if (line.rfind("step ", 0) == 0)
            {
                // Without a fingerprint, stack is npos and the length stays huge, so substr takes
                // the rest of the line.
                const size_t what = line.find(": ") + 2;
                output.steps.push_back(line.substr(what, stack - what));
                output.stacksBefore.push_back(fingerprint);
            }
            else if (line.rfind("status: ", 0) == 0)
                output.statuses.push_back(line.substr(8));
            else if (line.rfind("done", 0) == 0)
                output.finalStack = fingerprint;
        }
        return output;
    }

    // Width and height from a PNG file's header; (0, 0) when it is no PNG.
    std::pair<int, int> pngSize(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        // A PNG starts with 8 signature bytes, then the IHDR chunk: its length, its name from byte
        // 12, the width at 16 and the height at 20. So 24 bytes are enough, and a shorter file
        // fails the read.
        unsigned char header[24] = {};
        if (!in.read(reinterpret_cast<char*>(header), sizeof header) || header[1] != 'P' || header[12] != 'I')
            return { 0, 0 };
        const auto at = [&](int offset)
        {
            // PNG numbers are big-endian: the bytes 0, 0, 5, 0 make 1280.
            return int(header[offset]) << 24 | int(header[offset + 1]) << 16 | int(header[offset + 2]) << 8 |
                   header[offset + 3];
        };
        return { at(16), at(20) };
    }

    // A folder that does not exist gives an empty list, as an empty one does. The order of the
    // entries is unspecified, so compare whole lists only where at most one entry is expected.
    std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder)
    {
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(folder))
            for (const auto& entry : std::filesystem::directory_iterator(folder))
                files.push_back(entry.path());
        return files;
    }

    class ExerciserTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // A skip in SetUp also keeps the test's body from running.
            if (std::getenv("DISPLAY") == nullptr)
                GTEST_SKIP() << "needs a display";
        }

        // The exerciser with a home and a runtime folder of its own; it ends by itself.
        ProgramRun runExerciser(const TemporaryFolder& home, const std::vector<std::string>& arguments) const
        {
            return finishProgram(
                startChild(ZP_EXERCISER, arguments, ownUserEnvironment(home.path(), runtime / "run"), true));
        }

        // Looks under the home that runExerciser was given, so pass the same folder to both.
        static std::vector<std::filesystem::path> crashDumps(const TemporaryFolder& home)
        {
            return filesIn(home / ".config" / "VoskariCommon" / "CrashDumps");
        }

        const std::pair<int, int> photoSize = pngSize(ZP_SAMPLE_PHOTO);
        const TemporaryFolder runtime;
    };
} // namespace

TEST_F(ExerciserTest, TheScriptActsInOrderAndTheSameSeedMakesTheSameChoices)
{
    // An unreadable sample photo has the size (0, 0), which would equal the size of an unreadable
    // save further down.
    ASSERT_GT(photoSize.first, 0);
    const TemporaryFolder home, saves;
    const ProgramRun run = runExerciser(
        home, { "--seed", "7", "--fingerprints", "--photo", ZP_SAMPLE_PHOTO, "--save-folder", saves.path().string() });
    ASSERT_EQ(run.signal, 0) << run.standardError;
    ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
    EXPECT_TRUE(crashDumps(home).empty());
    EXPECT_EQ(frameworkAssertions(run.standardError), std::vector<std::string>());
    const ExerciserOutput output = parse(run.standardOutput);
    // The loops below index steps and stacksBefore by the script's positions, so the counts must
    // agree first.
    ASSERT_EQ(output.steps.size(), script.size()) << run.standardOutput;
    // Were the fingerprints missing, they would all be empty strings and the checks for an
    // unchanged stack would pass without comparing anything.
    ASSERT_FALSE(output.finalStack.empty()) << run.standardOutput;

    // Every acting step shows its text, in the script's order.
    std::vector<std::string> expected;
    for (const int code : script)
    {
        static const std::map<int, std::string> texts { { 0, "Image Save Hires" },
                                                        { 1, "Clicking Preset : " },
                                                        { 2, "Randomized Global" },
                                                        { 3, "Crop" },
                                                        { 4, "Moved Slider : " },
                                                        { 5, "Undo" },
                                                        { 6, "Redo" } };
        // Codes missing from the map, the pauses, add no expected text.
        if (const auto text = texts.find(code); text != texts.end())
            expected.push_back(text->second);
    }
    ASSERT_EQ(output.statuses.size(), expected.size()) << run.standardOutput;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // A text ending in a space is only the beginning: "Moved Slider : " must be followed by a
        // name. The others must match in full.
        const bool named = expected[i].back() == ' ';
        EXPECT_TRUE(named ? output.statuses[i].rfind(expected[i], 0) == 0 && output.statuses[i] != expected[i]
                          : output.statuses[i] == expected[i])
            << output.statuses[i] << " for " << expected[i];
    }

    // Step 3 is the script's first preset click.
    EXPECT_NE(output.stackAfter(3), output.stacksBefore[3]) << "a preset click loads the preset";
    for (size_t i = 0; i < script.size(); ++i)
    {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(output.steps[i], "code " + std::to_string(script[i]));
        if (script[i] == 10 || script[i] == 11)
        {
            EXPECT_EQ(output.stackAfter(i), output.stacksBefore[i]) << "a pause changes nothing";
        }
        else if (script[i] == 4)
        {
            EXPECT_NE(output.stackAfter(i), output.stacksBefore[i]) << "the layer takes the slider's value";
        }
        else if (script[i] == 5 && i + 1 < script.size() && script[i + 1] == 6)
        {
            EXPECT_NE(output.stackAfter(i), output.stacksBefore[i]) << "undo takes the last change back";
            EXPECT_EQ(output.stackAfter(i + 1), output.stacksBefore[i]) << "redo gives back what undo took";
        }
    }
    // The script saves once, at its last step, so exactly one file is expected.
    EXPECT_EQ(filesIn(saves.path()), std::vector<std::filesystem::path> { saves / "saved-1.png" });
    EXPECT_EQ(pngSize(saves / "saved-1.png"), photoSize) << "the save is of the photo's size";

    // A second run with the same seed chooses the same presets and sliders.
    const TemporaryFolder secondHome, secondSaves;
    // A fresh home keeps anything the first run stored from steering the second. The fingerprints
    // are left out because only the statuses, which name the chosen presets and sliders, are
    // compared.
    const ProgramRun second = runExerciser(
        secondHome, { "--seed", "7", "--photo", ZP_SAMPLE_PHOTO, "--save-folder", secondSaves.path().string() });
    ASSERT_EQ(second.exitCode, 0) << second.standardOutput << second.standardError;
    EXPECT_EQ(parse(second.standardOutput).statuses, output.statuses);
}

TEST_F(ExerciserTest, RandomActionsWithAFixedSeedWriteEverySave)
{
    const TemporaryFolder home, saves;
    const ProgramRun run = runExerciser(
        home, { "--seed", "11", "--random", "30", "--photo", ZP_SAMPLE_PHOTO, "--save-folder", saves.path().string() });
    ASSERT_EQ(run.signal, 0) << run.standardError;
    ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
    EXPECT_TRUE(crashDumps(home).empty());
    EXPECT_EQ(frameworkAssertions(run.standardError), std::vector<std::string>());
    const ExerciserOutput output = parse(run.standardOutput);
    EXPECT_EQ(output.steps, std::vector<std::string>(30, "random"));
    // The choices are not known beforehand, so the statuses tell how many files to expect.
    const auto saveCount = std::count(output.statuses.begin(), output.statuses.end(), "Image Save Hires");
    EXPECT_GT(saveCount, 0);
    EXPECT_LT(saveCount, 30) << "some steps move sliders";
    const std::vector<std::filesystem::path> saved = filesIn(saves.path());
    // Equal counts also show that no save overwrote an earlier one.
    EXPECT_EQ(std::ptrdiff_t(saved.size()), saveCount);
    for (const auto& file : saved)
        EXPECT_EQ(pngSize(file), photoSize) << file;
}

TEST_F(ExerciserTest, AFilterHostsStartAppliesAtTheLastStepAndHandsTheResultBack)
{
    const TemporaryFolder home;
    const ExchangePaths paths = ExchangePaths::in(home / ".local" / "share");
    // The folder and the request must be in place before the program starts, under the home it is
    // given.
    ASSERT_TRUE(ensureExchangeFolder(paths));
    const ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[2], 240, 160);
    ASSERT_TRUE(exchange_test::writeRequestFiles(paths, request, {}));

    const ProgramRun run = runExerciser(home, { "--seed", "7", "photoshop " });
    ASSERT_EQ(run.signal, 0) << run.standardError;
    ASSERT_EQ(run.exitCode, 0) << run.standardOutput << run.standardError;
    EXPECT_TRUE(crashDumps(home).empty());
    EXPECT_EQ(frameworkAssertions(run.standardError), std::vector<std::string>());
    const ExerciserOutput output = parse(run.standardOutput);
    ASSERT_EQ(output.steps.size(), script.size()) << run.standardOutput;
    ASSERT_FALSE(output.statuses.empty());
    EXPECT_EQ(output.statuses.back(), "Image Save Hires");

    EXPECT_TRUE(exchangeFileExists(paths.doneFile));
    // The result is read from the same file the request was written to.
    HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
    ExchangeResultRecord result;
    ASSERT_TRUE(result.read(file)) << "the request was replaced by the result";
    EXPECT_EQ(result.applicationName, "Zarnello Pro");
    // With equal sizes required first, the difference below can only lie in the pixel values.
    ASSERT_EQ(result.pixels.size(), request.image.size());
    EXPECT_NE(result.pixels, request.image) << "the effect was applied";
}
