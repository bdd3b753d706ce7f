/*
 * Drives the preset browser, its segment rows and the preset save flow with real preset files in
 * temporary folders and a fake or real main component. A browser scene writes the presets, builds
 * the browser over a recorder that plays the main component, and lets the tests click, hover and
 * pump messages until the expected state comes. Thumbnails and pop-up pictures arrive from the
 * kit's worker, so tests wait for them, or hold the worker to look at the state before. Fades and
 * some slides run on a stepped clock, and several timers are called by hand.
 */
#include "EaseComponentAnimator.h"
#include "FakeHost.h"
#include "GenericAppComponent.h"
#include "GuiHarness.h"
#include "Layer.h"
#include "LayerManager.h"
#include "MainScreen.h"
#include "MessagePump.h"
#include "PresetImageListButton.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "PresetSaveFlow.h"
#include "PresetSegmentController.h"
#include "PresetWriter.h"
#include "SxCallOutBox.h"
#include "SxClock.h"
#include "SxComponentTree.h"
#include "SxImageRgbaBytes.h"
#include "SxKitWorker.h"
#include "SxOkCancelAlert.h"
#include "SxScroller.h"
#include "SxSmartPtr.h"
#include "TestFiles.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // The browser's height without a row of categories. The slide test also measures against it,
    // expecting exactly one pixel more while a slide is under way.
    constexpr int browserHeight = 140;

    // The returned reference owns the image. Callers pass *solid(...) straight into a save, which
    // works because the temporary lives until the whole call has ended.
    SxRef<SxImageRgbaBytes> solid(int width, int height, PackedColor colour)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        image->fill(colour);
        return image;
    }

    // A host whose canvas holds a photo or not, as the test says.
    struct PhotoHost : public FakeHost
    {
        // The pointer is borrowed: the host keeps the photo. Null stands for an empty canvas, and
        // since hasPhoto is read on each call, a test can take the photo away and bring it back
        // while the browser is up.
        SxImageRgbaBytes* getPreviewImage() override { return hasPhoto ? photo.get() : nullptr; }
        bool hasPhoto = true;
        SxRef<SxImageRgbaBytes> photo = solid(8, 8, packColor(255, 1, 1, 1));
    };

    // Plays the main component for the browser: the getters answer from plain fields which a test
    // sets, and the notifications are logged for it to compare. The fields are read at the moment
    // of the call, so changing layerMode or effects affects the next question the browser asks,
    // not what it has built already.
    struct Recorder : public PresetManagerCallback
    {
        void presetChosen(const juce::File& preset) override { chosen.add(preset.getFullPathName()); }
        void presetsChanged() override { ++changes; }
        void showSavePresetDialog() override { ++saveDialogs; }
        void appChosen(int effectIndex) override { effectsChosen.push_back(effectIndex); }
        std::vector<Layer*> getCurrentCategoryEffects() override { return effects; }
        bool usesLayers() const override { return layerMode; }
        juce::StringArray getCategoryNames() override { return categories; }
        LayerManager* getLayerStack() override { return &layers; }
        void categoryChosen(int index, int effectIndex, bool notify) override
        {
            // The three arguments are kept together as one entry, so that a test can check both
            // how often a category was reported and with what.
            categoriesChosen.push_back({ index, effectIndex, notify });
        }
        juce::StringArray chosen;
        int changes = 0;
        int saveDialogs = 0;
        std::vector<int> effectsChosen;
        std::vector<Layer*> effects;
        bool layerMode = false;
        juce::StringArray categories;
        std::vector<std::tuple<int, int, bool>> categoriesChosen;
        LayerManager layers;
    };

    // An effect prototype shown by its name, whose presets sit in "<name> Presets".
    class NamedEffect : public Layer
    {
    public:
        explicit NamedEffect(const juce::String& shown) : name(shown) {}
        // The two names differ on purpose for the tests: a segment reads "Effect 1" while the
        // folder of its presets is "Effect 1 Presets", so a mix-up of the two shows.
        juce::String getDisplayName() const override { return name; }
        juce::String getDisplayNameDefault() const override { return name + " Presets"; }

    private:
        juce::String name;
    };

    // The style browser shown at the bottom of the fake main component, over
    // presets "red", "green" and "blue" in a temporary application-data folder,
    // "red" a favourite.
    struct BrowserScene
    {
        explicit BrowserScene(std::vector<Layer*> effectTable = {}, bool layerMode = false,
                              juce::StringArray categories = {})
        {
            // The recorder, the favourites, the files and the callback are all in place before
            // buildUI at the end, so that the browser finds its effects, its categories and its
            // presets when it builds its rows and its list.
            recorder.effects = std::move(effectTable);
            recorder.layerMode = layerMode;
            recorder.categories = std::move(categories);
            host.getSettings().setValue("presetFavString", "red;");
            for (const auto& [name, colour] :
                 { std::pair { "red", packColor(255, 230, 0, 0) }, std::pair { "green", packColor(255, 0, 230, 0) },
                   std::pair { "blue", packColor(255, 0, 0, 230) } })
                EXPECT_TRUE(PresetWriter::save(effects, name, PresetFiles::Kind::effect, SxPropertySet(),
                                               *solid(120, 80, colour)));
            host.mainComponent.setSize(FakeHost::mainWidth, FakeHost::mainHeight);
            host.mainComponent.addAndMakeVisible(browser);
            // The main component makes the browser taller over a row of categories.
            const int height = recorder.categories.size() > 1 ? 170 : browserHeight;
            // The browser sits flush with the bottom edge, which is its open position: the slide
            // tests expect its bottom at mainHeight when shown and its top there when hidden.
            browser.setBounds(0, FakeHost::mainHeight - height, FakeHost::mainWidth, height);
            browser.callback = &recorder;
            browser.buildUI();
        }

        PresetImageList& list() { return *browser.getImageList(); }

        // Where `part` sits in the browser.
        juce::Rectangle<int> areaOf(juce::Component& part)
        {
            // A part's own bounds are relative to its parent, which may be the list and not the
            // browser. Converting its local bounds gives coordinates that fit a snapshot of the
            // browser.
            return browser.getLocalArea(&part, part.getLocalBounds());
        }

        bool allPicturesShown()
        {
            // Thumbnails are created without a picture and get it later from the worker, so a null
            // image means still to come. Tests pump until this holds before they look at pixels or
            // hold the worker. An empty list counts as complete.
            for (int i = 0; i < list().getPresetFiles().size(); ++i)
                if (list().getThumbnail(i)->getNormalImage().isNull())
                    return false;
            return true;
        }

        int indexOf(const juce::String& name)
        {
            // The place of a preset changes with the favourites and with each deletion, so tests
            // look it up by name when they need it. The result goes straight into getThumbnail and
            // the badge getters, so the name has to be one that is listed; -1 is the answer for
            // others.
            const auto& files = list().getPresetFiles();
            for (int i = 0; i < files.size(); ++i)
                if (PresetLibrary::nameOf(files[i]) == name)
                    return i;
            return -1;
        }

        // The centre of a button in the main component's coordinates.
        juce::Point<int> centreOf(juce::Component& part)
        {
            // Mouse events are sent to the main component, so the point has to be in its
            // coordinates, however deep the part is nested.
            return host.mainComponent.getLocalPoint(&part, part.getLocalBounds().getCentre());
        }

        // Waits until the badge has faded in all the way, as a user sees it before clicking it:
        // early in the fade it is still hidden now and then and takes no click.
        bool drawnInFull(const juce::Component& badge)
        {
            return pumpUntil([&] { return badge.isShowing() && badge.getAlpha() == 1.0f; });
        }

        // A press held on the thumbnail until the long-press timer fires.
        void longPress(const juce::String& name)
        {
            // The timer is called by hand between press and release, so no real time has to pass.
            // The release then comes over the same thumbnail, which is what would make it a click
            // if the long press had not been recognised.
            mouse.press(host.mainComponent, centreOf(*list().getThumbnail(indexOf(name))));
            list().timerCallback(PresetImageList::longPressTimer);
            mouse.release(host.mainComponent, centreOf(*list().getThumbnail(indexOf(name))));
        }

        // The order matters. The environment variable has to point into the temporary folder
        // before effectFolder works out the path for effects. On the way out the browser goes
        // before the recorder and the host it uses, and the folder goes last.
        TemporaryFolder folder;
        ScopedEnvironment config { "XDG_CONFIG_HOME", folder.path().c_str() };
        PhotoHost host;
        juce::File effects = PresetLibrary::effectFolder("Zarnello Pro");
        Recorder recorder;
        PresetManager browser;
        MouseDriver mouse;
    };

    // A side x side picture: red and blue above, white below with a black bar down the middle,
    // 3 pixels wide for every 400 of the side.
    juce::Image splitPicture(int side)
    {
        juce::Image picture(juce::Image::RGB, side, side, false);
        juce::Graphics g(picture);
        g.fillAll(juce::Colour(250, 250, 250));
        g.setColour(juce::Colour(230, 0, 0));
        g.fillRect(0, 0, side / 2, side / 2);
        g.setColour(juce::Colour(0, 0, 230));
        g.fillRect(side / 2, 0, side - side / 2, side / 2);
        g.setColour(juce::Colours::black);
        // At side 400 the bar covers columns 198 to 200, at side 2400 columns 1188 to 1205. Shrunk
        // to a 76-pixel thumbnail it is 3 x 76 / 400 = 0.57 pixels wide and blends into grey;
        // drawn 300 wide it keeps 2.25 pixels, enough for one fully black column. That difference
        // tells the strip's copy from the whole picture.
        g.fillRect(side * 198 / 400, side / 2, side * 3 / 400, side - side / 2);
        return picture;
    }

    // Writes the preset "split" with splitPicture(400) inside it.
    void writeSplitPreset(BrowserScene& scene)
    {
        // The assertion below leaves this function and not the test, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop there as well.
        const SxImageRgbaBytes split(splitPicture(400));
        ASSERT_TRUE(PresetWriter::save(scene.effects, "split", PresetFiles::Kind::effect, SxPropertySet(), split));
    }

    // The row of the split's bar in its pop-up, which draws the picture into 300 x 278.
    const int barRow = SxCallOutBox::borderSize + 22 + 300 * 278 / 400;

    // The darkest red on the split's bar in its pop-up as it paints now: black when the pop-up
    // draws the file's whole picture, grey when it draws the strip's copy enlarged.
    int darkestOnTheBar(SxCallOutBox& popUp)
    {
        // The bar's middle lies near column 150 of the 300. Scanning columns 120 to 180 and
        // keeping the lowest red makes the result independent of the exact column the scaling puts
        // it in. The row is 208 of 278, about three quarters down, where the rest of the picture
        // is white.
        const juce::Image shot = snapshotOf(popUp);
        int darkest = 255;
        for (int x = SxCallOutBox::borderSize + 120; x <= SxCallOutBox::borderSize + 180; ++x)
            darkest = std::min(darkest, (int)shot.getPixelAt(x, barRow).getRed());
        return darkest;
    }

    // Holds the kit's worker until let go (at the latest when it goes): what is queued on it
    // meanwhile waits.
    class HeldWorker
    {
    public:
        HeldWorker()
        {
            // The job holds its own references to both events, because the destructor merely
            // signals and does not wait: the job may still be finishing when this object is gone.
            sx::kitWorker().addJob(
                [running = running, gate = gate]
                {
                    running->signal();
                    // The wait has a limit, so a test that fails before letting go cannot block
                    // the worker for good.
                    gate->wait((int)messageWaitLimitMs);
                });
            // Returning only once the job is running is what makes the hold reliable: whatever a
            // test queues afterwards has to wait behind it.
            EXPECT_TRUE(running->wait((int)messageWaitLimitMs)) << "the worker never took the job";
        }
        // Letting go again after a test has already called letGo does no harm, since nothing waits
        // on the gate any more.
        ~HeldWorker() { letGo(); }
        HeldWorker(const HeldWorker&) = delete;
        HeldWorker& operator=(const HeldWorker&) = delete;

        void letGo() { gate->signal(); }

    private:
        const std::shared_ptr<juce::WaitableEvent> running = std::make_shared<juce::WaitableEvent>();
        const std::shared_ptr<juce::WaitableEvent> gate = std::make_shared<juce::WaitableEvent>();
    };
} // namespace

TEST(PresetBrowser, ShowsThePresetsCentredFavouritesFirst)
{
    BrowserScene scene;
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));
    const juce::Image shot = snapshotOf(scene.browser);
    const juce::Colour bar = shot.getPixelAt(300, 14); // the light bar over the list
    EXPECT_TRUE(bar.getRed() > 176 && bar.getRed() < 216 && bar.getGreen() == bar.getRed())
        << bar.toDisplayString(false);

    // S = 113 - 24 - 13 = 76; three thumbnails make a row 3 x 81 + 5 wide,
    // centred in the 1280-px list, which starts 28 px down.
    constexpr int size = 76;
    constexpr int rowWidth = 3 * (size + 5) + 5;
    // With a row of 3 x 81 + 5 = 248 pixels the left end is 640 - 124 = 516, and the thumbnail
    // centres fall at x = 559, 640 and 721, all at y = 28 + 5 + 38 = 71.
    const int left = FakeHost::mainWidth / 2 - rowWidth / 2;
    // Pairs of a slot and the channel expected to dominate there, 0 for red, 1 for green and 2 for
    // blue. The favourite "red" comes first, then "blue" and "green" by name.
    const std::pair<int, int> expected[] = { { 0, 0 }, { 1, 2 }, { 2, 1 } };
    for (const auto& [slot, channel] : expected)
    {
        const juce::Point<int> centre(left + 5 + slot * (size + 5) + size / 2, 28 + 5 + size / 2);
        EXPECT_TRUE(dominatedBy(shot.getPixelAt(centre.x, centre.y), channel))
            << "slot " << slot << ": " << shot.getPixelAt(centre.x, centre.y).toDisplayString(false);
    }
    EXPECT_EQ(scene.list().getThumbnailSize(), size);
    EXPECT_FALSE(scene.list().badgesShown());
}

TEST(PresetBrowser, PicturesArriveFromTheWorkerAndStayForRebuildsWhileTheirFilesAreUnchanged)
{
    BrowserScene scene;
    // The row is there at once; no picture was decoded on the message thread.
    ASSERT_EQ(scene.list().getPresetFiles().size(), 3);
    // No message has been pumped since the scene was built, so a picture found here would have
    // been decoded while the list was being made.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_NE(scene.list().getThumbnail(i), nullptr);
        EXPECT_TRUE(scene.list().getThumbnail(i)->getNormalImage().isNull()) << i;
    }
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));

    // A rebuild shows the kept pictures at once, except that of a file changed since.
    const int green = scene.indexOf("green");
    const juce::File greenFile = scene.list().getPresetFiles()[green];
    // An hour is far more than a file system rounds a time by, so the file surely counts as
    // changed although its content is the same.
    ASSERT_TRUE(greenFile.setLastModificationTime(greenFile.getLastModificationTime() + juce::RelativeTime::hours(1)));
    scene.list().rebuild();
    // Again nothing is pumped between the rebuild and this loop, so a picture that is there was
    // kept from before. The name order has not changed, so the index of "green" still holds.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(scene.list().getThumbnail(i)->getNormalImage().isNull(), i == green) << i;
    EXPECT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));
}

TEST(PresetBrowser, ThumbnailsKeepTheirPicturesAtTheStripsSizeAndThePopUpReadsTheWholePicture)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    ASSERT_NO_FATAL_FAILURE(writeSplitPreset(scene));
    // "wide": its same-named 400 x 200 ".jpg", green, serves as its picture.
    ASSERT_TRUE(PresetWriter::save(scene.effects, "wide", PresetFiles::Kind::effect, SxPropertySet(),
                                   *solid(40, 40, packColor(255, 0, 0, 230))));
    {
        // The picture inside the preset is blue, so a green thumbnail proves that the file beside
        // the preset was used.
        juce::Image green(juce::Image::RGB, 400, 200, false);
        green.clear(green.getBounds(), juce::Colour(0, 230, 0));
        // The stream lives in this block so that the file is flushed and closed before the rebuild
        // below reads it.
        juce::FileOutputStream out(scene.effects.getChildFile("wide.jpg"));
        ASSERT_TRUE(juce::JPEGImageFormat().writeImageToStream(green, out));
    }
    scene.list().rebuild();
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));

    // Kept at the size that covers the thumbnail's square (the test display has one pixel per
    // point), proportions kept.
    const int side = scene.list().getThumbnailSize();
    for (int i = 0; i < scene.list().getPresetFiles().size(); ++i)
    {
        // To cover a square of 76, the 400 x 200 picture is scaled to 152 x 76. The other entries
        // are expected to be square, even those saved from 120 x 80 pictures.
        const juce::Image picture = scene.list().getThumbnail(i)->getNormalImage();
        const bool wide = i == scene.indexOf("wide");
        EXPECT_EQ(picture.getWidth(), wide ? side * 2 : side) << i;
        EXPECT_EQ(picture.getHeight(), side) << i;
    }

    // The split's quarters in their places; the wide picture covers its square, its sides cut off.
    const juce::Image shot = snapshotOf(scene.browser);
    const auto area = [&](const char* name)
    {
        juce::Component& thumbnail = *scene.list().getThumbnail(scene.indexOf(name));
        return scene.browser.getLocalArea(&thumbnail, thumbnail.getLocalBounds());
    };
    const juce::Rectangle<int> splitArea = area("split");
    // Takes fractions of the thumbnail's side: 0.25 of 76 is 19, the middle of a quarter, clear of
    // the bar and of the borders between the quarters.
    const auto splitAt = [&](float u, float v)
    {
        return shot.getPixelAt(splitArea.getX() + juce::roundToInt(u * side),
                               splitArea.getY() + juce::roundToInt(v * side));
    };
    EXPECT_TRUE(dominatedBy(splitAt(0.25f, 0.25f), 0)) << splitAt(0.25f, 0.25f).toDisplayString(false);
    EXPECT_TRUE(dominatedBy(splitAt(0.75f, 0.25f), 2)) << splitAt(0.75f, 0.25f).toDisplayString(false);
    EXPECT_GT(splitAt(0.25f, 0.75f).getBrightness(), 0.8f) << splitAt(0.25f, 0.75f).toDisplayString(false);
    const juce::Rectangle<int> wideArea = area("wide");
    const juce::Colour wideCentre = shot.getPixelAt(wideArea.getCentreX(), wideArea.getCentreY());
    // Four pixels below the top tell covering from fitting. Fitted whole, the picture would be 76
    // x 38 with 19 empty rows above it; covering the square, it is green here too.
    const juce::Colour wideTop = shot.getPixelAt(wideArea.getCentreX(), wideArea.getY() + 4);
    EXPECT_TRUE(dominatedBy(wideCentre, 1)) << wideCentre.toDisplayString(false);
    EXPECT_TRUE(dominatedBy(wideTop, 1)) << "the picture's top edge: " << wideTop.toDisplayString(false);
    auto* wideButton = dynamic_cast<SxScaleToFillImageButton*>(scene.list().getThumbnail(scene.indexOf("wide")));
    ASSERT_NE(wideButton, nullptr);
    EXPECT_FALSE(wideButton->isInterestedInFileDrag({ "/tmp/photo.jpg" }))
        << "a thumbnail takes no dropped file";

    // The pop-up draws the file's whole picture into 300 x 278 once the worker has read it: the
    // bar stays black there, where the strip's copy, enlarged, would show it grey.
    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(*scene.list().getThumbnail(scene.indexOf("split"))));
    // The pop-up is there as soon as the mouse event has been handled, so it is fetched without
    // pumping. What has to be waited for is its large picture.
    SxCallOutBox* popUp = PresetImageListButton::getShownPopUp();
    ASSERT_NE(popUp, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return darkestOnTheBar(*popUp) < 60; }));
    // Column 60 is well to the left of the bar, in the white lower half. This shows that the low
    // value above comes from the bar and not from a dark or empty pop-up.
    EXPECT_TRUE(pixelNear(snapshotOf(*popUp), SxCallOutBox::borderSize + 60, barRow, juce::Colour(250, 250, 250), 12));
}

// The pop-up never waits for the large picture beside its preset: it shows at once with the
// strip's copy, and the file's picture replaces it once the kit's worker has read it. The worker is held meanwhile,
// so the pop-up is seen before the picture is read however fast the machine reads it.
TEST(PresetBrowser, ThePopUpShowsAtOnceAndItsPictureOnceTheWorkerHasReadIt)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    // "large": a grey picture inside, splitPicture(2400) beside it as "large.jpg".
    ASSERT_TRUE(PresetWriter::save(scene.effects, "large", PresetFiles::Kind::effect, SxPropertySet(),
                                   *solid(40, 40, packColor(255, 90, 90, 90))));
    {
        juce::FileOutputStream out(scene.effects.getChildFile("large.jpg"));
        ASSERT_TRUE(juce::JPEGImageFormat().writeImageToStream(splitPicture(2400), out));
    }
    scene.list().rebuild();
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));

    // The hold starts only after the thumbnails have their pictures, since they come from the same
    // worker and could not arrive while it is held.
    HeldWorker worker;
    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(*scene.list().getThumbnail(scene.indexOf("large"))));
    SxCallOutBox* popUp = PresetImageListButton::getShownPopUp();
    ASSERT_NE(popUp, nullptr);
    bool answered = false;
    // A message posted now is answered only if the message thread is free. The flag is captured by
    // reference, which works because the test pumps here until it is set.
    juce::MessageManager::callAsync([&] { answered = true; });
    EXPECT_TRUE(pumpUntil([&] { return answered; })) << "the window answers while the picture is to come";
    const int whileReading = darkestOnTheBar(*popUp);
    EXPECT_GT(whileReading, 60) << "the strip's copy, enlarged, until the file is read";
    // A point in the upper left quarter. The picture inside the preset is (90, 90, 90), so red
    // shows that the strip's copy was already made from "large.jpg".
    EXPECT_TRUE(pixelNear(snapshotOf(*popUp), SxCallOutBox::borderSize + 60, SxCallOutBox::borderSize + 22 + 50,
                          juce::Colour(230, 0, 0), 24))
        << "the strip's copy shows meanwhile";

    worker.letGo();
    EXPECT_TRUE(pumpUntil([&] { return darkestOnTheBar(*popUp) < 60; })) << "the file's picture once it is read";
    // The picture is exchanged inside the open pop-up: the same box is still shown, not a second
    // one built for it.
    EXPECT_EQ(PresetImageListButton::getShownPopUp(), popUp);
}

// A hover on another thumbnail drops the picture the first pop-up was waiting for before it is
// made; a pop-up that closes while its picture is being made never gets it.
TEST(PresetBrowser, ANewerHoverDropsTheOlderPictureAndAClosedPopUpGetsNone)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));
    // The three references stay valid because nothing in this test rebuilds the list.
    auto& red = dynamic_cast<PresetImageListButton&>(*scene.list().getThumbnail(scene.indexOf("red")));
    auto& green = dynamic_cast<PresetImageListButton&>(*scene.list().getThumbnail(scene.indexOf("green")));
    auto& blue = dynamic_cast<PresetImageListButton&>(*scene.list().getThumbnail(scene.indexOf("blue")));
    // Each maker counts its calls and makes a picture of its own colour.
    const auto countingMaker = [](std::shared_ptr<std::atomic<int>> calls, juce::Colour colour)
    {
        // The counter is shared and atomic because the maker runs on the worker's thread while the
        // test reads the count, and the maker may be kept by its button longer than the local
        // variable lives.
        return [calls, colour]
        {
            ++*calls;
            juce::Image picture(juce::Image::RGB, 300, 278, false);
            picture.clear(picture.getBounds(), colour);
            return picture;
        };
    };
    const auto redCalls = std::make_shared<std::atomic<int>>(0), greenCalls = std::make_shared<std::atomic<int>>(0);
    const juce::Colour magenta(230, 0, 230);
    // Magenta is the colour of no preset in the scene, so seeing it in a pop-up proves that a
    // maker's picture has arrived and not the strip's copy.
    red.setPopUpPicture(countingMaker(redCalls, magenta));
    green.setPopUpPicture(countingMaker(greenCalls, magenta));
    const auto showsMagenta = [&]
    {
        // The shown pop-up is fetched anew on each call, because moving to another thumbnail
        // replaces it; having none counts as not magenta.
        SxCallOutBox* popUp = PresetImageListButton::getShownPopUp();
        return popUp != nullptr &&
               pixelNear(snapshotOf(*popUp), popUp->getWidth() / 2, SxCallOutBox::borderSize + 160, magenta, 8);
    };
    {
        // With the worker held, the hover on red can only queue its picture. Moving on to green
        // has to take that request back, so that the worker, once let go, makes green's picture
        // alone.
        HeldWorker worker;
        scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(red));
        scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(green));
        worker.letGo();
        EXPECT_TRUE(pumpUntil(showsMagenta)) << "green's picture";
    }
    EXPECT_EQ(redCalls->load(), 0) << "red's picture was dropped before it was made";
    EXPECT_EQ(greenCalls->load(), 1);

    // Blue's maker waits, once it runs, until the test lets it finish.
    const auto running = std::make_shared<juce::WaitableEvent>(), finish = std::make_shared<juce::WaitableEvent>();
    const auto blueCalls = std::make_shared<std::atomic<int>>(0);
    blue.setPopUpPicture(
        [running, finish, make = countingMaker(blueCalls, magenta)]
        {
            // Signals that the maker has started, then blocks the worker until the test allows it
            // to finish. The limit on the wait keeps a failed test from holding the worker up for
            // good.
            running->signal();
            finish->wait((int)messageWaitLimitMs);
            return make();
        });
    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(blue));
    // Waiting for the start makes sure that leaving the thumbnail finds the picture in the making.
    // Without it the request might still be queued and simply be dropped, which is the case tested
    // above.
    ASSERT_TRUE(running->wait((int)messageWaitLimitMs));
    // The point is near the main component's top left corner, far from the browser at the bottom,
    // so it counts as leaving the thumbnail.
    scene.mouse.moveTo(scene.host.mainComponent, { 10, 10 });
    EXPECT_EQ(PresetImageListButton::getShownPopUp(), nullptr);
    finish->signal();
    // No jobs left means that blue's maker has returned.
    ASSERT_TRUE(pumpUntil([] { return sx::kitWorker().getNumJobs() == 0; }));
    // What the worker delivered was posted before this message.
    bool delivered = false;
    juce::MessageManager::callAsync([&] { delivered = true; });
    ASSERT_TRUE(pumpUntil([&] { return delivered; }));
    // The picture was made to the end, so the checks that follow do cover a result arriving for a
    // pop-up that is already closed.
    EXPECT_EQ(blueCalls->load(), 1);
    EXPECT_EQ(PresetImageListButton::getShownPopUp(), nullptr);
    // Looks through the children as well, because a pop-up could be on screen without being the
    // one the buttons know as shown.
    for (juce::Component* child : scene.host.mainComponent.getChildren())
        EXPECT_EQ(dynamic_cast<SxCallOutBox*>(child), nullptr) << "no pop-up came back";
}

TEST(PresetBrowser, StoresWhetherItIsOpenWhenASlideEnds)
{
    BrowserScene scene;
    auto& settings = scene.host.getSettings();
    scene.browser.slideOut();
    ASSERT_TRUE(scene.browser.isSliding());
    // The click comes while the browser is sliding out and has to be ignored; otherwise the
    // browser would turn round and not end below the edge.
    scene.browser.buttonClicked(scene.browser.getUpArrow());
    scene.browser.timerCallback(PresetManager::hiddenTimer);
    // Closed is stored as an empty text, so the key's presence is checked on its own. Asking for
    // the bool with true as the default shows that false comes from the stored value and not from
    // a missing entry.
    EXPECT_TRUE(settings.containsKey("PresetManagerOpened"));
    EXPECT_EQ(settings.getValue("PresetManagerOpened", "unset"), "");
    EXPECT_FALSE(settings.getBoolValue("PresetManagerOpened", true));
    ASSERT_TRUE(pumpUntil([&] { return !scene.browser.isSliding(); }));
    EXPECT_EQ(scene.browser.getY(), FakeHost::mainHeight) << "the click on the up arrow mid-slide did nothing";

    scene.browser.slideIn();
    scene.browser.timerCallback(PresetManager::shownTimer);
    EXPECT_EQ(settings.getValue("PresetManagerOpened"), "1");
    ASSERT_TRUE(pumpUntil([&] { return !scene.browser.isSliding(); }));
    EXPECT_EQ(scene.browser.getBottom(), FakeHost::mainHeight);
}

// The end-of-slide timers place the browser at its resting height, also when they come while
// the slide's frame is still a pixel taller: hides and shows never make it grow.
TEST(PresetBrowser, ASlideEndsAtTheRestingHeightWhateverTheFrameItCatches)
{
    BrowserScene scene;
    PresetManager& browser = scene.browser;
    // The slide follows this clock, so its time moves only by the advance calls, while pumping
    // merely lets the frames be drawn.
    sx::ScopedSteppedClock clock(1000);
    const juce::Rectangle<int> shown = browser.getBounds();
    // Hiding and showing run twice, so that a height carried over from one slide into the next
    // would show too.
    for (const bool hiding : { true, false, true, false })
    {
        SCOPED_TRACE(hiding ? "hiding" : "showing");
        const int restingY = browser.getY();
        if (hiding)
            browser.slideOut();
        else
            browser.slideIn();
        clock.advance(75);
        // The wait ends with the first frame drawn at the new time. Only then is the browser
        // between its two places and one pixel taller, which is the state the timer has to catch.
        ASSERT_TRUE(pumpUntil([&] { return browser.getY() != restingY; }));
        ASSERT_EQ(browser.getHeight(), browserHeight + 1) << "mid-slide the frame is a pixel taller";
        browser.timerCallback(hiding ? PresetManager::hiddenTimer : PresetManager::shownTimer);
        // The timer came early, so time now moves past the end of the slide. The check that
        // follows thus also covers what the slide's remaining frames do to the bounds.
        clock.advance(100);
        ASSERT_TRUE(pumpUntil([&] { return !browser.isSliding(); }));
        EXPECT_EQ(browser.getBounds(), hiding ? shown.withY(FakeHost::mainHeight) : shown);
    }
}

TEST(PresetBrowser, TheClickedThumbnailGetsTheSelectionBorderUntilTheRenderedPreviewsAreCleared)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));
    juce::Component* border = scene.list().getSelectionBorder();
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->getAlpha(), 0.0f);

    juce::Button& blue = *scene.list().getThumbnail(scene.indexOf("blue"));
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(blue));
    // The border takes the thumbnail's bounds within the click itself; only its opacity needs
    // time, which is why the next check pumps and this one does not.
    EXPECT_EQ(border->getBounds(), blue.getBounds());
    ASSERT_TRUE(pumpUntil([&] { return border->getAlpha() == 1.0f; }));
    // Turquoise inside the 2-px white outline, over the blue picture.
    const juce::Point<int> edge = scene.browser.getLocalPoint(&blue, juce::Point<int>(3, blue.getHeight() / 2));
    EXPECT_TRUE(pixelNear(snapshotOf(scene.browser), edge.x, edge.y, juce::Colour(78, 191, 208)));

    scene.browser.clearRenderedPreviews();
    // Clearing the previews fades the border out, so the test waits for it to become invisible
    // instead of checking right after the call.
    EXPECT_TRUE(pumpUntil([&] { return !border->isVisible(); }));
}

TEST(PresetBrowser, RestingOnAThumbnailShowsOnePopUpThatLeavingReleasingOrTheTimerCloses)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));
    const auto popUps = [&]
    {
        // Counts the boxes among the main component's children, since getShownPopUp can name one
        // at most and would not reveal an older box left behind.
        int shown = 0;
        for (juce::Component* child : scene.host.mainComponent.getChildren())
            shown += dynamic_cast<SxCallOutBox*>(child) != nullptr && child->isVisible() ? 1 : 0;
        return shown;
    };
    // The return type is spelled out because a lambda would otherwise return by value, and a
    // button cannot be copied.
    const auto thumbnail = [&](const char* name) -> juce::Button&
    { return *scene.list().getThumbnail(scene.indexOf(name)); };

    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(thumbnail("red")));
    EXPECT_EQ(popUps(), 1);
    SxCallOutBox* redPopUp = PresetImageListButton::getShownPopUp();
    ASSERT_NE(redPopUp, nullptr);
    // Above the strip, pointing at the thumbnail: the 300-px picture under the name, on grey 52.
    EXPECT_LT(redPopUp->getBottom(), scene.browser.getY() + scene.centreOf(thumbnail("red")).y);
    const juce::Image shot = snapshotOf(*redPopUp);
    // The corner inside the border lies in the name strip and shows the background. The next
    // point, 160 down, lies in the picture, which starts below that strip.
    EXPECT_TRUE(pixelNear(shot, SxCallOutBox::borderSize + 5, SxCallOutBox::borderSize + 5, juce::Colour(52, 52, 52)));
    EXPECT_TRUE(pixelNear(shot, redPopUp->getWidth() / 2, SxCallOutBox::borderSize + 160, juce::Colour(230, 0, 0), 8));

    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(thumbnail("green")));
    EXPECT_EQ(popUps(), 1) << "entering another thumbnail leaves one pop-up";
    EXPECT_NE(PresetImageListButton::getShownPopUp(), nullptr);

    scene.mouse.moveTo(scene.host.mainComponent, { 10, 10 });
    EXPECT_EQ(popUps(), 0);
    EXPECT_EQ(PresetImageListButton::getShownPopUp(), nullptr);

    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(thumbnail("blue")));
    ASSERT_EQ(popUps(), 1);
    // Calling the timer directly stands for the time running out. The pointer still rests on
    // "blue", so the timer alone has to close the pop-up.
    dynamic_cast<PresetImageListButton&>(thumbnail("blue")).timerCallback(PresetImageListButton::popUpTimer);
    EXPECT_EQ(popUps(), 0) << "the pop-up's time is up";

    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(thumbnail("green")));
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(thumbnail("green")));
    EXPECT_EQ(popUps(), 0) << "a click's release closes it";
    EXPECT_EQ(scene.recorder.chosen.size(), 1);
}

// The browser's refreshThumbnails passes straight to its list: badges shown, then hidden.
TEST(PresetBrowser, RefreshingTheThumbnailsTogglesTheListsBadges)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    scene.browser.refreshThumbnails();
    EXPECT_TRUE(scene.list().badgesShown());
    // The list has to be modal exactly while the badges show: modal, it keeps clicks from the rest
    // of the window, so a state left behind would block the program.
    EXPECT_TRUE(scene.list().isCurrentlyModal());
    scene.browser.refreshThumbnails();
    EXPECT_FALSE(scene.list().badgesShown());
    EXPECT_FALSE(scene.list().isCurrentlyModal());
}

TEST(PresetBrowser, LongPressShowsBadgesOnlyWithAPhoto)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    scene.host.hasPhoto = false;
    scene.longPress("green");
    EXPECT_FALSE(scene.list().badgesShown());
    // The thumbnail is fetched and clicked in the ordinary way, to show that a missing photo stops
    // plain clicks and not just the long press.
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*scene.list().getThumbnail(scene.indexOf("green"))));
    EXPECT_TRUE(scene.recorder.chosen.isEmpty()) << "no photo: clicks do nothing";

    scene.host.hasPhoto = true;
    scene.longPress("green");
    EXPECT_TRUE(scene.list().badgesShown());
    EXPECT_TRUE(scene.list().isCurrentlyModal());
    EXPECT_TRUE(scene.recorder.chosen.isEmpty()) << "the long press is no click";

    // Favourite badge: blue joins the favourites, the badges stay.
    juce::Button& blueFavourite = *scene.list().getFavouriteBadge(scene.indexOf("blue"));
    // The badge has to be fully faded in before the click, or the click may miss it.
    ASSERT_TRUE(scene.drawnInFull(blueFavourite));
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(blueFavourite));
    // Favourites are stored as names that each end in a semicolon, with a new one added at the
    // end: "red;" becomes "red;blue;".
    EXPECT_EQ(scene.host.getSettings().getValue("presetFavString"), "red;blue;");
    EXPECT_TRUE(scene.list().badgesShown());

    // A click on a thumbnail hides the badges and reports the preset.
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*scene.list().getThumbnail(scene.indexOf("green"))));
    EXPECT_FALSE(scene.list().badgesShown());
    EXPECT_FALSE(scene.list().isCurrentlyModal());
    // One entry in total: neither the long press nor the click on the badge was reported as a
    // choice, only the last click, by the preset's full path.
    EXPECT_EQ(scene.recorder.chosen, juce::StringArray(scene.effects.getChildFile("green.pre").getFullPathName()));
}

namespace
{
    // Where the browser's pixels of `area` in `now` lie between how it shows them without a
    // part (0) and with the part at full strength (1): the mean, over the pixels where those
    // two differ by more than 60 in a channel, of how far the pixel has come in that channel;
    // -1 when fewer than 20 pixels differ.
    double fadePosition(const juce::Image& without, const juce::Image& with, const juce::Image& now,
                        juce::Rectangle<int> area)
    {
        double sum = 0;
        int counted = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const juce::Colour a = without.getPixelAt(x, y), b = with.getPixelAt(x, y), c = now.getPixelAt(x, y);
                const int channels[3][3] = { { a.getRed(), b.getRed(), c.getRed() },
                                             { a.getGreen(), b.getGreen(), c.getGreen() },
                                             { a.getBlue(), b.getBlue(), c.getBlue() } };
                // Measuring in the channel with the widest difference keeps the rounding of colour
                // values small against the span it is divided by.
                const auto* widest = &channels[0];
                for (const auto& channel : channels)
                    if (std::abs(channel[1] - channel[0]) > std::abs((*widest)[1] - (*widest)[0]))
                        widest = &channel;
                const int span = (*widest)[1] - (*widest)[0];
                // Pixels that hardly differ say nothing about the fade, and a small span would
                // blow up rounding errors. This also rules out a division by zero.
                if (std::abs(span) <= 60)
                    continue;
                // The sign cancels out, so the part may be lighter or darker than what it covers:
                // from 250 without it to 50 with it, a pixel at 190 gives -60 / -200 = 0.3.
                sum += double((*widest)[2] - (*widest)[0]) / span;
                ++counted;
            }
        // The -1 lies outside the ranges the callers accept, so an area where the part does not
        // show fails the test instead of passing by chance.
        return counted < 20 ? -1.0 : sum / counted;
    }
} // namespace

// The delete and favourite badges and the layer markers fade over 300 ms: half-way through,
// the strip shows them partly transparent over the thumbnails. The animator runs on the
// stepped clock, so half-way is a state the test reaches, not a moment it hopes to catch.
TEST(PresetBrowser, BadgesAndLayerMarkersFadeInAndOut)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    ASSERT_TRUE(PresetWriter::save(scene.effects, "layered", PresetFiles::Kind::layer, SxPropertySet(),
                                   *solid(120, 80, packColor(255, 230, 230, 0))));
    scene.list().rebuild();
    ASSERT_TRUE(pumpUntil([&] { return scene.allPicturesShown(); }));
    // Both indices are taken after the rebuild that adds "layered", and no later step changes the
    // list, so they and the badge references stay valid.
    const int green = scene.indexOf("green"), layered = scene.indexOf("layered");
    juce::Component& deleteBadge = *scene.list().getDeleteBadge(green);
    juce::Component& favouriteBadge = *scene.list().getFavouriteBadge(green);
    juce::Component* marker = scene.list().getLayerMarker(layered);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(scene.list().getLayerMarker(green), nullptr);
    const juce::Rectangle<int> deleteArea = scene.areaOf(deleteBadge), favouriteArea = scene.areaOf(favouriteBadge),
                               markerArea = scene.areaOf(*marker);
    const juce::Component& redFavourite = *scene.list().getFavouriteBadge(scene.indexOf("red"));

    // The pointer rests on "red" from here on, so that green's and layered's thumbnails keep
    // their look; the strip as it is without the badges.
    scene.mouse.moveTo(scene.host.mainComponent, scene.centreOf(*scene.list().getThumbnail(scene.indexOf("red"))));
    const juce::Image withoutBadges = snapshotOf(scene.browser);
    // Installed only now, after the pictures have arrived. From here the fades advance by the
    // clock's steps alone.
    sx::ScopedSteppedClock clock(1000);
    const auto halfWay = [&](juce::Component& fadingIn)
    {
        EXPECT_GT(EaseComponentAnimator::animatingInProcess(), 0) << "a fade under way";
        clock.advance(PresetImageList::fadeMilliseconds / 2);
        // Passing time draws nothing by itself: the animator has to run once at the new time. The
        // part that fades in was at 0, so any opacity above that shows that the frame was applied.
        EXPECT_TRUE(pumpUntil([&] { return fadingIn.getAlpha() > 0.0f; }));
        return snapshotOf(scene.browser);
    };
    const auto atTheEnd = [&]
    {
        // A full 300 ms on top of the 150 already passed goes beyond the end of the fade. Waiting
        // for no running animations makes sure the last frame has been set.
        clock.advance(PresetImageList::fadeMilliseconds);
        EXPECT_TRUE(pumpUntil([&] { return EaseComponentAnimator::animatingInProcess() == 0; }));
        return snapshotOf(scene.browser);
    };

    // The press is on "red" because the pointer already rests there, so green and layered are not
    // touched and their pixels change through the fade alone.
    scene.longPress("red");
    EXPECT_TRUE(scene.list().badgesShown()) << "shown from the start of the fade";
    const juce::Image showing = halfWay(deleteBadge);
    const juce::Image withBadges = atTheEnd();
    EXPECT_EQ(deleteBadge.getAlpha(), 1.0f);
    EXPECT_EQ(favouriteBadge.getAlpha(), 1.0f);
    EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(redFavourite.getAlpha(), 1.0f);

    // Hidden by a click in the row beside the thumbnails.
    scene.mouse.click(scene.host.mainComponent,
                      scene.host.mainComponent.getLocalPoint(&scene.browser, juce::Point<int>(100, 28 + 40)));
    EXPECT_FALSE(scene.list().badgesShown()) << "hidden from the start of the fade";
    // The marker is the part that fades in when the badges go, so here it is the one to wait for;
    // the badges are fading out.
    const juce::Image hiding = halfWay(*marker);
    const juce::Image hidden = atTheEnd();
    EXPECT_FALSE(deleteBadge.isVisible());
    EXPECT_FALSE(favouriteBadge.isVisible());
    EXPECT_TRUE(marker->isVisible());
    EXPECT_EQ(marker->getAlpha(), 1.0f);
    EXPECT_EQ(redFavourite.getAlpha(), 1.0f) << "a favourite keeps its badge";

    struct Case
    {
        const char* part;
        juce::Rectangle<int> area;
        bool shownWithBadges;
    };
    for (const Case& c : { Case { "delete badge", deleteArea, true }, Case { "favourite badge", favouriteArea, true },
                           Case { "layer marker", markerArea, false } })
    {
        SCOPED_TRACE(c.part);
        // A layer marker shows while the badges are hidden, so for it the two reference pictures
        // change places: the shot with the badges is the one without the part.
        const juce::Image& with = c.shownWithBadges ? withBadges : withoutBadges;
        const juce::Image& without = c.shownWithBadges ? withoutBadges : withBadges;
        // Compared with itself, the full picture gives exactly 1 for any pixel that counts.
        // Another result means that fewer than 20 pixels differ and the later checks would prove
        // nothing.
        ASSERT_EQ(fadePosition(without, with, with, c.area), 1.0) << "the part is drawn over its thumbnail";
        // Half-way in time along a sine curve: some 30 % of the way.
        for (const auto& [moment, shot] :
             { std::pair { "showing the badges", &showing }, std::pair { "hiding the badges", &hiding } })
        {
            // The bounds are wide because a part may be coming or going at this moment; what
            // matters is that it is neither fully there nor fully gone.
            const double partWay = fadePosition(without, with, *shot, c.area);
            EXPECT_GT(partWay, 0.1) << moment;
            EXPECT_LT(partWay, 0.9) << moment;
        }
        EXPECT_NEAR(fadePosition(without, with, hidden, c.area), c.shownWithBadges ? 0.0 : 1.0, 0.02)
            << "back as before";
    }
}

TEST(PresetBrowser, DeletingKeepsTheBadgesAndTheLastDeleteEndsTheModalState)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    // Found by its component name, since the test uses no getter for it. The cast gives null for a
    // missing component as well, so one check covers both.
    auto* remove = dynamic_cast<juce::Button*>(sx::findDescendantByName(scene.browser, "removePresetButton"));
    ASSERT_NE(remove, nullptr);
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*remove));
    ASSERT_TRUE(scene.list().badgesShown());
    EXPECT_FALSE(scene.list().getFavouriteBadge(scene.indexOf("green"))->isVisible()) << "delete mode";

    for (const juce::String name : { "green", "red", "blue" })
    {
        const int before = scene.list().getPresetFiles().size();
        // The deletion rebuilds the row, so the badge is looked up again for each name.
        juce::Button& badge = *scene.list().getDeleteBadge(scene.indexOf(name));
        ASSERT_TRUE(scene.drawnInFull(badge)) << name;
        scene.mouse.click(scene.host.mainComponent, scene.centreOf(badge));
        // The list shrinks some time after the click, so the test pumps until one preset fewer is
        // listed before it looks at the file.
        ASSERT_TRUE(pumpUntil([&] { return scene.list().getPresetFiles().size() == before - 1; })) << name;
        EXPECT_FALSE(scene.effects.getChildFile(name + ".pre").exists()) << name;
        // With one preset left, its deletion ends the modal state, so badges and modality are
        // required only for the deletions before; the end is checked after the loop.
        if (before > 1)
        {
            EXPECT_TRUE(scene.list().badgesShown()) << name;
            EXPECT_TRUE(scene.list().isCurrentlyModal()) << name;
        }
    }
    EXPECT_EQ(scene.recorder.changes, 3);
    EXPECT_FALSE(scene.list().isCurrentlyModal());
    EXPECT_FALSE(scene.list().getFavourites().contains("red"));
}

// "red" is the favourite. In delete mode its star stays on through the rebuild after another
// preset is deleted and after the badges hide; deleting "red" itself stores the favourites
// without it in the settings file at once.
TEST(PresetBrowser, AFavouriteKeepsItsStarThroughADeleteAndADeletedFavouriteIsStoredAtOnce)
{
    BrowserScene scene;
    TestWindow window(scene.host.mainComponent);
    auto* remove = dynamic_cast<juce::Button*>(sx::findDescendantByName(scene.browser, "removePresetButton"));
    ASSERT_NE(remove, nullptr);
    const auto deleteByBadge = [&](const juce::String& name)
    {
        const int before = scene.list().getPresetFiles().size();
        // Both calls start with the badges hidden, so this click turns them on in delete mode.
        // That is why the test clicks beside the row between the two deletions.
        scene.mouse.click(scene.host.mainComponent, scene.centreOf(*remove));
        EXPECT_TRUE(scene.list().badgesShown());
        juce::Button& badge = *scene.list().getDeleteBadge(scene.indexOf(name));
        // A failure is added by hand because the ASSERT macros cannot be used in a lambda that
        // returns a value. The false result then stops the test at the caller's assertion.
        if (!scene.drawnInFull(badge))
        {
            ADD_FAILURE() << "the delete badge of " << name << " never showed in full";
            return false;
        }
        scene.mouse.click(scene.host.mainComponent, scene.centreOf(badge));
        return pumpUntil([&] { return scene.list().getPresetFiles().size() == before - 1; });
    };
    const auto redStarShown = [&]
    {
        // The star is looked up by name on each call: after the deletion the row holds new
        // buttons, and the place of "red" may have changed.
        const juce::Button& star = *scene.list().getFavouriteBadge(scene.indexOf("red"));
        return star.isVisible() && star.getAlpha() == 1.0f;
    };

    ASSERT_TRUE(deleteByBadge("green"));
    EXPECT_TRUE(redStarShown()) << "the rebuilt row in delete mode";
    scene.mouse.click(scene.host.mainComponent,
                      scene.host.mainComponent.getLocalPoint(&scene.browser, juce::Point<int>(100, 28 + 40)));
    ASSERT_FALSE(scene.list().badgesShown());
    // The badges count as hidden from the start of the fade, so the test lets the fade finish
    // before it checks that the star is still at full strength.
    ASSERT_TRUE(pumpUntil([] { return EaseComponentAnimator::animatingInProcess() == 0; }));
    EXPECT_TRUE(redStarShown()) << "the badges hidden again";

    ASSERT_TRUE(deleteByBadge("red"));
    EXPECT_TRUE(scene.list().getFavourites().isEmpty());
    // Reads the file on disk and not the settings in memory, which proves that the shorter list
    // was written and not just kept for a later save.
    const juce::String stored = scene.host.getSettings().getFile().loadFileAsString();
    EXPECT_TRUE(stored.contains("name=\"presetFavString\" val=\"\"")) << stored;
}

TEST(PresetBrowser, ARenderedPreviewReplacesThePictureWithoutARebuild)
{
    BrowserScene scene;
    juce::ImageButton* green = scene.list().getThumbnail(scene.indexOf("green"));
    const juce::String path = scene.effects.getChildFile("green.pre").getFullPathName();
    // The same path in upper case and then as it is: both must reach one entry, so the later
    // magenta replaces the yellow.
    scene.list().setRenderedPreview(path.toUpperCase(), *solid(50, 50, packColor(255, 250, 250, 0)));
    scene.list().setRenderedPreview(path, *solid(50, 50, packColor(255, 250, 0, 250)));
    // The same button as before the two calls, so the picture was exchanged in place. The pointer
    // may be used below for that reason.
    EXPECT_EQ(scene.list().getThumbnail(scene.indexOf("green")), green) << "no rebuild";
    const juce::Colour shown = green->getNormalImage().getPixelAt(25, 25);
    EXPECT_EQ(shown, juce::Colour(250, 0, 250));

    // The rebuild makes the thumbnail take its picture from the cache. A second entry under the
    // other spelling could bring the yellow back here.
    scene.list().rebuild();
    const juce::Colour cached = scene.list().getThumbnail(scene.indexOf("green"))->getNormalImage().getPixelAt(25, 25);
    EXPECT_EQ(cached, juce::Colour(250, 0, 250)) << "one cache entry, the later picture";
}

TEST(PresetBrowser, TheSaveButtonAsksForTheSaveDialog)
{
    BrowserScene scene;
    auto* save = dynamic_cast<juce::Button*>(sx::findDescendantByName(scene.browser, "addPresetButton"));
    ASSERT_NE(save, nullptr);
    // The browser's click handler is called directly, so the test needs neither a window nor a
    // painted button.
    scene.browser.buttonClicked(save);
    EXPECT_EQ(scene.recorder.saveDialogs, 1);
}

namespace
{
    // The browser's effect prototypes: "Effect 0", "Effect 1", ...
    struct EffectTable
    {
        // Owns the effects and hands out plain pointers to them. The table has to outlive the
        // scene that uses it, so the tests declare it first.
        explicit EffectTable(int count)
        {
            for (int i = 0; i < count; ++i)
                owned.push_back(std::make_unique<NamedEffect>("Effect " + juce::String(i)));
            for (auto& effect : owned)
                effects.push_back(effect.get());
        }
        std::vector<std::unique_ptr<NamedEffect>> owned;
        std::vector<Layer*> effects;
    };

    int grey(juce::Colour colour)
    {
        // The integer mean of the three channels, enough to tell light from dark: white gives 255
        // and (72, 72, 72) gives 72.
        return (colour.getRed() + colour.getGreen() + colour.getBlue()) / 3;
    }
} // namespace

TEST(PresetBrowser, InLayerModeTheTitleReadsOnTheBarInPlaceOfTheEffectRowAndRandomiseHides)
{
    EffectTable table(1);
    BrowserScene scene(table.effects, true);
    PresetManager& browser = scene.browser;
    ASSERT_NE(browser.getTitle(), nullptr);
    EXPECT_EQ(browser.getTitle()->getText(), "PRESETS");
    EXPECT_FALSE(browser.getSegmentHolder()->isVisible());
    EXPECT_FALSE(browser.getRandomizeButton()->isVisible());
    EXPECT_EQ(browser.getRowBackground()->getBounds(), juce::Rectangle<int>(0, 0, FakeHost::mainWidth, 28));

    const juce::Image shot = snapshotOf(browser);
    const juce::Rectangle<int> title = browser.getTitle()->getBounds();
    // The bar is sampled 60 pixels to the left of the title, where no letter can darken it.
    const int bar = grey(shot.getPixelAt(title.getX() - 60, 14));
    int darkest = 255;
    // Letters cover few pixels of the title's area, so the darkest one stands for the text. Rows
    // from 28 on are left out because the list begins there.
    for (int y = title.getY(); y < 28; ++y)
        for (int x = title.getX(); x < title.getRight(); ++x)
            darkest = juce::jmin(darkest, grey(shot.getPixelAt(x, y)));
    EXPECT_GT(bar, 150) << "a light bar";
    EXPECT_LT(darkest, 100) << "the dark title";
}

TEST(PresetBrowser, AnEffectSegmentClickedInPlaceReportsAtOnceAndOneThatScrollsReportsLater)
{
    EffectTable few(3);
    {
        BrowserScene scene(few.effects);
        TestWindow window(scene.host.mainComponent);
        PresetSegmentController& row = *scene.browser.getSegmentRow();
        ASSERT_EQ(row.getNumSegments(), 3);
        EXPECT_TRUE(scene.browser.getRandomizeButton()->isVisible());
        // The row fits, so nothing has to scroll and the report has arrived by the time the call
        // returns; the next line checks it without pumping.
        scene.browser.segmentClicked(2, &row, row.getSegment(2));
        EXPECT_EQ(scene.recorder.effectsChosen, std::vector<int> { 2 });
    }
    EffectTable many(14);
    {
        BrowserScene scene(many.effects);
        TestWindow window(scene.host.mainComponent);
        PresetSegmentController& row = *scene.browser.getSegmentRow();
        // Fourteen segments must be wider than their holder, or the click would not scroll the row
        // and the delay would go untested.
        ASSERT_GT(row.getWidth(), scene.browser.getSegmentHolder()->getWidth());
        // The seventh segment shows, right of the middle: a click there scrolls the row.
        scene.browser.segmentClicked(6, &row, row.getSegment(6));
        // Checked straight after the call: a report that came at once would already be recorded
        // here.
        EXPECT_TRUE(scene.recorder.effectsChosen.empty());
        EXPECT_TRUE(pumpUntil([&] { return !scene.recorder.effectsChosen.empty(); }));
        EXPECT_EQ(scene.recorder.effectsChosen, std::vector<int> { 6 });
    }
}

// The arrows beside the effect row scroll it to its ends; each shows only
// while the row can still scroll its way, and neither with a row that fits.
TEST(PresetBrowser, TheArrowsScrollTheEffectRowToItsEndsAndShowOnlyWhileItCanGoTheirWay)
{
    EffectTable few(3);
    {
        BrowserScene scene(few.effects);
        for (const char* name : { "leftArrowButton", "rightArrowButton" })
            EXPECT_FALSE(sx::findDescendantByName(scene.browser, name)->isVisible()) << name;
    }
    EffectTable many(14);
    BrowserScene scene(many.effects);
    TestWindow window(scene.host.mainComponent);
    juce::Component& left = *sx::findDescendantByName(scene.browser, "leftArrowButton");
    juce::Component& right = *sx::findDescendantByName(scene.browser, "rightArrowButton");
    SxScroller& scroller = *scene.browser.getSegmentScroller();
    const int rowWidth = scroller.getViewedComponent()->getWidth();
    ASSERT_GT(rowWidth, scroller.getWidth());
    EXPECT_FALSE(left.isVisible());
    EXPECT_TRUE(right.isVisible());
    const auto showsEnd = [&] { return scroller.getViewArea().getRight() == rowWidth; };
    const auto showsStart = [&] { return scroller.getViewArea().getX() == 0; };

    snapshotOf(scene.host.mainComponent); // an image button takes clicks once it has painted
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(right));
    // Waits for the arrow as well as the position, because the arrow need not vanish in the same
    // moment as the row reaches its end.
    ASSERT_TRUE(pumpUntil([&] { return showsEnd() && !right.isVisible(); }));
    EXPECT_TRUE(left.isVisible());

    // Half way back by hand: both ways are open.
    scroller.setViewPosition((rowWidth - scroller.getWidth()) / 2, 0);
    EXPECT_TRUE(left.isVisible());
    EXPECT_TRUE(right.isVisible());

    // The left arrow was hidden when the window was first painted, so it has to be painted now
    // before it can take the click.
    snapshotOf(scene.host.mainComponent);
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(left));
    ASSERT_TRUE(pumpUntil([&] { return showsStart() && !left.isVisible(); }));
    EXPECT_TRUE(right.isVisible());
}

TEST(PresetBrowser, ChoosingAnEffectByNameSelectsItsSegmentAndListsItsPresets)
{
    EffectTable table(3);
    BrowserScene scene(table.effects);
    EXPECT_EQ(scene.browser.getEffectNames(), juce::StringArray({ "Effect 0", "Effect 1", "Effect 2" }));

    // The name is matched without regard to case. Choosing it selects the segment and also moves
    // the list to that effect's folder.
    scene.browser.chooseEffectByName("EFFECT 1");
    EXPECT_EQ(scene.browser.getSegmentRow()->getSelectedIndex(), 1);
    EXPECT_EQ(scene.list().getFolderName(), "Effect 1 Presets");
    // An unknown name leaves the selection where it was, instead of clearing it or falling back to
    // the first effect.
    scene.browser.chooseEffectByName("Effect 9");
    EXPECT_EQ(scene.browser.getSegmentRow()->getSelectedIndex(), 1);
    EXPECT_TRUE(scene.recorder.effectsChosen.empty()) << "choosing from the owner reports nothing";

    EXPECT_EQ(scene.browser.getLayerPresetFolder(), PresetLibrary::layerFolder("Zarnello Pro"));
    scene.browser.showCategory(1); // no row of categories: nothing changes
    EXPECT_EQ(scene.browser.getSegmentRow()->getSelectedIndex(), 1);
}

TEST(PresetBrowser, OutsideLayerModePresetsGoIntoTheFolderOfTheEffectAboveThePhoto)
{
    BrowserScene scene;
    PresetManager& browser = scene.browser;
    LayerManager& layers = scene.recorder.layers;
    // The bottom layer is the photo, which has no preset folder of its own. With nothing above it
    // the browser falls back to the effect-preset folder.
    layers.appendLayer(std::make_unique<NamedEffect>("Photo"));
    EXPECT_EQ(browser.getPresetFolder(), scene.effects) << "no effect layer yet";
    layers.appendLayer(std::make_unique<NamedEffect>("Jigsaw"));
    EXPECT_EQ(browser.getPresetFolder(), scene.effects.getChildFile("Jigsaw Presets"));
    // The mode is asked for on each call, so the same stack gives the common folder as soon as
    // layers are in use, without building the browser again.
    scene.recorder.layerMode = true;
    EXPECT_EQ(browser.getPresetFolder(), scene.effects);
}

// The main component decides the list's folder: outside layer mode the list shows the folder of
// the effect it is pointed at, in layer mode the effect-preset folder itself and the layer presets.
TEST(PresetBrowser, OutsideLayerModeTheListShowsTheFolderOfItsEffect)
{
    struct MainComponent : public PhotoHost, public PresetManagerCallback
    {
        bool usesLayers() const override { return layers; }
        bool layers = false;
    };
    TemporaryFolder folder;
    // Set before the first folder is asked for, so that the presets land in the temporary folder
    // and not in the user's own.
    ScopedEnvironment config { "XDG_CONFIG_HOME", folder.path().c_str() };
    // One object is both the host and the callback, and the list is not handed a pointer to it
    // anywhere in the test.
    MainComponent main;
    const juce::File effects = PresetLibrary::effectFolder("Zarnello Pro");
    ASSERT_TRUE(PresetWriter::save(effects.getChildFile("Jigsaw Presets"), "inside", PresetFiles::Kind::effect,
                                   SxPropertySet(), *solid(40, 40, packColor(255, 0, 0, 230))));
    ASSERT_TRUE(PresetWriter::save(effects, "beside", PresetFiles::Kind::effect, SxPropertySet(),
                                   *solid(40, 40, packColor(255, 0, 0, 230))));
    ASSERT_TRUE(PresetWriter::save(PresetLibrary::layerFolder("Zarnello Pro"), "stacked", PresetFiles::Kind::layer,
                                   SxPropertySet(), *solid(40, 40, packColor(0, 0, 255, 255))));
    PresetImageList list;
    list.setSize(600, 113);
    list.setFolderName("Jigsaw Presets");
    // Rebuilds before reading, because changing the mode does not by itself refresh the files
    // already listed.
    const auto listed = [&]
    {
        list.rebuild();
        juce::StringArray names;
        for (const juce::File& preset : list.getPresetFiles())
            names.add(PresetLibrary::nameOf(preset));
        return names;
    };

    EXPECT_EQ(list.getPresetFolder({}), effects.getChildFile("Jigsaw Presets"));
    // A name given to getPresetFolder is a folder below the current one, while an empty one means
    // the current folder itself.
    EXPECT_EQ(list.getPresetFolder("more"), effects.getChildFile("Jigsaw Presets").getChildFile("more"));
    EXPECT_EQ(listed(), juce::StringArray("inside")) << "no layer preset outside layer mode";
    main.layers = true;
    EXPECT_EQ(list.getPresetFolder({}), effects);
    // In layer mode the effect presets directly in the common folder are listed, then the layer
    // presets; "inside" drops out because it sits in the effect's own folder.
    EXPECT_EQ(listed(), juce::StringArray("beside", "stacked"));
}

TEST(PresetBrowser, DisablingSwitchesItsButtonsAndRowButNeverTheHideArrow)
{
    EffectTable table(3);
    BrowserScene scene(table.effects);
    TestWindow window(scene.host.mainComponent);
    PresetManager& browser = scene.browser;

    browser.setEnabled(false);
    // The browser itself stays enabled on purpose: a component counts as disabled when its parent
    // is, so disabling the browser would take the hide arrow with it. The state goes to the
    // buttons and the row instead.
    EXPECT_TRUE(browser.isEnabled());
    EXPECT_FALSE(browser.getSaveButton()->isEnabled());
    EXPECT_FALSE(browser.getRandomizeButton()->isEnabled());
    EXPECT_FALSE(dynamic_cast<juce::Button*>(sx::findDescendantByName(browser, "removePresetButton"))->isEnabled());
    scene.mouse.click(*browser.getSegmentRow()->getSegment(1), { 20, 10 });
    // Handles what the click may have posted, so that a report arriving late would be seen by the
    // next check.
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(scene.recorder.effectsChosen.empty());

    // The hide arrow still slides the browser away.
    scene.mouse.click(*browser.getHideArrow(), { 20, 15 });
    EXPECT_TRUE(browser.isSliding());
    ASSERT_TRUE(pumpUntil([&] { return browser.getY() >= FakeHost::mainHeight; }));

    browser.setEnabled(true);
    EXPECT_TRUE(browser.getSaveButton()->isEnabled());
}

namespace
{
    // Category names "Category 0", "Category 1", ...
    juce::StringArray categoryNames(int count)
    {
        juce::StringArray names;
        for (int i = 0; i < count; ++i)
            names.add("Category " + juce::String(i));
        return names;
    }

    // Whether the segment shows its light "chosen" picture at its top-left corner.
    bool showsChosen(juce::Component& root, juce::Component& segment)
    {
        // Three pixels in from the corner lies clear of the centred name, so the value comes from
        // the segment's picture. Chosen pictures are light, the others dark, with 150 as the
        // divide.
        const juce::Point<int> corner = root.getLocalPoint(&segment, juce::Point<int>(3, 3));
        return grey(snapshotOf(root).getPixelAt(corner.x, corner.y)) > 150;
    }
} // namespace

TEST(PresetBrowser, TwoCategoriesPutTheirRowOnATitleBarWhoseClickInPlaceReportsAtOnce)
{
    EffectTable table(2);
    BrowserScene scene(table.effects, false, categoryNames(3));
    TestWindow window(scene.host.mainComponent);
    PresetManager& browser = scene.browser;
    PresetSegmentController* row = browser.getCategoryRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getName(), "appSelectionSegmentController");
    ASSERT_EQ(row->getNumSegments(), 3);
    EXPECT_EQ(row->getSelectedIndex(), 0);

    // The 30-pixel title bar holds the hide arrow and the row, which is narrower than its holder
    // (60 px in from the left, 200 + 60 px from the right) and centred in it; the effect row and
    // the list come below the bar.
    const juce::Component* holder = browser.getCategoryScroller()->getParentComponent();
    EXPECT_EQ(holder->getComponentID(), "appSelectionScrollerParent");
    EXPECT_EQ(holder->getBounds(), juce::Rectangle<int>(60, 0, FakeHost::mainWidth - 260, 30));
    // The holder is 1280 - 260 = 1020 wide and the row 3 x 89 = 267, so the row starts at (1020 -
    // 267) / 2 = 376, rounded down.
    EXPECT_EQ(browser.getCategoryScroller()->getBounds(),
              juce::Rectangle<int>((FakeHost::mainWidth - 260 - 3 * 89) / 2, 0, 3 * 89, 30));
    EXPECT_EQ(browser.getHideArrow()->getBounds(), juce::Rectangle<int>(0, 0, 41, 30));
    // The list starts below both bars: 30 pixels of title bar and 28 of effect row.
    EXPECT_EQ(browser.getLocalArea(browser.getImageList(), browser.getImageList()->getLocalBounds()).getY(), 58);
    const juce::Image shot = snapshotOf(browser);
    // Column 50 lies between the arrow, which ends at 41, and the holder, which starts at 60.
    // Column 100 lies in the holder but left of the row, which starts at 60 + 376 = 436.
    EXPECT_TRUE(pixelNear(shot, 50, 5, juce::Colour(65, 65, 65))) << "the title bar";
    EXPECT_TRUE(pixelNear(shot, 100, 5, juce::Colour(77, 77, 77))) << "the row's holder";
    EXPECT_TRUE(showsChosen(browser, *row->getSegment(0)));
    EXPECT_FALSE(showsChosen(browser, *row->getSegment(2)));

    // Disabled, a click does nothing; enabled, the third segment is chosen and reported at once.
    browser.setEnabled(false);
    // The same click is made disabled and then enabled, so the first one's silence cannot be put
    // down to a click that missed.
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*row->getSegment(2)));
    EXPECT_TRUE(scene.recorder.categoriesChosen.empty());
    browser.setEnabled(true);
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*row->getSegment(2)));
    ASSERT_EQ(scene.recorder.categoriesChosen.size(), 1u);
    // The entry reads as category 2, its first effect, and a request to notify. The effect row
    // reports nothing of its own, as the last check shows.
    EXPECT_EQ(scene.recorder.categoriesChosen.front(), std::make_tuple(2, 0, true));
    EXPECT_TRUE(showsChosen(browser, *row->getSegment(2)));
    EXPECT_FALSE(showsChosen(browser, *row->getSegment(0)));
    EXPECT_TRUE(scene.recorder.effectsChosen.empty());
}

TEST(PresetBrowser, ACategoryClickThatScrollsReportsLaterAndOnlyTheLastOfTwoQuickClicks)
{
    EffectTable table(2);
    BrowserScene scene(table.effects, false, categoryNames(14));
    TestWindow window(scene.host.mainComponent);
    PresetSegmentController& row = *scene.browser.getCategoryRow();
    SxScroller& scroller = *scene.browser.getCategoryScroller();
    ASSERT_GT(row.getWidth(), scroller.getWidth());
    snapshotOf(scene.host.mainComponent); // an image button takes clicks once it has painted

    // Unscrolled, segments 9 and 10 have their centres at about 845 and 934 of the holder's 1020
    // pixels, so both can be clicked, yet lie far enough to the right to make the row scroll.
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*row.getSegment(9)));
    EXPECT_TRUE(scene.recorder.categoriesChosen.empty()) << "the row scrolls first";
    // Comes without any pumping in between, so the first click's report is still outstanding and
    // has to be replaced by this one.
    scene.mouse.click(scene.host.mainComponent, scene.centreOf(*row.getSegment(10)));
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.categoriesChosen.empty(); }));
    pumpFor(600); // the first click's report would have come by now
    ASSERT_EQ(scene.recorder.categoriesChosen.size(), 1u);
    EXPECT_EQ(scene.recorder.categoriesChosen.front(), std::make_tuple(10, 0, true));
    EXPECT_GT(scroller.getViewPositionX(), 0);
}

TEST(PresetBrowser, ShowingACategorySelectsItListsItsEffectsAndScrollsItIn)
{
    EffectTable first(2), second(5);
    BrowserScene scene(first.effects, false, categoryNames(14));
    TestWindow window(scene.host.mainComponent);
    PresetManager& browser = scene.browser;
    ASSERT_EQ(browser.getSegmentRow()->getNumSegments(), 2);

    // The recorder now answers with the five effects of the second table, as a main component does
    // after changing category. The browser asks again only when it shows a category.
    scene.recorder.effects = second.effects;
    // With 14 categories the last index is 13, so 14 is the first that is out of range; the effect
    // row must not be rebuilt for it either.
    browser.showCategory(14);
    EXPECT_EQ(browser.getCategoryRow()->getSelectedIndex(), 0) << "beyond the row: nothing";
    EXPECT_EQ(browser.getSegmentRow()->getNumSegments(), 2);

    browser.showCategory(12);
    EXPECT_EQ(browser.getCategoryRow()->getSelectedIndex(), 12);
    EXPECT_EQ(browser.getSegmentRow()->getNumSegments(), 5) << "the effect row was built anew";
    EXPECT_EQ(browser.getSegmentRow()->getSelectedIndex(), 0);
    // The first effect of the new row becomes the selected one, and the list follows to its
    // folder.
    EXPECT_EQ(scene.list().getFolderName(), "Effect 0 Presets");
    // Segment 12 starts at 12 x 89 = 1068, beyond the holder's 1020 pixels, so the row has to
    // scroll to bring it in.
    EXPECT_TRUE(pumpUntil([&] { return browser.getCategoryScroller()->getViewPositionX() > 0; }));
    EXPECT_TRUE(scene.recorder.categoriesChosen.empty()) << "showing reports nothing";
}

namespace
{
    // The program's main component with a second category, "Other", current at the start.
    class TwoCategoriesComponent : public ZarnelloAppComponent
    {
    public:
        void registerLayerTypes(EffectCategories& effects) override
        {
            // The base class registers first, so its category gets index 0 and "Other" index 1,
            // which the selections in the test rely on.
            ZarnelloAppComponent::registerLayerTypes(effects);
            effects.addCategory("Other", {});
        }
    };
} // namespace

TEST(PresetBrowser, AMainComponentWithTwoCategoriesShowsTheCurrentOneAndAClickOnTheOtherChoosesIt)
{
    TemporaryFolder config;
    // Set before the window is created, so that the program reads and writes its settings below
    // the temporary folder from the start.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().c_str());
    VoskMainWindow window(std::make_unique<TwoCategoriesComponent>());
    GenericAppComponent& component = window.getMainComponent();
    auto* browser = dynamic_cast<PresetManager*>(component.getScreen()->styleBrowser.get());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->getHeight(), 170);
    ASSERT_NE(browser->getCategoryRow(), nullptr);
    EXPECT_EQ(browser->getCategoryRow()->getSelectedIndex(), 1) << "the current category";
    EXPECT_EQ(browser->getSegmentRow()->getNumSegments(), 0) << "\"Other\" holds no effect";
    ASSERT_TRUE(pumpUntil([&] { return window.isShowing(); }));
    // The browser takes clicks once a photo is open.
    juce::Image photo(juce::Image::ARGB, 300, 200, true);
    photo.clear(photo.getBounds(), juce::Colours::orange);
    const juce::File photoFile = juce::File(juce::String(config.path().string())).getChildFile("photo.png");
    {
        juce::FileOutputStream out(photoFile);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(photo, out));
    }
    ASSERT_TRUE(component.getDocument().openImage(photoFile));
    // Opening the photo starts a render. Both conditions are awaited, because the clicks that
    // follow need the toolbar enabled and no work pending.
    ASSERT_TRUE(pumpUntil([&] { return !component.isRenderInProgress() && component.isToolbarEnabled(); }));

    // The up arrow brings the browser up; then a click on the first category chooses it.
    const auto centreOf = [&](juce::Component& part)
    { return component.getLocalPoint(&part, part.getLocalBounds().getCentre()); };
    // The arrow fades in after the slide; early in the fade it is hidden now and then.
    juce::Component& upArrow = *browser->getUpArrow();
    ASSERT_TRUE(pumpUntil([&] { return upArrow.isShowing() && upArrow.getAlpha() == 1.0f; }));
    snapshotOf(component); // an image button takes clicks once it has painted
    MouseDriver mouse;
    mouse.click(component, centreOf(upArrow));
    // The category segment moves with the browser, so its centre is worked out only after the
    // slide has ended.
    ASSERT_TRUE(pumpUntil([&] { return browser->getBottom() == component.getHeight() && !browser->isSliding(); }));
    // The category row has come into view only with the slide, so it is painted once more before
    // it is clicked.
    snapshotOf(component);
    mouse.click(component, centreOf(*browser->getCategoryRow()->getSegment(0)));
    EXPECT_EQ(component.getEffectCategories().getCurrentCategoryIndex(), 0);
    EXPECT_EQ(browser->getCategoryRow()->getSelectedIndex(), 0);
    EXPECT_EQ(browser->getSegmentRow()->getNumSegments(), 1) << "the first category's one effect";
    EXPECT_EQ(component.getEffectCategories().getCategories().size(), component.getCategoryImages().size());
}

namespace
{
    struct SegmentRecorder : public PresetSegmentControllerCallback
    {
        void segmentClicked(int index, PresetSegmentController*, juce::Button*) override { clicks.push_back(index); }
        std::vector<int> clicks;
    };

    juce::Image segmentImage(juce::Colour colour)
    {
        // Twice the size of a segment, which the row is expected to show at 110 x 28.
        juce::Image image(juce::Image::ARGB, 220, 56, false);
        image.clear(image.getBounds(), colour);
        return image;
    }

    juce::Colour labelColour(PresetSegmentController& row, int index)
    {
        // The colour of the name tells whether a segment is selected: white when it is, (72, 72,
        // 72) when not. The label is found by its component ID.
        auto* label = dynamic_cast<juce::Label*>(row.getSegment(index)->findChildWithID("SxTiledButtonsLabel"));
        return label->findColour(juce::Label::textColourId);
    }
} // namespace

TEST(PresetSegments, SelectOnClickTellTheOwnerAndIgnoreDisabledClicks)
{
    juce::Component parent;
    parent.setSize(600, 28);
    PresetSegmentController row;
    parent.addAndMakeVisible(row);
    row.setBounds(0, 0, 600, 28);
    SegmentRecorder recorder;
    row.callback = &recorder;
    for (const char* name : { "One", "Two", "Three" })
        row.addSegment(segmentImage(juce::Colours::grey), {}, segmentImage(juce::Colours::cyan), name);
    row.layoutSegments();
    TestWindow window(parent);
    snapshotOf(parent); // an image button takes clicks once it has painted
    MouseDriver mouse;

    EXPECT_EQ(row.getSegmentWidth(), 110);
    // Three segments of 110 make 330, centred in 600: the container starts at 300 - 165 = 135.
    EXPECT_EQ(row.getContainer()->getBounds(), juce::Rectangle<int>(300 - 165, 0, 330, 28));
    EXPECT_TRUE(recorder.clicks.empty()) << "the first is selected silently";
    EXPECT_EQ(labelColour(row, 0), juce::Colours::white);
    EXPECT_EQ(labelColour(row, 1), juce::Colour(72, 72, 72));

    const auto centre = [&](int index)
    { return parent.getLocalPoint(row.getSegment(index), juce::Point<int>(55, 14)); };
    // The first segment is already selected from the layout, so clicking it changes nothing and
    // must not be reported.
    mouse.click(parent, centre(0));
    EXPECT_TRUE(recorder.clicks.empty()) << "the selected segment ignores clicks";
    mouse.click(parent, centre(2));
    EXPECT_EQ(recorder.clicks, std::vector<int>({ 2 }));
    EXPECT_EQ(labelColour(row, 2), juce::Colours::white);
    EXPECT_EQ(labelColour(row, 0), juce::Colour(72, 72, 72));

    // The click on the second segment is tried disabled and then enabled. A single new entry shows
    // that the first was ignored and not saved up for later.
    row.setEnabled(false);
    mouse.click(parent, centre(1));
    row.setEnabled(true);
    mouse.click(parent, centre(1));
    EXPECT_EQ(recorder.clicks, std::vector<int>({ 2, 1 }));
}

namespace
{
    // The save flow over an empty stack, its busy box in the fake main component.
    struct SaveScene
    {
        SaveScene()
        {
            host.mainComponent.setSize(FakeHost::mainWidth, FakeHost::mainHeight);
            // The folder exists and is empty at the start, so tests can put presets there
            // beforehand and count what a save leaves behind.
            presets.createDirectory();
        }

        // Answers the question once it has come to rest.
        void answer(bool ok)
        {
            const juce::String name = ok ? "okCancelAlertOkButton" : "okCancelAlertCancelButton";
            auto findButton = [&]
            { return dynamic_cast<juce::Button*>(sx::findDescendantByName(host.mainComponent, name)); };
            // The question need not be on screen yet when this is called, so the button is
            // searched for again on each round until it appears.
            ASSERT_TRUE(pumpUntil([&] { return findButton() != nullptr; }));
            auto* alert = findButton()->findParentComponentOfClass<SxOkCancelAlert>();
            ASSERT_NE(alert, nullptr);
            // The alert slides in, and the answer is held back until it has stopped. The handler
            // is then called directly, without a mouse click.
            ASSERT_TRUE(pumpUntil([&] { return !alert->isSliding(); }));
            alert->buttonClicked(findButton());
        }

        TemporaryFolder folder;
        FakeHost host;
        juce::File presets = juce::File(juce::String(folder.path().string())).getChildFile("EffectPresets");
        LayerManager layers;
        juce::Array<juce::File> saved;
        // The folder is passed as a function, so the flow can ask for it when it needs it. Both
        // lambdas reach members of this scene, which is why presets and saved are declared before
        // the flow.
        PresetSaveFlow flow { layers, host.mainComponent, [this] { return presets; },
                              [this](const juce::File& file) { saved.add(file); } };
        juce::Component effectDialog { "PresetSaveDialog" };
    };
} // namespace

TEST(PresetSaving, WritesAVersion3FileBehindTheBusyBox)
{
    SaveScene scene;
    ASSERT_TRUE(scene.flow.save("Mine", false));
    // The first save is still running, as no message has been pumped, so the second is turned away
    // and not queued; the single entry in saved confirms it.
    EXPECT_FALSE(scene.flow.save("Other", false)) << "one job at a time";
    ASSERT_TRUE(pumpUntil([&] { return !scene.flow.isSaving(); }));
    const juce::File mine = scene.presets.getChildFile("Mine.pre");
    EXPECT_EQ(scene.saved, juce::Array<juce::File>(mine));
    // The first four characters of the file carry the format's version.
    EXPECT_EQ(mine.loadFileAsString().substring(0, 4), "VER3");
    EXPECT_TRUE(PresetFiles::readEmbeddedPicture(mine).isValid());
}

// Without layers an effect preset holds the settings of the effect above the
// photo alone and is written at once, without a job.
TEST(PresetSaving, WithoutLayersTheEffectAboveThePhotoIsWrittenAtOnce)
{
    SaveScene scene;
    // The bottom layer stands for the photo. The effect right above it is the one to be saved, and
    // the third layer is there to show that the choice is not simply the topmost.
    scene.layers.appendLayer(std::make_unique<Layer>());
    Layer* effect = scene.layers.appendLayer(std::make_unique<NamedEffect>("Effect"));
    effect->setLayerName("Chosen look");
    scene.layers.appendLayer(std::make_unique<NamedEffect>("Above"))->setLayerName("Not saved");
    scene.flow.withLayers = false;

    ASSERT_TRUE(scene.flow.save("Mine", false));
    // Nothing is pumped between the save and these checks, so the file must have been written
    // within the call.
    EXPECT_FALSE(scene.flow.isSaving());
    const juce::File mine = scene.presets.getChildFile("Mine.pre");
    EXPECT_EQ(scene.saved, juce::Array<juce::File>(mine)) << "written before save returned";
    const SxPropertySet stored = PresetFiles::readFile(mine);
    EXPECT_EQ(stored.getValue("layerName"), "Chosen look");
    // The numbered class name belongs to the entries of a saved stack, so its absence shows that a
    // single layer was stored.
    EXPECT_FALSE(stored.containsKey("ClassName0")) << "no stack";
    EXPECT_TRUE(PresetFiles::readEmbeddedPicture(mine).isValid());
}

TEST(PresetSaving, AnExistingNameIsReplacedOnlyAfterOk)
{
    SaveScene scene;
    int answers = 0;
    scene.flow.onReplaceAnswered = [&] { ++answers; };
    // The existing preset is of the layer kind, with another extension than the one to be saved.
    // The name alone has to raise the question.
    scene.presets.getChildFile("Sunset.prel").replaceWithText("layers");
    scene.flow.nameEntered("Sunset", &scene.effectDialog);
    EXPECT_EQ(answers, 0);
    scene.answer(false);
    EXPECT_TRUE(pumpUntil([&] { return answers == 1; })) << "told of the Cancel";
    // The scene's dialog is not a child of the main component until the flow puts it there, so
    // finding it by name means it was opened again.
    ASSERT_TRUE(pumpUntil([&] { return sx::findDescendantByName(scene.host.mainComponent, "PresetSaveDialog"); }))
        << "declining reopens the dialog";
    EXPECT_EQ(scene.presets.getChildFile("Sunset.prel").loadFileAsString(), "layers");

    scene.flow.nameEntered("Sunset", &scene.effectDialog);
    scene.answer(true);
    EXPECT_TRUE(pumpUntil([&] { return answers == 2; })) << "told of the OK";
    ASSERT_TRUE(pumpUntil([&] { return scene.saved.size() == 1 && !scene.flow.isSaving(); }));
    EXPECT_TRUE(scene.presets.getChildFile("Sunset.pre").existsAsFile());
    // After the OK the old layer preset is gone and the effect preset has taken the name, so one
    // name does not end up with two files.
    EXPECT_FALSE(scene.presets.getChildFile("Sunset.prel").exists());
}

TEST(PresetSaving, NamesThatAreNoPlainFileNameWriteNothing)
{
    SaveScene scene;
    for (const char* name : { "../up", "a/b", ".hidden", "semi;colon" })
        scene.flow.nameEntered(name, &scene.effectDialog);
    // Here the wait is meant to run out: a short limit gives a save the chance to start, and false
    // is the expected result.
    EXPECT_FALSE(pumpUntil([&] { return scene.flow.isSaving(); }, 200)) << "no save starts";
    // Directories are counted too, because "a/b" would show itself by a folder "a" and not by a
    // file.
    EXPECT_EQ(scene.presets.getNumberOfChildFiles(juce::File::findFilesAndDirectories), 0);
    // The name "../up" would lead out of the preset folder, where the count above does not look,
    // so that place is checked on its own.
    EXPECT_FALSE(juce::File(juce::String(scene.folder.path().string())).getChildFile("up.pre").exists());
}
