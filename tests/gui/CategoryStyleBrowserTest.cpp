/*
 * Exercises the preset browser that shows each folder of effect presets as a segment and lists the
 * presets of the chosen one. A scene writes real preset files under a temporary configuration
 * folder, builds the browser over them and records what it reports to its callback. Presets have
 * to be written before build(), where the tests expect the segments to be made, and a window is
 * opened afterwards for the tests that click. The last test checks that a main component which
 * uses categories gets this kind of browser.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "LayerManager.h"
#include "MainScreen.h"
#include "PresetLibrary.h"
#include "PresetManagerCategory.h"
#include "PresetSaveFlow.h"
#include "PresetWriter.h"
#include "SxComponentTree.h"
#include "SxScroller.h"
#include "TestFiles.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr int browserHeight = 140;

    // Stands in for the browser's owner: it supplies the category names and keeps what the browser
    // reports, so a test can check both the arguments and the number of calls.
    struct Recorder : public PresetManagerCallback
    {
        juce::StringArray getCategoryNames() override { return categories; }
        void categoryChosen(int index, int effectIndex, bool notify) override
        {
            chosen.push_back({ index, effectIndex, notify });
        }
        void previewsChanged() override { ++previewRequests; }

        juce::StringArray categories;
        std::vector<std::tuple<int, int, bool>> chosen;
        int previewRequests = 0;
    };

    // The category browser at the bottom of the fake main component, over
    // the effect-preset folder of a temporary application-data folder.
    struct CategoryScene
    {
        explicit CategoryScene(juce::StringArray categories = {})
        {
            // Filled in before build(), because the number of categories decides whether the
            // browser has a button for changing them.
            recorder.categories = std::move(categories);
            host.mainComponent.setSize(FakeHost::mainWidth, FakeHost::mainHeight);
        }

        void build()
        {
            host.mainComponent.addAndMakeVisible(browser);
            browser.setBounds(0, FakeHost::mainHeight - browserHeight, FakeHost::mainWidth, browserHeight);
            // Set before buildUI(), so that the browser can already ask for the category names
            // while it builds its controls.
            browser.callback = &recorder;
            browser.buildUI();
        }

        void writePreset(const juce::String& folderName, const juce::String& name)
        {
            auto picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(40, 40));
            // A fatal assertion in a helper leaves only the helper: a failed save is reported, but
            // the calling test runs on.
            ASSERT_TRUE(PresetWriter::save(effects.getChildFile(folderName), name, PresetFiles::Kind::effect,
                                           SxPropertySet(), *picture));
        }

        juce::StringArray segmentLabels()
        {
            // Without a segment row the list stays empty. A segment whose first child is not a
            // label is skipped, so the labels match the segment indices only while each segment
            // has one.
            juce::StringArray labels;
            PresetSegmentController* row = browser.getSegmentRow();
            for (int i = 0; row != nullptr && i < row->getNumSegments(); ++i)
                if (auto* label = dynamic_cast<juce::Label*>(row->getSegment(i)->getChildComponent(0)))
                    labels.add(label->getText());
            return labels;
        }

        juce::StringArray listedNames()
        {
            juce::StringArray names;
            for (const juce::File& preset : browser.getImageList()->getPresetFiles())
                names.add(preset.getParentDirectory().getFileName() + "/" + PresetLibrary::nameOf(preset));
            return names;
        }

        void clickSegment(int index)
        {
            juce::Component& segment = *browser.getSegmentRow()->getSegment(index);
            snapshotOf(host.mainComponent); // an image button takes clicks once it has painted
            // The centre is converted from the segment's coordinates to the main component's,
            // which takes the row's scroll position into account. The segment has to be in sight
            // for the click to land on it.
            mouse.click(host.mainComponent,
                        host.mainComponent.getLocalPoint(&segment, segment.getLocalBounds().getCentre()));
        }

        // The order of these members matters. The folder and the environment variable come first,
        // because the effects path is looked up under them. The browser comes after the host and
        // the recorder, so it is destroyed while its parent and its callback still exist.
        TemporaryFolder folder;
        ScopedEnvironment config { "XDG_CONFIG_HOME", folder.path().c_str() };
        FakeHost host;
        juce::File effects = PresetLibrary::effectFolder("Zarnello Pro");
        Recorder recorder;
        PresetManagerCategory browser;
        MouseDriver mouse;
    };

    // Differs from its base in this one answer, which is enough to make the main screen choose the
    // category browser.
    class CategoriesComponent : public ZarnelloAppComponent
    {
    public:
        bool usesCategories() const override { return true; }
    };
} // namespace

TEST(CategoryStyleBrowser, FoldersAreTheSegmentsAndAClickSwitchesTheListAtOnce)
{
    CategoryScene scene;
    scene.writePreset("B", "b1");
    // Written after "B" but expected before it, so the segments cannot simply follow the order of
    // creation. The dot checks that a folder name is not cut off as if it had an extension.
    scene.writePreset("A.x", "a1");
    scene.writePreset("A.x", "a2");
    // A plain file beside the folders, with the extension of a preset, must not become a segment.
    ASSERT_TRUE(scene.effects.getChildFile("loose.pre").replaceWithText("not a folder"));
    scene.build();
    TestWindow window(scene.host.mainComponent);

    EXPECT_EQ(scene.segmentLabels(), juce::StringArray("A.x", "B"));
    EXPECT_EQ(scene.listedNames(), juce::StringArray("A.x/a1", "A.x/a2"));
    // Nothing has been clicked yet: the first segment is chosen from the start.
    EXPECT_EQ(scene.browser.getPresetFolder(), scene.effects.getChildFile("A.x"));
    EXPECT_EQ(sx::findDescendantByName(scene.browser, "presetsTitle"), nullptr) << "no \"PRESETS\" title";
    EXPECT_EQ(sx::findDescendantByName(scene.browser, "randomizeEffectButton"), nullptr);
    EXPECT_EQ(scene.browser.getChangeAppButton(), nullptr) << "one category: no category row";
    auto* holder = sx::findDescendantByName(scene.browser, "scrollerParent");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->isVisible());

    scene.browser.setEnabled(false);
    // Called directly rather than with the mouse, since JUCE keeps clicks from disabled
    // components: this tests the browser's own check.
    scene.browser.segmentClicked(1, scene.browser.getSegmentRow(), scene.browser.getSegmentRow()->getSegment(1));
    EXPECT_EQ(scene.listedNames(), juce::StringArray("A.x/a1", "A.x/a2")) << "ignored while disabled";
    EXPECT_EQ(scene.recorder.previewRequests, 0);

    scene.browser.setEnabled(true);
    // Brings the row back to its start, so that the position of the segment to be clicked is
    // known.
    scene.browser.getSegmentScroller()->setViewPosition(0, 0);
    scene.clickSegment(1);
    EXPECT_EQ(scene.listedNames(), juce::StringArray("B/b1")) << "switched before any scroll step";
    // One switch, one request: the earlier call while disabled added none.
    EXPECT_EQ(scene.recorder.previewRequests, 1);
    EXPECT_EQ(scene.browser.getPresetFolder(), scene.effects.getChildFile("B"));

    // The name is that of an existing folder on purpose: if effects and folders were mixed up, the
    // list would jump back to "A.x".
    scene.browser.chooseEffectByName("A.x");
    EXPECT_EQ(scene.listedNames(), juce::StringArray("B/b1")) << "the effect selection leaves the folder alone";
}

TEST(CategoryStyleBrowser, AClickOnASegmentThatMustScrollSwitchesTheListBeforeTheScroll)
{
    CategoryScene scene;
    for (int i = 0; i < 12; ++i)
        scene.writePreset("F" + juce::String(i).paddedLeft('0', 2), "p" + juce::String(i));
    scene.build();
    TestWindow window(scene.host.mainComponent);
    scene.browser.setEnabled(true);
    SxScroller& scroller = *scene.browser.getSegmentScroller();
    // The test means something only if the row is wider than its scroller, as otherwise there
    // would be nothing to scroll.
    ASSERT_GT(scroller.getViewedComponent()->getWidth(), scroller.getWidth());

    scene.clickSegment(7);
    EXPECT_EQ(scene.listedNames(), juce::StringArray("F07/p7"));
    EXPECT_EQ(scene.recorder.previewRequests, 1);
    // Read before messages are pumped again: the list has already changed while the row is still
    // at its start.
    EXPECT_EQ(scroller.getViewPositionX(), 0) << "the row has not moved yet";
    EXPECT_TRUE(pumpUntil([&] { return scroller.getViewPositionX() > 0; })) << "the row scrolls the segment in";
}

TEST(CategoryStyleBrowser, WithoutFoldersUserPresetsWorksAndASaveGoesThere)
{
    CategoryScene scene;
    scene.build();
    EXPECT_EQ(scene.segmentLabels(), juce::StringArray("User Presets"));
    EXPECT_TRUE(scene.browser.getImageList()->getPresetFiles().isEmpty());

    // Neither the effect choices nor a click on the sole segment may move the browser away from
    // the user folder.
    scene.browser.chooseEffect(0);
    scene.browser.chooseEffect(3);
    scene.browser.segmentClicked(0, scene.browser.getSegmentRow(), scene.browser.getSegmentRow()->getSegment(0));
    const juce::File userPresets = scene.effects.getChildFile("User Presets");
    EXPECT_EQ(scene.browser.getPresetFolder(), userPresets);
    EXPECT_EQ(scene.browser.getImageList()->getFolderName(), "User Presets");

    LayerManager layers;
    // The flow gets a function rather than a fixed path, so it can ask the browser for its current
    // folder. The browser and the flow are thus tested together.
    PresetSaveFlow flow(layers, scene.host.mainComponent, [&] { return scene.browser.getPresetFolder(); },
                        [](const juce::File&) {});
    ASSERT_TRUE(flow.save("N", false));
    // A true result from save() does not mean the file is there yet, so the test waits for the
    // flow to finish before it looks.
    ASSERT_TRUE(pumpUntil([&] { return !flow.isSaving(); }));
    EXPECT_TRUE(userPresets.getChildFile("N.pre").existsAsFile());
}

TEST(CategoryStyleBrowser, TwoCategoriesAddTheChangeAppButton)
{
    CategoryScene scene(juce::StringArray("Puzzles", "Mosaics"));
    scene.build();
    auto* button = scene.browser.getChangeAppButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "changeAppButton");
    EXPECT_EQ(button->getBounds(), juce::Rectangle<int>(50, 3, 120, 22));
    EXPECT_EQ(button->getTooltip(), "Choose which application you would like to use.");
    // The button follows the browser, which starts out disabled.
    EXPECT_FALSE(button->isEnabled());
    scene.browser.setEnabled(true);
    EXPECT_TRUE(button->isEnabled());

    // Fill and outline on the left, away from the centred text; the outline
    // lies on the edge, half of it over the fill.
    const juce::Image shot = snapshotOf(*button);
    EXPECT_TRUE(pixelNear(shot, 6, 11, juce::Colour(49, 49, 49)));
    // Half of the outline's (79, 195, 212) over the fill's 49 gives about (64, 122, 130) in the
    // first column.
    EXPECT_TRUE(pixelNear(shot, 0, 11, juce::Colour((49 + 79) / 2, (49 + 195) / 2, (49 + 212) / 2), 6));
    button->setState(juce::Button::buttonDown);
    // Pressed, the fill is lighter by 10 in each channel. The state is then set back to normal.
    EXPECT_TRUE(pixelNear(snapshotOf(*button), 6, 11, juce::Colour(59, 59, 59)));
    button->setState(juce::Button::buttonNormal);

    // 0 is what a JUCE menu returns when it is dismissed, so nothing may be recorded for it. Items
    // count from 1, so item 2 is category index 1, "Mosaics", reported with effect 0 and notify
    // true.
    scene.browser.menuItemChosen(0);
    scene.browser.menuItemChosen(2);
    ASSERT_EQ(scene.recorder.chosen.size(), 1u);
    EXPECT_EQ(scene.recorder.chosen.front(), std::make_tuple(1, 0, true));
}

TEST(CategoryStyleBrowser, AMainComponentWithCategoriesHoldsThisBrowser)
{
    TemporaryFolder config;
    // Set before the window is made, so that whatever it looks up under the configuration folder
    // comes from the temporary one.
    ScopedEnvironment configHome("XDG_CONFIG_HOME", config.path().c_str());
    VoskMainWindow window(std::make_unique<CategoriesComponent>());
    GenericAppComponent& component = window.getMainComponent();
    ASSERT_NE(component.getScreen(), nullptr);
    // The cast gives null for another kind of browser as well as for none, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<PresetManagerCategory*>(component.getScreen()->styleBrowser.get()), nullptr);
}
