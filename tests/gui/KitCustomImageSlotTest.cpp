/*
 * Tests the image slot: choosing, dropping, removing and cancelling a picture, and what its
 * callbacks hear. The CustomImageSlot fixture builds a slot on a black screen with two Recorders,
 * one that wants the picture and one that does not. In place of a file dialog, WaitingChooser
 * keeps the slot's question, so the test decides when the answer comes. A loaded picture goes to
 * the callbacks at its full size and to setThumbnail reduced; the tests compare recorded events
 * and the pixels of a snapshot. The results are there when the calls return, so the tests pump no
 * messages themselves.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "ImageChooser.h"
#include "MessagePump.h"
#include "SxCustomImageComponent.h"
#include "SxImageRgbaBytes.h"
#include "TabTestLayer.h"
#include "TestFiles.h"
#include "TestImageStore.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace
{
    const juce::Colour dropHere(30, 90, 150);
    // The four 100-px bands of the 400 x 100 picture, left to right.
    const juce::Colour bands[] = { { 200, 0, 0 }, { 0, 200, 0 }, { 0, 0, 200 }, { 200, 200, 0 } };

    void writeBandPicture(const std::filesystem::path& path)
    {
        PngSpec spec;
        spec.width = 400;
        spec.height = 100;
        spec.writePhys = false;
        spec.channel = [](int x, int, int c)
        {
            // Integer division picks the band: x 0 to 99 gives 0 and x 399 gives 3, so the width
            // must not exceed 400.
            const auto& band = bands[x / 100];
            return static_cast<uint8_t>(c == 0 ? band.getRed() : c == 1 ? band.getGreen() : band.getBlue());
        };
        writeFile(path, encodePng(spec));
    }

    // Holds the chooser's question until the test answers it.
    class WaitingChooser : public ImageChooser
    {
    public:
        // Keeps the callback only; a second question before an answer replaces the first.
        void choose(const juce::File&, Callback onChosen) override { pending = std::move(onChosen); }
        void answer(const juce::File& file)
        {
            // The question is moved out and cleared before the call, so a callback that asks again
            // leaves its new question pending. One must be pending when this is called.
            auto callback = std::move(pending);
            pending = nullptr;
            callback(file);
        }

        Callback pending;
    };

    // Installs the chooser for the lifetime of this object. Ownership passes to ImageChooser, so
    // the plain pointer is good only until the destructor replaces it.
    class ChooserInPlace
    {
    public:
        ChooserInPlace()
        {
            auto owned = std::make_unique<WaitingChooser>();
            chooser = owned.get();
            ImageChooser::replaceCurrent(std::move(owned));
        }
        ~ChooserInPlace() { ImageChooser::replaceCurrent(nullptr); }

        WaitingChooser* chooser;
    };

    class Recorder : public SxCustomImageComponentCallback
    {
    public:
        explicit Recorder(bool wants) : wants(wants) {}
        bool wantsCustomImage() override { return wants; }
        void customImageChosen(SxImageRgbaBytes* image, juce::String path) override
        {
            // A callback that does not want the picture is still told, with a null image and the
            // path, and its size is recorded as (0, 0). paths and sizes grow with these calls
            // only, so their indexes need not line up with events.
            events.push_back(image != nullptr ? "chosen" : "chosen-null");
            paths.push_back(path);
            sizes.push_back(image != nullptr ? juce::Point<int>(image->width, image->height) : juce::Point<int>());
        }
        void customImageChooserCancelled() override { events.push_back("cancelled"); }
        void customImageRemoved() override { events.push_back("removed"); }

        const bool wants;
        std::vector<juce::String> events, paths;
        std::vector<juce::Point<int>> sizes;
    };

    // The slot, recording the size of every preview it is given.
    class Slot : public SxCustomImageComponent
    {
    public:
        Slot() : SxCustomImageComponent("customImage") {}
        // Notes the size, then lets the real slot do its work. A null picture is passed on without
        // being recorded.
        void setThumbnail(SxImageRgbaBytes* picture) override
        {
            if (picture != nullptr)
                previews.emplace_back(picture->width, picture->height);
            SxCustomImageComponent::setThumbnail(picture);
        }
        std::vector<juce::Point<int>> previews;
    };

    // A black screen under the slot: the thumbnail's 0.9 opacity shows as 0.9 x colour.
    class BlackScreen : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
    };

    // Adding 0.5 before the cast rounds to the nearest value: (30, 90, 150) becomes (27, 81, 135).
    juce::Colour atNineTenths(juce::Colour c)
    {
        return juce::Colour(static_cast<juce::uint8>(c.getRed() * 0.9f + 0.5f),
                            static_cast<juce::uint8>(c.getGreen() * 0.9f + 0.5f),
                            static_cast<juce::uint8>(c.getBlue() * 0.9f + 0.5f));
    }

    // The slot's two pictures, in place before the slot is made.
    class SlotPictures : public TestImageStore
    {
    public:
        SlotPictures()
        {
            putUIImage("box_big_drag_here", solidImage(400, 400, dropHere));
            putUIImage("butn_close", solidImage(46, 46, juce::Colours::white));
        }
    };

    class CustomImageSlot : public testing::Test
    {
    protected:
        CustomImageSlot()
        {
            // The screen is 60 pixels larger than the slot each way, which leaves (240, 240) as a
            // place to park the mouse off the slot.
            screen.setSize(260, 260);
            screen.addAndMakeVisible(slot);
            slot.setBounds(0, 0, 200, 200);
            slot.addCallback(&wanting);
            slot.addCallback(&notWanting);
            writeBandPicture(folder / "bands.png");
            bandsPath = juce::String((folder / "bands.png").string());
        }

        // Taken of the screen and not of the slot, so that the translucent thumbnail is blended
        // with black. With the slot at (0, 0), coordinates are the same in both.
        juce::Image shot() { return snapshotOf(screen); }

        // Must stay above slot: members are built in this order, and the pictures have to exist
        // when the slot is constructed.
        SlotPictures store;
        FakeHost host;
        TemporaryFolder folder;
        ChooserInPlace chooser;
        BlackScreen screen;
        Slot slot;
        Recorder wanting { true }, notWanting { false };
        juce::String bandsPath;
    };
} // namespace

TEST_F(CustomImageSlot, AChosenPictureGoesToTheCallbacksAndShowsItsCentralSquare)
{
    TestWindow window(screen);
    MouseDriver mouse;
    EXPECT_FALSE(slot.hasPicture());
    EXPECT_FALSE(slot.getCloseButton()->isVisible());
    EXPECT_TRUE(pixelNear(shot(), 100, 100, atNineTenths(dropHere)));

    mouse.click(*slot.getImageButton(), { 100, 100 });
    ASSERT_TRUE(chooser.chooser->pending != nullptr);
    chooser.chooser->answer(juce::File(bandsPath));

    EXPECT_EQ(wanting.events, std::vector<juce::String> { "chosen" });
    EXPECT_EQ(wanting.sizes, std::vector<juce::Point<int>> { juce::Point<int>(400, 100) });
    EXPECT_EQ(wanting.paths, std::vector<juce::String> { bandsPath });
    EXPECT_EQ(notWanting.events, std::vector<juce::String> { "chosen-null" });
    EXPECT_EQ(notWanting.paths, std::vector<juce::String> { bandsPath });
    // One preview, with the shape kept to within rounding: 400 x 100 becomes 301 wide, and 301 / 4
    // = 75.25 is stored as 76.
    EXPECT_EQ(slot.previews, std::vector<juce::Point<int>> { juce::Point<int>(301, 76) });
    EXPECT_TRUE(slot.hasPicture());
    EXPECT_TRUE(slot.getCloseButton()->isVisible());
    // Flush with the top right corner: 200 - 23 = 177. The button is half the size of its 46-pixel
    // picture.
    EXPECT_EQ(slot.getCloseButton()->getBounds(), juce::Rectangle<int>(177, 0, 23, 23));

    // The picture's middle 100 px (bands 2 and 3) fill the slot; the mouse
    // away, the thumbnail shows at its normal opacity.
    mouse.moveTo(screen, { 240, 240 });
    auto picture = shot();
    // The central square spans picture x 150 to 249 and is enlarged twice. Slot x 50 is picture x
    // 150 + 25 = 175, in bands[1]; slot x 150 is 225, in bands[2]. The tolerance of 4 allows for
    // the scaling.
    EXPECT_TRUE(pixelNear(picture, 50, 100, atNineTenths(bands[1]), 4));
    EXPECT_TRUE(pixelNear(picture, 150, 100, atNineTenths(bands[2]), 4));

    // Removing tells every callback twice, in order, and shows the empty picture.
    mouse.click(*slot.getCloseButton(), { 11, 11 });
    EXPECT_EQ(wanting.events, (std::vector<juce::String> { "chosen", "removed", "chosen-null" }));
    EXPECT_EQ(notWanting.events, (std::vector<juce::String> { "chosen-null", "removed", "chosen-null" }));
    // The second call carries a null image and an empty path, even for the callback that wants
    // pictures.
    EXPECT_EQ(wanting.paths.back(), juce::String());
    EXPECT_FALSE(slot.hasPicture());
    EXPECT_FALSE(slot.getCloseButton()->isVisible());
    mouse.moveTo(screen, { 240, 240 });
    EXPECT_TRUE(pixelNear(shot(), 100, 100, atNineTenths(dropHere)));
}

TEST_F(CustomImageSlot, ADropLoadsTheFirstFileAndAnUndecodableFileChangesNothing)
{
    struct Case
    {
        juce::StringArray files;
        bool interested;
    };
    // The ending is compared without regard to case and needs no dot (xjpg passes), but it must
    // come last (f.jpeg.bak fails). One fitting file anywhere in the list is enough, although a
    // drop then loads the first file only; an empty list is refused.
    const Case cases[] = { { { "a.JPG" }, true },           { { "b.tiff" }, true }, { { "xjpg" }, true },
                           { { "c.txt" }, false },          { { "d.Png" }, true },  { { "e.tif" }, true },
                           { { "c.txt", "b.tiff" }, true }, { {}, false },          { { "f.jpeg.bak" }, false } };
    for (const auto& c : cases)
        EXPECT_EQ(slot.isInterestedInFileDrag(c.files), c.interested) << c.files.joinIntoString(", ");

    ASSERT_TRUE(writeTiff(folder / "scan.tiff", 6, 4, false));
    writeFile(folder / "notes.txt", Bytes { 'h', 'i' });
    const juce::String tiffPath((folder / "scan.tiff").string());
    const juce::String notesPath((folder / "notes.txt").string());
    // The text file listed first is the one loaded; it is no picture, so nothing changes.
    slot.filesDropped({ notesPath, tiffPath }, 10, 10);
    EXPECT_TRUE(wanting.events.empty());
    EXPECT_TRUE(notWanting.events.empty());
    EXPECT_FALSE(slot.hasPicture());
    EXPECT_FALSE(slot.getCloseButton()->isVisible());
    // The same two files the other way round: the order alone decides.
    slot.filesDropped({ tiffPath, notesPath }, 10, 10);
    EXPECT_EQ(wanting.sizes, std::vector<juce::Point<int>> { juce::Point<int>(6, 4) });
    EXPECT_EQ(wanting.paths, std::vector<juce::String> { tiffPath });
    ASSERT_TRUE(slot.hasPicture());
    const juce::Image before = shot();

    // A file whose ending promises a picture but whose bytes are none.
    writeFile(folder / "x.png", Bytes { 'n', 'o', 't', ' ', 'p', 'n', 'g' });
    slot.filesDropped({ juce::String((folder / "x.png").string()) }, 10, 10);
    // Still the one event from the TIFF: the failed load reached neither callback, and below it no
    // new preview was recorded either.
    EXPECT_EQ(wanting.events.size(), 1u);
    EXPECT_EQ(notWanting.events.size(), 1u);
    EXPECT_TRUE(slot.hasPicture());
    EXPECT_TRUE(slot.getCloseButton()->isVisible());
    EXPECT_EQ(slot.previews.size(), 1u);
    const juce::Image after = shot();
    // Tolerance 0 near the left edge, in the middle and near the right edge: the old picture must
    // show exactly as before.
    for (const auto& probe : { juce::Point<int>(5, 100), juce::Point<int>(100, 100), juce::Point<int>(195, 100) })
        EXPECT_TRUE(pixelNear(after, probe.x, probe.y, before.getPixelAt(probe.x, probe.y), 0));

    // The same file while the slot is empty leaves it empty.
    slot.clearCustomImage();
    slot.filesDropped({ juce::String((folder / "x.png").string()) }, 10, 10);
    EXPECT_FALSE(slot.hasPicture());
    EXPECT_FALSE(slot.getCloseButton()->isVisible());
}

TEST_F(CustomImageSlot, ACancelledChooserIsReportedAndAnAnswerAfterTheSlotWentIsDropped)
{
    slot.chooseCustomImage();
    // A default-constructed File stands for a cancelled dialog. Both callbacks hear of it, whether
    // or not they want pictures.
    chooser.chooser->answer(juce::File());
    EXPECT_EQ(wanting.events, std::vector<juce::String> { "cancelled" });
    EXPECT_EQ(notWanting.events, std::vector<juce::String> { "cancelled" });

    auto doomed = std::make_unique<Slot>();
    Recorder late(true);
    doomed->addCallback(&late);
    doomed->chooseCustomImage();
    // The chooser still holds the question of a slot that no longer exists, and the answer must
    // come to nothing. late outlives that slot, so a wrong call would be recorded.
    doomed.reset();
    chooser.chooser->answer(juce::File(bandsPath));
    EXPECT_TRUE(late.events.empty());

    // A removed callback hears nothing more.
    slot.removeCallback(&notWanting);
    // Loads by path without the chooser. The callback that stayed is the control: it shows that
    // the load took place.
    slot.loadCustomImage(bandsPath);
    EXPECT_EQ(wanting.events.back(), "chosen");
    EXPECT_EQ(notWanting.events, std::vector<juce::String> { "cancelled" });
}
