// The main component working for a photo host: the host's picture loaded after
// the window is up, the quit alert's Apply and Quit, and an external editor's
// file rewritten in place.
#include "ExchangeTestRequests.h"
#include "GateLayer.h"
#include "GuiHarness.h"
#include "HostRecordFile.h"
#include "MessagePump.h"
#include "PhotoDocument.h"
#include "PhotoOpening.h"
#include "SxAlertComponent.h"
#include "SxImageButton.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "TinyFileSizeLimit.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <unistd.h>

using namespace testing_support;

namespace
{
    // The product's main component started by a host of the given kind, with
    // the exchange files in a test folder; a quit is only recorded.
    class HostedComponent : public ZarnelloAppComponent
    {
    public:
        HostedComponent(int kind, ExchangePaths exchangePaths) : kind(kind), paths(std::move(exchangePaths)) {}

        // Starts the host session after the base class's own set-up, with the kind and paths kept
        // since construction.
        void initialiseSession() override
        {
            ZarnelloAppComponent::initialiseSession();
            startHostSession(kind, paths);
        }

        // Empty means that the program would still be running; tests check it for both outcomes.
        std::optional<int> exitCode;

    private:
        void quitWith(int code) override { exitCode = code; }

        const int kind;
        const ExchangePaths paths;
    };

    // Gives each test its own exchange folder and configuration home. The plug-in tests start from
    // startOnHalfSelectedRequest; the external editor tests build their window themselves, because
    // they open a photo from disk.
    class HostedSessionTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            ensureExchangeFolder(paths);
        }

        // A 240 x 160 RGB request selecting its left half.
        ExchangeRequestRecord writeHalfSelectedRequest()
        {
            ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[2], 240, 160);
            // The rectangle is 130 - 10 = 120 wide and 180 - 20 = 160 high: half of the 240
            // columns over the full height.
            exchange_test::selectRectangle(request, 10, 20, 130, 180);
            HostRecordFile file = HostRecordFile::createForWriting(paths.imageFile);
            request.write(file, {});
            // The record is closed before the flag is written, so the flag never stands beside a
            // half-written record.
            EXPECT_TRUE(file.close());
            EXPECT_TRUE(writeExchangeFlag(paths.flagFile));
            return request;
        }

        // A plug-in start on a 240 x 160 request selecting its left half, in a
        // window, once the host's picture is loaded.
        HostedComponent& startOnHalfSelectedRequest()
        {
            // Kept in the fixture so that a test can compare the result with the pixels that were
            // sent.
            request = writeHalfSelectedRequest();
            auto owned = std::make_unique<HostedComponent>(HostKind::filterPlugin, paths);
            HostedComponent& component = *owned;
            hostWindow = std::make_unique<VoskMainWindow>(std::move(owned));
            component.onInitializeComplete();
            // A function that returns a value cannot use ASSERT, so a timeout is only recorded
            // here. Callers check HasFailure() before they touch the picture.
            EXPECT_TRUE(pumpUntil([&] { return component.getDocument().getPhoto().originalImage.get() != nullptr; }));
            return component;
        }

        // The component's child of that name, once it is there.
        static juce::Component* childNamed(juce::Component& component, const juce::String& name)
        {
            // Looks at direct children only and returns null when none has the name, so it can be
            // polled while an alert is awaited.
            for (juce::Component* child : component.getChildren())
                if (child->getName() == name)
                    return child;
            return nullptr;
        }

        // Null both when there is no such child and when it is of another type.
        static SxPluginAlertComponent* quitAlert(juce::Component& component)
        {
            return dynamic_cast<SxPluginAlertComponent*>(childNamed(component, "pluginQuitAlert"));
        }

        // Declared before the members that use its path, so it is built before them and destroyed
        // after them.
        TemporaryFolder folder;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", (folder / "config").c_str() };
        const ExchangePaths paths = ExchangePaths::in(folder / "data");
        ExchangeRequestRecord request;
        // Declared last, so the window and its component go first, while the folder and the
        // environment setting are still in place.
        std::unique_ptr<VoskMainWindow> hostWindow;
    };
} // namespace

TEST_F(HostedSessionTest, ClosingAsksQuitOrApplyAndQuitHandsNothingBack)
{
    HostedComponent& component = startOnHalfSelectedRequest();
    ASSERT_FALSE(HasFailure());
    EXPECT_FALSE(std::filesystem::exists(paths.imageFile)) << "the request goes once it is read";
    EXPECT_EQ(component.getDocument().getPhoto().originalImage->width, 240);

    hostWindow->closeButtonPressed();
    // False tells the caller not to quit yet. The alert is looked up next without dispatching
    // messages, so it must be there when the call returns.
    EXPECT_FALSE(component.confirmQuitWhileHosted());
    SxPluginAlertComponent* alert = quitAlert(component);
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(component.exitCode.has_value()) << "the program keeps running";
    ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding(); })) << "the alert answers once it has slid in";
    alert->getQuitButton()->triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return component.exitCode.has_value(); }));
    EXPECT_EQ(*component.exitCode, 0);
    // Neither a result record nor a done flag may be left for the host.
    EXPECT_FALSE(std::filesystem::exists(paths.imageFile));
    EXPECT_FALSE(std::filesystem::exists(paths.doneFile));
}

TEST_F(HostedSessionTest, ApplyHandsTheResultBackWithTheUnselectedHalfUntouched)
{
    HostedComponent& component = startOnHalfSelectedRequest();
    ASSERT_FALSE(HasFailure());

    EXPECT_FALSE(component.confirmQuitWhileHosted());
    SxPluginAlertComponent* alert = quitAlert(component);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding(); })) << "the alert answers once it has slid in";
    alert->getApplyButton()->triggerClick();
    // The longer limit leaves time for the render that comes before the exit.
    ASSERT_TRUE(pumpUntil([&] { return component.exitCode.has_value(); }, 60000));
    EXPECT_EQ(*component.exitCode, 0);
    ASSERT_TRUE(exchangeFileExists(paths.doneFile));

    HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
    ExchangeResultRecord result;
    ASSERT_TRUE(result.read(file));
    ASSERT_EQ(result.pixels.size(), request.image.size());
    // Three bytes a pixel: the selected half of a row is 120 * 3 = 360 bytes, and the rest of the
    // row belongs to the unselected half.
    const size_t rowBytes = size_t(request.header.inRowBytes), half = 120 * 3;
    size_t leftChanged = 0;
    for (size_t y = 0; y < 160; ++y)
    {
        const uint8_t* before = request.image.data() + y * rowBytes;
        const uint8_t* after = result.pixels.data() + y * rowBytes;
        // Compares from byte 360 to the row's end, where nothing may differ from what the host
        // sent.
        ASSERT_EQ(std::memcmp(before + half, after + half, rowBytes - half), 0) << "row " << y;
        leftChanged += size_t(std::memcmp(before, after, half) != 0);
    }
    // Counts rows, not pixels: more than 80 of the 160 must differ somewhere in their selected
    // half, which leaves room for rows the effect does not alter.
    EXPECT_GT(leftChanged, size_t(80));
}

TEST_F(HostedSessionTest, ApplyFromTheQuitAlertWithoutAnEffectLayerSaysSoAndHandsNothingBack)
{
    HostedComponent& component = startOnHalfSelectedRequest();
    ASSERT_FALSE(HasFailure());
    // The layers are changed only after the first render has ended.
    ASSERT_TRUE(pumpUntil([&] { return !component.isRenderInProgress(); }, 60000));
    LayerManager& layers = component.getDocument().getLayers();
    // Starts at 1 to leave the bottom layer, the photo, visible while the effects above it are
    // hidden.
    for (int i = 1; i < layers.getNumLayers(); ++i)
        layers.getLayer(i)->setVisible(false);

    EXPECT_FALSE(component.confirmQuitWhileHosted());
    SxPluginAlertComponent* alert = quitAlert(component);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding(); })) << "the alert answers once it has slid in";
    alert->getApplyButton()->triggerClick();
    EXPECT_TRUE(pumpUntil([&] { return childNamed(component, "NoLayerAlert") != nullptr; }))
        << "the user is told why nothing is applied";
    pumpFor(500); // a render or an exit would have begun by now
    EXPECT_FALSE(component.exitCode.has_value()) << "the program stays open";
    EXPECT_FALSE(component.isRenderInProgress()) << "nothing is rendered";
    EXPECT_FALSE(exchangeFileExists(paths.doneFile));
    EXPECT_FALSE(std::filesystem::exists(paths.imageFile)) << "no result record";
}

TEST_F(HostedSessionTest, TheHostsPictureArrivingDuringARenderIsLoadedOnceThatHasEnded)
{
    const std::filesystem::path photo = folder / "photo.jpg";
    writeFile(photo, encodeJpeg(JpegSpec()));
    auto owned = std::make_unique<HostedComponent>(HostKind::filterPlugin, paths);
    HostedComponent& component = *owned;
    VoskMainWindow window(std::move(owned));
    component.openImage(juce::File(photo.string()), true);
    ASSERT_TRUE(pumpUntil([&] { return !component.isRenderInProgress(); }, 60000));

    // Holds the gate shut, so the render of the layer added below cannot finish until the test
    // opens it.
    const ClosedGate closed;
    const std::shared_ptr<RenderGate>& gate = closed.gate;
    component.getDocument().addEffectLayer(GateLayer(gate), true);
    // One waiting render proves that a render is under way before the host's request appears.
    ASSERT_TRUE(pumpUntil([&] { return gate->waitingRenders() == 1; }));
    // Written only now, so the session's start above had no request to load; loadAtStart is then
    // called by hand during the held render.
    writeHalfSelectedRequest();
    component.getHostedSession()->loadAtStart();
    EXPECT_TRUE(std::filesystem::exists(paths.imageFile)) << "nothing is read while the render runs";
    EXPECT_FALSE(gate->layerWentDuringItsRender());

    gate->open();
    // The request file goes once it has been read, so its absence shows that the delayed load took
    // place.
    ASSERT_TRUE(pumpUntil([&] { return !std::filesystem::exists(paths.imageFile); }, 60000));
    ASSERT_TRUE(pumpUntil([&] { return !component.isRenderInProgress(); }, 60000));
    EXPECT_EQ(component.getDocument().getPhoto().originalImage->width, 240);
    EXPECT_NE(component.getCanvas().getShownImage(), nullptr);
    // The layer must not be destroyed while its own render is still inside it, even though the
    // load replaces the picture.
    EXPECT_FALSE(gate->layerWentDuringItsRender());
    EXPECT_FALSE(component.exitCode.has_value());
}

TEST_F(HostedSessionTest, AnExternalEditorsPhotoIsRewrittenInPlaceWithItsResolution)
{
    JpegSpec spec;
    spec.width = 200;
    spec.height = 120;
    // A density set explicitly, so that the check after saving can tell whether it was carried
    // over.
    spec.densityX = spec.densityY = 300;
    const std::filesystem::path photo = folder / "photo.jpg";
    const Bytes original = encodeJpeg(spec);
    writeFile(photo, original);

    auto owned = std::make_unique<HostedComponent>(HostKind::lightroom, paths);
    HostedComponent& component = *owned;
    VoskMainWindow window(std::move(owned));
    component.openImage(juce::File(photo.string()), true);
    // Checked without dispatching messages: the picture has to be there when openImage returns.
    ASSERT_TRUE(component.getDocument().getPhoto().originalImage);
    component.saveImage();
    ASSERT_TRUE(pumpUntil([&] { return component.exitCode.has_value(); }, 60000));
    EXPECT_EQ(*component.exitCode, 0);
    // Changed bytes show that the file was really written; reopening it then checks that size and
    // resolution survived.
    EXPECT_NE(readFile(photo), original);
    OpenedPhoto written;
    ASSERT_TRUE(openPhoto(juce::File(photo.string()), written));
    EXPECT_EQ(written.originalImage->width, 200);
    EXPECT_FLOAT_EQ(written.imageResolutionX, 300.0f);
    EXPECT_FLOAT_EQ(written.imageResolutionY, 300.0f);
    EXPECT_FALSE(std::filesystem::exists(paths.imageFile)) << "an external editor uses no exchange file";
}

TEST_F(HostedSessionTest, AnExternalEditorsPhotoThatCannotBeRewrittenStaysAsItWas)
{
    const std::filesystem::path locked = folder / "locked";
    std::filesystem::create_directory(locked);
    const std::filesystem::path photo = locked / "photo.jpg";
    JpegSpec spec;
    const Bytes original = encodeJpeg(spec);
    writeFile(photo, original);

    auto owned = std::make_unique<HostedComponent>(HostKind::lightroom, paths);
    HostedComponent& component = *owned;
    VoskMainWindow window(std::move(owned));
    component.openImage(juce::File(photo.string()), true);
    // An unwritable folder; root writes into any folder, so there the write
    // fails on the file-size limit instead.
    std::optional<testing_support::TinyFileSizeLimit> noRoom;
    // Permissions do not stop root, so that case needs the limit. Otherwise the folder loses only
    // its write permission: the photo can still be reached and read, but no entry can be added or
    // replaced.
    if (::geteuid() == 0)
        noRoom.emplace();
    else
        std::filesystem::permissions(locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    component.saveImage();
    ASSERT_TRUE(pumpUntil([&] { return childNamed(component, "hostWriteFailedAlert") != nullptr; }, 60000));
    // Lifted as soon as the failure has shown, so that it does not affect later writes. Does
    // nothing when no limit was set.
    noRoom.reset();
    EXPECT_FALSE(component.exitCode.has_value()) << "the program stays open";
    EXPECT_EQ(readFile(photo), original);
    // Write permission is needed again for the temporary folder to be removed.
    std::filesystem::permissions(locked, std::filesystem::perms::owner_all);
}

TEST_F(HostedSessionTest, ThePreviewKeepsTheHostsPictureOutsideTheSelection)
{
    HostedComponent& component = startOnHalfSelectedRequest();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(pumpUntil([&] { return !component.isRenderInProgress(); }, 60000));

    // The preview is the picture scaled up; the selection ends at its middle,
    // where the scaled mask blends over a column or two.
    const SxImageRgbaBytes& photo = *component.getDocument().getPreviewImage();
    ASSERT_GT(photo.width, 240);
    const size_t bpp = SxImageRgbaBytes::bytesPerPixel;
    // Leaves out two columns on either side of the middle. In a preview 480 wide, columns 0 to 237
    // count as selected and 242 to 479 as unselected.
    const size_t selectedEnd = size_t(photo.width / 2 - 2) * bpp, unselectedStart = size_t(photo.width / 2 + 2) * bpp;
    // The bytes of the pixels alone, so any padding after them is not compared.
    const size_t row = size_t(photo.width) * bpp;
    // Rows whose selected part the effect changed; the unselected part must
    // be the photo's, pixel for pixel.
    const auto selectedRowsChanged = [&](const SxImageRgbaBytes& shown)
    {
        int changed = 0;
        for (int y = 0; y < photo.height; ++y)
        {
            EXPECT_EQ(std::memcmp(photo.getRow(y) + unselectedStart, shown.getRow(y) + unselectedStart,
                                  row - unselectedStart),
                      0)
                << "row " << y;
            changed += std::memcmp(photo.getRow(y), shown.getRow(y), selectedEnd) != 0 ? 1 : 0;
        }
        return changed;
    };
    const SxImageRgbaBytes* shown = component.getCanvas().getShownImage();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width, photo.width);
    // More than half of the rows must show the effect, or an unprocessed picture would pass the
    // check of the unselected part.
    EXPECT_GT(selectedRowsChanged(*shown), photo.height / 2);

    // A region rendered at once is masked as well.
    component.getDocument().getLayers().setAllNeedRender();
    // Called once all layers are marked for rendering. The result is checked without dispatching
    // messages, so it must be on the canvas when the call returns.
    ASSERT_TRUE(component.renderPreviewRegion(nullptr, false));
    // The shown image is fetched again, since the pointer taken earlier may no longer be the
    // picture on the canvas.
    EXPECT_GT(selectedRowsChanged(*component.getCanvas().getShownImage()), photo.height / 2);
}
