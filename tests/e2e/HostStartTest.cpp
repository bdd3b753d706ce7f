// The program started by a filter host: refused starts without a display, and
// a recorded stack replayed on the host's picture with nobody at the window.
#include "ChildProgram.h"
#include "EffectCategories.h"
#include "ExchangeConversions.h"
#include "ExchangeFiles.h"
#include "ExchangeTestRequests.h"
#include "HostExchange.h"
#include "HostRecordFile.h"
#include "LayerRegistry.h"
#include "PhotoDocument.h"
#include "ProductDefinition.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sys/stat.h>

using namespace testing_support;

namespace
{
    // Starts the real program as the plug-in would and checks what it hands back through the
    // exchange folder. A test writes its request files first, then starts the program, then looks
    // at the exit code, the error output and the files that remain. Program and test meet in the
    // same folder because the child gets the temporary home from which the fixture's paths are
    // built. For a replay, recordedStackFor builds the recorded settings inside the test process,
    // and the program applies them to the same picture. The constant is the exit code that a
    // refused start must give.
    constexpr int refusedExitCode = 174;

    // One test's home with its own exchange folder.
    class HostStartTest : public ::testing::Test
    {
    protected:
        // Comes before paths, whose initialiser uses it.
        TemporaryFolder home;
        const TemporaryFolder runtime;
        const ExchangePaths paths = ExchangePaths::in(home / ".local" / "share");

        // Makes the folder up front, so the very first start without a display meets an exchange
        // folder that exists but holds no request.
        HostStartTest() { ensureExchangeFolder(paths); }

        // Starts the program as the plug-in does, with or without the display.
        ProgramRun runPluginStart(bool withDisplay)
        {
            // Names of variables to leave out of the child's environment; the test process keeps
            // its own DISPLAY.
            std::vector<std::string> removed;
            if (!withDisplay)
                removed.push_back("DISPLAY");
            return finishProgram(startChild(ZP_PROGRAM, { "photoshop " },
                                            ownUserEnvironment(home.path(), runtime / "run", removed), true));
        }

        // ASSERT_TRUE returns from this helper, not from the calling test, which is marked as
        // failed but runs on.
        void writeRequest(const ExchangeRequestRecord& request, const std::string& actionText)
        {
            ASSERT_TRUE(exchange_test::writeRequestFiles(paths, request, actionText));
        }
    };

    // The mask keeps the permission, set-id and sticky bits and drops the file type: a regular
    // file with st_mode 0100600 gives 0600. A file that cannot be examined gives -1, which equals
    // no real mode.
    int modeOf(const std::filesystem::path& path)
    {
        struct stat status = {};
        return ::stat(path.c_str(), &status) == 0 ? int(status.st_mode & 07777) : -1;
    }

    // The product's document on the request's picture, as the program builds it
    // for the user, stored as the plug-in records it.
    std::string recordedStackFor(const ExchangeRequestRecord& request)
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        std::string text;
        {
            // Lives in an inner scope so that the document is gone before the shared layer
            // registry is cleared below. The replay test calls this function once per layout, and
            // the second call must not find layers of the first.
            PhotoDocument document(effects);
            const std::vector<uint8_t> argb = hostImageToArgb(request);
            SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(
                SxImageRgbaBytes::create(int(request.header.width()), int(request.header.height())));
            // The length comes from argb, so the picture made from the header's width and height
            // must have room for that many bytes.
            std::memcpy(picture->data, argb.data(), argb.size());
            // EXPECT, because ASSERT cannot be used in a function that returns a value.
            EXPECT_TRUE(document.openPicture(picture));
            text = actionDataText(document.getLayers());
        }
        LayerRegistry::layers().clear();
        return text;
    }
} // namespace

TEST_F(HostStartTest, APluginStartWithoutUsableFilesEndsWith174AndOneLineWithoutADisplay)
{
    const ProgramRun nothing = runPluginStart(false);
    EXPECT_EQ(nothing.exitCode, refusedExitCode);
    // One newline means one line of message, so a refusal that says nothing or prints several
    // lines fails.
    EXPECT_EQ(std::count(nothing.standardError.begin(), nothing.standardError.end(), '\n'), 1) << nothing.standardError;

    // A flag, and a request whose picture block is cut short.
    ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[2], 40, 30);
    // The header still announces the full 40 by 30 picture while half of its bytes are missing.
    request.image.resize(request.image.size() / 2);
    writeRequest(request, {});
    const ProgramRun shortBlock = runPluginStart(false);
    EXPECT_EQ(shortBlock.exitCode, refusedExitCode);
    EXPECT_EQ(std::count(shortBlock.standardError.begin(), shortBlock.standardError.end(), '\n'), 1)
        << shortBlock.standardError;
    EXPECT_TRUE(std::filesystem::exists(paths.imageFile)) << "a refused request stays for the plug-in to clear";

    // A whole request but no flag.
    removeExchangeFile(paths.flagFile);
    writeRequest(exchange_test::makeRequest(exchange_test::sevenLayouts[2], 40, 30), {});
    // Removed again after the write, so that no flag is left whatever writeRequest put there.
    removeExchangeFile(paths.flagFile);
    EXPECT_EQ(runPluginStart(false).exitCode, refusedExitCode);
}

TEST_F(HostStartTest, ARecordedStackIsReplayedOnTheLeftHalfAndHandedBackUnattended)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    for (const exchange_test::LayoutCase& layout : { exchange_test::sevenLayouts[2], exchange_test::sevenLayouts[4] })
    {
        SCOPED_TRACE(layout.name);
        constexpr int width = 240, height = 160;
        ExchangeRequestRecord request = exchange_test::makeRequest(layout, width, height);
        // The host's picture starts at (10, 20); the left half is selected.
        exchange_test::selectRectangle(request, 10, 20, 10 + width / 2, 20 + height);
        // Built once per layout and used for both runs, so the two results can be compared byte
        // for byte.
        const std::string recorded = recordedStackFor(request);
        ASSERT_NE(recorded.find("EffectName"), std::string::npos);

        std::vector<uint8_t> results[2];
        // The request is written afresh in each pass, because the program has put its result in
        // the place of the last one.
        for (std::vector<uint8_t>& pixels : results)
        {
            writeRequest(request, recorded);
            const ProgramRun run = runPluginStart(true);
            ASSERT_EQ(run.exitCode, 0) << run.standardError;
            EXPECT_TRUE(exchangeFileExists(paths.doneFile));
            EXPECT_EQ(modeOf(paths.doneFile), 0600);
            EXPECT_EQ(modeOf(paths.imageFile), 0600);
            HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
            ExchangeResultRecord result;
            ASSERT_TRUE(result.read(file)) << "the request was replaced by the result";
            EXPECT_EQ(result.applicationName, "Zarnello Pro");
            EXPECT_NE(result.actionText.find("EffectName"), std::string::npos);
            // Has to hold before the rows are compared, as the loop below walks both buffers with
            // the request's row size.
            ASSERT_EQ(result.pixels.size(), request.image.size());
            pixels = result.pixels;
            // Clears the done flag and the result so that the second run cannot pass on the files
            // of the first.
            removeExchangeFile(paths.doneFile);
            removeExchangeFile(paths.imageFile);
        }
        EXPECT_EQ(results[0], results[1]) << "two runs hand back the same pixels";

        const auto rowBytes = size_t(request.header.inRowBytes);
        // Bytes of the selected half of a row: 240 / 2 = 120 pixels, which at 3 bytes a pixel
        // would be 360.
        const auto halfBytes = size_t(width / 2) * size_t(request.header.pixelBytes());
        size_t leftChanged = 0;
        for (size_t y = 0; y < size_t(height); ++y)
        {
            const uint8_t* before = request.image.data() + y * rowBytes;
            const uint8_t* after = results[0].data() + y * rowBytes;
            // Compares the rest of the row, the right half with any padding after it, which must
            // come back byte for byte.
            ASSERT_EQ(std::memcmp(before + halfBytes, after + halfBytes, rowBytes - halfBytes), 0) << "row " << y;
            // Adds 1 for a row whose left half differs in at least one byte.
            leftChanged += size_t(std::memcmp(before, after, halfBytes) != 0);
        }
        // More than 80 of the 160 rows must differ; the others may come out unchanged without
        // failing the test.
        EXPECT_GT(leftChanged, size_t(height / 2)) << "the effect shows in the selected half";
    }
}

TEST_F(HostStartTest, AReplayWhoseRecordedSettingsCannotBeReadEndsWith174AndHandsNothingBack)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "needs a display";
    const ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[2], 60, 40);
    // The first text does not parse at all; the second is well-formed and has an EffectName but
    // describes no layer, so finding that key alone must not be enough.
    const struct
    {
        const char* name;
        const char* text;
    } cases[] = {
        { "not XML", "recorded settings" },
        { "no effect layer",
          "<?xml version=\"1.0\"?>\n<plist><dict><key>EffectName</key><string>x</string></dict></plist>" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeRequest(request, c.text);
        const ProgramRun run = runPluginStart(true);
        EXPECT_EQ(run.exitCode, refusedExitCode) << run.standardError;
        EXPECT_FALSE(exchangeFileExists(paths.doneFile));
        // Unlike the cut-short request in the test without a display, which stays in the folder,
        // this one is consumed before the refusal.
        EXPECT_FALSE(exchangeFileExists(paths.imageFile)) << "the request was read";
    }
}
