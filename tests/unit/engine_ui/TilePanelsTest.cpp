/*
 * Checks the tile select panels and the tile wizard panels as built components: where their
 * controls lie, which control names they pass on to an owner, and what shows for each background
 * style. Most tests walk a table whose rows hold a factory, so a fresh panel is made per row. A
 * RecordingOwner set as uiCallback collects what comes out when the tests call buttonClicked,
 * sliderValueChanged, colorChanged or imageListItemChosen on the panel. Layout is tested by
 * resizing the panel and reading the rectangles back. Each test makes its FakeHost before the
 * first component.
 */
#include "BackgroundSettings.h"
#include "ComponentSearch.h"
#include "FakeHost.h"
#include "GenericImageList.h"
#include "MessagePump.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxLabelSegmentController.h"
#include "SxSliderComposites.h"
#include "PhotoFragmentTilesWizard.h"
#include "TileEffectPanels.h"
#include "TileSelectPanels.h"
#include "TileWizardPanels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

using namespace testing_support;

namespace
{
    // Stands in for the owner of a panel. Names are kept in call order and with repeats, so a test
    // can compare the set of names and also the number of calls.
    struct RecordingOwner : SxUIComponentCallback
    {
        void controlChanged(juce::Component* control) override { names.push_back(control->getName().toStdString()); }
        void imageListItemChosen(GenericImageList* list, int) override
        {
            // Kept apart from names, so a list choice reported as a control change would not pass
            // unnoticed.
            lists.push_back(list->getName().toStdString());
        }
        std::vector<std::string> names;
        std::vector<std::string> lists;
    };

    // One panel and what it must show. The size is the one the constructor gives, read before any
    // setSize, and controls counts the direct children of the main tab, not the parts inside
    // composite controls.
    struct PanelCase
    {
        const char* name;
        // Called when the row is reached, so one panel of the table is alive at a time and each
        // starts in its constructed state.
        std::function<std::unique_ptr<EffectPanel>()> make;
        juce::Point<int> size;
        int controls;
        // "mainTab" when the panel is 300 x 500.
        juce::Rectangle<int> mainTab;
        // The exact set for buttons and sliders: a missing name fails the test, and so does an
        // extra one.
        std::set<std::string> forwarded;
        // Names passed on through colorChanged. It is empty for a panel without colour pickers.
        std::set<std::string> chips;
    };

    // Shared by the four select rows below. A name added here is expected of all four panels at
    // once; one that belongs to some of them goes into a helper like the two below.
    const std::set<std::string> perTileNames { "contrastSliderPro",  "colorSliderPro",   "curlSlider",
                                               "paperTextureSlider", "saturationSlider", "paperTextureScaleSlider",
                                               "paperFadeSlider",    "grainSlider",      "bringToFrontButton",
                                               "sendToBackButton",   "cloneImageButton" };

    // Takes the set by value, so perTileNames stays as it is: its 11 names become 13 in the copy
    // returned.
    std::set<std::string> withBorders(std::set<std::string> names)
    {
        names.insert({ "borderSizeSlider", "borderShapeSizeSlider" });
        return names;
    }

    // Adds the one slider that only the strips row expects, 12 names in all.
    std::set<std::string> withEdgeCurl(std::set<std::string> names)
    {
        names.insert("edgeCurlSlider");
        return names;
    }

    std::vector<PanelCase> panelCases()
    {
        return {
            { "PhotoJoinerSelectUI",
              [] { return std::make_unique<PhotoJoinerSelectUI>(); },
              { 235, 348 },
              16,
              { 0, 0, 235, 500 },
              perTileNames,
              { "paperFadeColorPicker" } },
            { "PhotoTileSelectUI",
              [] { return std::make_unique<PhotoTileSelectUI>(); },
              { 235, 412 },
              22,
              { 0, 0, 235, 500 },
              withBorders(perTileNames),
              { "paperFadeColorPicker", "borderColorPicker" } },
            { "PhotoFragmentSelectUI",
              [] { return std::make_unique<PhotoFragmentSelectUI>(); },
              { 235, 440 },
              22,
              { 0, 0, 235, 500 },
              withBorders(perTileNames),
              { "paperFadeColorPicker", "borderColorPicker" } },
            { "PhotoStripsSelectUI",
              [] { return std::make_unique<PhotoStripsSelectUI>(); },
              { 235, 440 },
              17,
              { 0, 0, 235, 500 },
              withEdgeCurl(perTileNames),
              { "paperFadeColorPicker" } },
            { "PhotoJoinerMainUI2",
              [] { return std::make_unique<PhotoJoinerMainUI2>(); },
              { 256, 144 },
              8,
              { 6, 4, 235, 500 },
              { "backgroundColorStrengthSlider", "imageBackgroundColorSlider" },
              { "tileBackgroundColorPicker", "tileBackgroundColorPicker2", "paperTintColorPicker" } },
            { "PhotoJoinerMultiSelectUI",
              [] { return std::make_unique<PhotoJoinerMultiSelectUI>(); },
              { 235, 180 },
              6,
              { 0, 0, 235, 500 },
              { "tileSizeSlider", "tileRotationSlider", "tileLocationSlider", "imageShiftSlider",
                "tileSizeSliderButton", "tileRotationSliderButton", "tileLocationSliderButton",
                "imageShiftSliderButton" },
              {} },
        };
    }
} // namespace

// The messages the panels posted are handled before the next test, so none is left when the runner ends.
class TilePanels : public testing::Test
{
protected:
    // Runs after the test body has returned, when its panels and its host are already destroyed,
    // so messages posted during their destruction are handled too.
    void TearDown() override { dispatchPendingMessages(); }
};

// Takes each row through constructed size, layout and forwarding, in that order, because the first
// setSize would overwrite the size that the constructor gave.
TEST_F(TilePanels, EachPanelKeepsEveryControlAtItsRectangleAndPassesOnOnlyItsNames)
{
    FakeHost host;
    for (const PanelCase& expected : panelCases())
    {
        SCOPED_TRACE(expected.name);
        std::unique_ptr<EffectPanel> panel = expected.make();
        EXPECT_EQ(panel->getWidth(), expected.size.x);
        EXPECT_EQ(panel->getHeight(), expected.size.y);
        EXPECT_EQ(panel->getMainTab().getNumChildComponents(), expected.controls);
        // The first size is larger than each constructed size in the table and the second is
        // smaller in both directions, so the layout is tried with room to spare and with too
        // little.
        for (const juce::Point<int> size : { juce::Point<int>(300, 500), juce::Point<int>(90, 90) })
        {
            panel->setSize(size.x, size.y);
            EXPECT_EQ(panel->getMainTab().getHeight(), size.y);
            for (juce::Component* child : panel->getMainTab().getChildren())
            {
                // The expected rectangle comes from the control's own bounds text, which saves a
                // table of rectangles here. A control without such text ends the test, as there
                // would be nothing to compare with.
                const juce::String bounds = sx::boundsExpression(*child);
                ASSERT_TRUE(bounds.isNotEmpty()) << child->getName();
                EXPECT_EQ(child->getBounds(), boundsTextRectangle(bounds)) << child->getName();
            }
            // At 90 x 90 only the height of the tab is checked, since the table has no rectangle
            // for that size.
            if (size.x == 300)
            {
                EXPECT_EQ(panel->getMainTab().getBounds(), expected.mainTab);
            }
        }

        RecordingOwner owner;
        panel->uiCallback = &owner;
        // The handlers are called directly for the controls found below the panel, also for those
        // the panel is expected to keep to itself; a name that slips through then shows up in the
        // owner. Colour pickers are left out because their changes go through colorChanged further
        // down.
        for (juce::Button* button : descendantsOf<juce::Button>(*panel))
            if (dynamic_cast<SxColorPicker*>(button) == nullptr)
                panel->buttonClicked(button);
        for (juce::Slider* slider : descendantsOf<juce::Slider>(*panel))
            panel->sliderValueChanged(slider);
        // A set hides repeats, so the raw number of calls is compared as well. For
        // PhotoJoinerSelectUI, 11 names passed on with one of them twice give the right set but 12
        // calls, and the second check fails.
        EXPECT_EQ(std::set<std::string>(owner.names.begin(), owner.names.end()), expected.forwarded);
        EXPECT_EQ(owner.names.size(), expected.forwarded.size()) << "each control is passed on once";

        // Without this the button and slider names would still be in the set compared with the
        // chips.
        owner.names.clear();
        for (SxColorPicker* chip : descendantsOf<SxColorPicker>(*panel))
            panel->colorChanged(chip, packColor(255, 1, 2, 3));
        EXPECT_EQ(std::set<std::string>(owner.names.begin(), owner.names.end()), expected.chips);
    }
}

// The same control name has its own place and caption in each panel: grainSlider lies at y 316,
// 311, 310 or 341 and reads "Film Grain" in one panel, "Grain" in the others. Giving the panels
// one common rectangle or caption for it breaks this test.
TEST_F(TilePanels, PerTileMembersDifferInTheirRectanglesAndCaptions)
{
    FakeHost host;
    struct Probe
    {
        std::function<std::unique_ptr<EffectPanel>()> make;
        const char* name;
        juce::Rectangle<int> bounds;
        const char* text;
    };
    const Probe probes[] = {
        { [] { return std::make_unique<PhotoJoinerSelectUI>(); }, "grainSlider", { 0, 316, 235, 24 }, "Film Grain" },
        { [] { return std::make_unique<PhotoTileSelectUI>(); }, "grainSlider", { 0, 311, 235, 24 }, "Grain" },
        { [] { return std::make_unique<PhotoFragmentSelectUI>(); }, "grainSlider", { 0, 310, 235, 24 }, "Grain" },
        { [] { return std::make_unique<PhotoTileSelectUI>(); }, "borderLabel", { 1, 345, 78, 24 }, "Border Size" },
        { [] { return std::make_unique<PhotoFragmentSelectUI>(); }, "borderLabel", { 1, 344, 78, 24 }, "Border" },
        { [] { return std::make_unique<PhotoJoinerSelectUI>(); }, "label", { 0, 13, 235, 24 }, "Photo Settings" },
        { [] { return std::make_unique<PhotoStripsSelectUI>(); }, "curlSlider", { 0, 216, 235, 24 }, "End Curl" },
        { [] { return std::make_unique<PhotoStripsSelectUI>(); }, "edgeCurlSlider", { 0, 247, 235, 24 }, "Edge Curl" },
        { [] { return std::make_unique<PhotoStripsSelectUI>(); }, "grainSlider", { 0, 341, 235, 24 }, "Grain" },
        { [] { return std::make_unique<PhotoStripsSelectUI>(); },
          "paperTextureSlider",
          { 0, 279, 235, 24 },
          "Texture" },
    };
    for (const Probe& probe : probes)
    {
        std::unique_ptr<EffectPanel> panel = probe.make();
        juce::Component* control = sx::findDescendantByName(*panel, probe.name);
        ASSERT_NE(control, nullptr) << probe.name;
        EXPECT_EQ(control->getBounds(), probe.bounds) << probe.name;
        // A composite control carries its caption in a label inside it, while borderLabel and
        // label are labels themselves, so the control is added to its own candidates in that case.
        std::vector<juce::Label*> labels = descendantsOf<juce::Label>(*control);
        if (auto* label = dynamic_cast<juce::Label*>(control))
            labels.push_back(label);
        // One label with the text is enough; a composite may hold further labels with other texts.
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [&](juce::Label* label) { return label->getText() == probe.text; }))
            << probe.name << " reads " << probe.text;
    }
    PhotoJoinerSelectUI collage;
    // Agrees with the table above, where this panel's row has no border names.
    EXPECT_EQ(sx::findDescendantByName(collage, "borderImageList"), nullptr);
    PhotoTileSelectUI mosaic;
    auto* saturation = dynamic_cast<SxSlider*>(sx::findDescendantByName(mosaic, "saturationSlider"));
    ASSERT_NE(saturation, nullptr);
    // The range has to reach below zero; a minimum of 0 would cut off the negative half.
    EXPECT_EQ(saturation->innerSlider->getMinimum(), -1.0);

    RecordingOwner owner;
    mosaic.uiCallback = &owner;
    auto* borders = dynamic_cast<GenericImageList*>(sx::findDescendantByName(mosaic, "borderImageList"));
    ASSERT_NE(borders, nullptr);
    // The owner records the list's name and drops the index, so this tests the passing on and not
    // the choice.
    mosaic.imageListItemChosen(borders, 2);
    EXPECT_EQ(owner.lists, std::vector<std::string> { "borderImageList" });
}

// What is visible follows from two inputs, the style of the bound settings and styleControlsShown,
// and takes effect in update(). The test reads the panel's members directly instead of searching
// by name.
TEST_F(TilePanels, TheTileBackgroundPanelFollowsTheStyleRuleAndCanKeepItsStyleControlsHidden)
{
    FakeHost host;
    struct Case
    {
        int style;
        bool styleControls;
        std::vector<bool> shown; // strength, colour chip, paper list, tint slider, tint chip, segments
        const char* label;
    };
    // Styles 0, 1 and 2 are image, colour and paper, and 7 stands for a value outside them, which
    // behaves like 0. The last row differs from the third only in the flag: the paper list stays,
    // while the tint slider, the tint chip and the segments go.
    const Case cases[] = {
        { 0, true, { false, false, false, false, false, true }, "Background Style : Image" },
        { 1, true, { true, true, false, false, false, true }, "Background Style : Color" },
        { 2, true, { false, false, true, true, true, true }, "Background Style : Paper" },
        { 7, true, { false, false, false, false, false, true }, "Background Style : Image" },
        { 2, false, { false, false, true, false, false, false }, "Background Style : Paper" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        PhotoJoinerMainUI2 panel;
        BackgroundSettings settings;
        settings.styleMode = c.style;
        panel.bindTo(settings);
        panel.styleControlsShown = c.styleControls;
        // The second round repeats update() with nothing changed, so an update that toggles
        // visibility instead of setting it would fail there.
        for (int round = 0; round < 2; ++round)
        {
            panel.update();
            const std::vector<bool> shown { panel.strengthSlider.isVisible(),
                                            panel.colorPicker.isVisible(),
                                            panel.paperList.isVisible(),
                                            panel.paperTintSlider.isVisible(),
                                            panel.paperTintColorPicker.isVisible(),
                                            panel.styleSegments.isVisible() };
            EXPECT_EQ(shown, c.shown);
            // The caption is expected even in the row where the segments themselves are hidden.
            EXPECT_EQ(panel.styleSegments.getLabel().getText(), c.label);
        }
        // Holds for each row, also with the style controls hidden, so update() has to leave this
        // chip alone.
        EXPECT_TRUE(panel.tileBackgroundColorPicker.isVisible()) << "the owner decides on the tile background";
    }
}

// Checks the split between a fixed header and a scrolling column, then what is passed on, the
// lookups by name and the destruction of the controls.
TEST_F(TilePanels, WizardPanelsHoldTheirControlsInHeaderAndScrollingColumn)
{
    FakeHost host;
    struct Case
    {
        std::function<std::unique_ptr<TileWizardPanel>()> make;
        int controls;
        // Where the header ends and the scroller begins. The scroller takes the rest of the
        // height: with 72, a panel 400 high leaves it 328 and a panel 90 high leaves it 18.
        int scrollerTop;
        juce::Point<int> content;
        // Compared with the number of calls, not with a set of names, so a slider passed on twice
        // counts twice.
        size_t forwardedSliders;
        int height;
        bool shapes;
    };
    const Case cases[] = {
        { [] { return std::make_unique<PhotoJoinerGenerateTilesWizardPopoverUI>(); }, 26, 72, { 243, 510 }, 15, 600,
          true },
        { [] { return std::make_unique<GenerateTilesWizardPopoverUI>(); }, 32, 73, { 243, 574 }, 17, 600, true },
        { [] { return std::make_unique<PhotoStripsTilesWizardPopoverUI>(); }, 27, 73, { 243, 558 }, 16, 520, true },
        { [] { return std::make_unique<PhotoFragmentTilesWizardPopoverUI>(); }, 22, 73, { 243, 430 }, 13, 520,
          false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.controls);
        std::unique_ptr<TileWizardPanel> panel = c.make();
        EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, 0, 253, c.height));
        // The scroller is a child of the main tab too, hence one more than the controls: 26
        // controls give 27.
        EXPECT_EQ(panel->getMainTab().getNumChildComponents() + panel->getScrollerInside().getNumChildComponents(),
                  c.controls + 1)
            << "the header, the column and the scroller";
        // Only the height follows the panel. The tab keeps its width of 253 even in a panel 90
        // wide, and the content keeps its full size, so what does not fit is reached by scrolling.
        for (const juce::Point<int> size : { juce::Point<int>(253, 400), juce::Point<int>(90, 90) })
        {
            panel->setSize(size.x, size.y);
            EXPECT_EQ(panel->getMainTab().getBounds(), juce::Rectangle<int>(0, 0, 253, size.y));
            EXPECT_EQ(panel->getScroller().getBounds(),
                      juce::Rectangle<int>(0, c.scrollerTop, 253, size.y - c.scrollerTop));
            EXPECT_EQ(panel->getScrollerInside().getWidth(), c.content.x);
            EXPECT_EQ(panel->getScrollerInside().getHeight(), c.content.y);
        }
        // These must be direct children of the main tab; inside the column they would scroll away
        // with the content.
        for (const char* header : { "resetImageButton", "gridImageButton", "label2", "sxImageComponent" })
        {
            juce::Component* control = sx::findDescendantByName(*panel, header);
            ASSERT_NE(control, nullptr) << header;
            EXPECT_EQ(control->getParentComponent(), &panel->getMainTab()) << header;
        }

        RecordingOwner owner;
        panel->uiCallback = &owner;
        for (juce::Slider* slider : descendantsOf<juce::Slider>(*panel))
            panel->sliderValueChanged(slider);
        EXPECT_EQ(owner.names.size(), c.forwardedSliders);
        owner.names.clear();
        for (juce::Button* button : descendantsOf<juce::Button>(*panel))
            if (dynamic_cast<SxColorPicker*>(button) == nullptr)
                panel->buttonClicked(button);
        // Other buttons below the panel are clicked as well and must leave no name here.
        EXPECT_EQ(std::set<std::string>(owner.names.begin(), owner.names.end()),
                  (std::set<std::string> { "resetImageButton", "gridImageButton" }));
        EXPECT_EQ(panel->findList("shapeImageList") != nullptr, c.shapes);
        EXPECT_NE(panel->findList("aspectImageList"), nullptr);
        EXPECT_EQ(panel->findList("noSuchList"), nullptr);

        // The scrolling content is a kit component; the controls in it go once, with the panel.
        EXPECT_NE(dynamic_cast<SxComponent*>(&panel->getScrollerInside()), nullptr);
        // A SafePointer turns null when its component is deleted, which makes the deletion visible
        // afterwards. The pointers have to be gathered before the reset, while the column still
        // exists.
        std::vector<juce::Component::SafePointer<juce::Component>> column;
        for (juce::Component* control : panel->getScrollerInside().getChildren())
            column.emplace_back(control);
        panel.reset();
        EXPECT_TRUE(std::all_of(column.begin(), column.end(), [](const auto& control) { return control == nullptr; }));
    }
    GenerateTilesWizardPopoverUI mosaic;
    EXPECT_EQ(mosaic.findControl("photoShiftSlider"), nullptr);
    ASSERT_NE(mosaic.findControl("pullToCenterSlider"), nullptr);
    EXPECT_EQ(mosaic.findControl("pullToCenterSlider")->getBounds(), juce::Rectangle<int>(0, 425, 235, 24));

    PhotoStripsTilesWizardPopoverUI strips;
    EXPECT_EQ(strips.findControl("photoShiftSlider"), nullptr);
    // The strip column has its own positions: its pullToCenterSlider lies at y 455, which is 30
    // below the 425 of the panel checked above.
    const std::pair<const char*, juce::Rectangle<int>> moved[] = {
        { "pullToCenterSlider", { 0, 455, 235, 24 } },
        { "edgeCurlSlider", { 0, 338, 235, 24 } },
        { "shapeImageList", { 199, 512, 35, 35 } },
    };
    for (const auto& [name, bounds] : moved)
    {
        ASSERT_NE(strips.findControl(name), nullptr) << name;
        EXPECT_EQ(strips.findControl(name)->getBounds(), bounds) << name;
    }
    ASSERT_NE(strips.findList("aspectImageList"), nullptr);
    EXPECT_EQ(strips.findList("aspectImageList")->title, "Photo Style");
}

// This panel names its seed control seedSlider where others use seedSliderPro. The names that must
// be gone are searched for in the whole component tree, not only through the panel's own lookup.
TEST_F(TilePanels, TheFragmentWizardPanelHasTheSeedOnTopAndOffersTheCrackPatterns)
{
    FakeHost host;
    PhotoFragmentTilesWizardPopoverUI panel;
    for (const char* gone : { "seedSliderPro", "photoSizeSlider", "extraTilesSlider", "photoShiftSlider",
                              "conformToShapeLabel" })
        EXPECT_EQ(sx::findDescendantByName(panel, gone), nullptr) << gone;
    ASSERT_NE(panel.findControl("seedSlider"), nullptr);
    EXPECT_EQ(panel.findControl("seedSlider")->getBounds(), juce::Rectangle<int>(75, 10, 118, 40));
    EXPECT_EQ(panel.findControl("pullToCenterSlider")->getBounds(), juce::Rectangle<int>(0, 375, 235, 24));
    // A cast to a reference throws if label6 is not a label, so a change of its type cannot pass
    // silently.
    EXPECT_EQ(dynamic_cast<juce::Label&>(*panel.findControl("label6")).getText(), "Variation");
    const GenericImageList& styles = *panel.findList("aspectImageList");
    EXPECT_EQ(styles.title, "Photo Style");
    // The forwarded names have to follow the renamed control, or moving the seed would not reach
    // the wizard, which binds this name to the seed field.
    EXPECT_TRUE(panel.getForwardedNames().contains("seedSlider"));
    EXPECT_FALSE(panel.getForwardedNames().contains("seedSliderPro"));
}
