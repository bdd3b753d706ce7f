/*
 * Checks how the preferences panel reads stored settings, draws itself, and writes changes back to
 * disk. A PreferencesScene can fill the host's settings before it builds the panel, since the
 * panel's first state comes from them. Clicks then go through the mouse driver, and onDisk() reads
 * the settings file afresh to show that a change was saved and not merely held in memory. The
 * FakeHost counts the calls that the panel makes to the rest of the program.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxCheckbox.h"
#include "SxColorPickerRows.h"
#include "SxPreferenceComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace testing_support;

namespace
{
    // The Preferences panel at the top left of the main component, on a window.
    struct PreferencesScene
    {
        explicit PreferencesScene(std::function<void(juce::PropertiesFile&)> storeFirst = {})
        {
            // Must run before the panel is made, or the stored values would come too late for its
            // initial state. An empty function leaves the settings as the host made them.
            if (storeFirst)
                storeFirst(host.getSettings());
            panel = std::make_unique<SxPreferenceComponent>();
            panel->setName("preferenceDialog");
            panel->setBounds(0, 0, 450, 235);
            host.mainComponent.addAndMakeVisible(*panel);
        }

        juce::String onDisk(const juce::String& key) const
        {
            // A second PropertiesFile on the same file sees what was saved, not what the host's
            // object holds. The fallback "<missing>" tells an absent key from a stored empty
            // string, which is how a false "useImageLocation" is written.
            juce::PropertiesFile::Options options;
            options.storageFormat = juce::PropertiesFile::storeAsXML;
            return juce::PropertiesFile(settingsFile, options).getValue(key, "<missing>");
        }

        void clickBox(SxCheckbox& box) { mouse.click(box, { 7, 7 }); }

        FakeHost host;
        // Initialised from the host, so it has to be declared after it.
        juce::File settingsFile = host.getSettings().getFile();
        // Goes after the window but before the host, whose main component is the panel's parent.
        std::unique_ptr<SxPreferenceComponent> panel;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitPreferences, EmptySettingsShowTheDefaults)
{
    PreferencesScene scene;
    auto& panel = *scene.panel;
    EXPECT_TRUE(panel.getImageLocationCheckbox().isChecked());
    EXPECT_FALSE(panel.getSaveLocationCheckbox().isChecked());
    EXPECT_TRUE(panel.getTooltipsCheckbox().isChecked());
    EXPECT_EQ(panel.getColorChip().getBounds(), juce::Rectangle<int>(150, 52, 140, 35));
    // packColor takes alpha first, then red, green and blue, so this is white with alpha 0.
    EXPECT_EQ(panel.getColorChip().getChip().getColor(), packColor(0, 255, 255, 255));

    const auto image = snapshotOf(panel);
    // The panel is darker at its edge, at x 1, than inside it, at x 10.
    EXPECT_TRUE(pixelNear(image, 1, 100, juce::Colour(45, 45, 45)));
    EXPECT_TRUE(pixelNear(image, 10, 100, juce::Colour(65, 65, 65)));
    // The colour swatch begins 116 px into the chip row, at x 150 + 116 = 266, and at the row's
    // top, y 52. Two samples 2 px apart fall on different squares of the pattern.
    EXPECT_TRUE(pixelNear(image, 266 + 2, 52 + 2, juce::Colours::white)) << "white of alpha 0: the checkerboard";
    EXPECT_TRUE(pixelNear(image, 266 + 4, 52 + 2, juce::Colours::black));
}

TEST(KitPreferences, EveryCaptionIsWholeAndNoneOverlapsAnother)
{
    PreferencesScene scene;
    auto& panel = *scene.panel;
    struct Caption
    {
        const char* what;
        juce::Label& label;
    };
    const Caption captions[] = {
        { "Use Image Location", panel.getImageLocationCheckbox().getLabel() },
        { "Last Saved Location", panel.getSaveLocationCheckbox().getLabel() },
        { "Show Tooltips", panel.getTooltipsCheckbox().getLabel() },
        { "Background Color", panel.getColorChip().getLabel() },
    };
    // Where each caption's text is drawn in the panel, cut to what its parents show.
    std::vector<juce::Rectangle<float>> drawn;
    for (const Caption& caption : captions)
    {
        juce::Label& label = caption.label;
        // The text is drawn inside the label's border, so the border is taken off before the text
        // is placed.
        const juce::Rectangle<int> inLabel = label.getBorderSize().subtractedFrom(label.getLocalBounds());
        const float width = label.getFont().getStringWidthFloat(label.getText());
        juce::Rectangle<float> text = inLabel.toFloat().withWidth(width);
        // Right-aligned text ends at the right edge and so starts one text width before it. Other
        // alignments are measured from the left edge.
        if (label.getJustificationType().testFlags(juce::Justification::right))
            text.setX(static_cast<float>(inLabel.getRight()) - width);
        const juce::Rectangle<float> wanted = panel.getLocalArea(&label, text);
        juce::Rectangle<float> shown = wanted;
        // Walks from the label's parent up to the panel, which is left out, and cuts the text to
        // each component on the way. A text that comes through unchanged is shown whole.
        for (juce::Component* parent = label.getParentComponent(); parent != nullptr && parent != &panel;
             parent = parent->getParentComponent())
            shown = shown.getIntersection(panel.getLocalArea(parent, parent->getLocalBounds().toFloat()));
        EXPECT_EQ(shown, wanted) << caption.what << " is cut";
        // Each caption is compared with those before it, so the four of them give 0 + 1 + 2 + 3 =
        // 6 pairs. The index fits both lists because they are filled in the same order.
        for (size_t i = 0; i < drawn.size(); ++i)
            EXPECT_FALSE(drawn[i].intersects(shown)) << caption.what << " overlaps " << captions[i].what;
        drawn.push_back(shown);
    }
}

TEST(KitPreferences, StoredColourBytesAreClampedAndTheLocationChoiceIsRead)
{
    PreferencesScene scene(
        [](juce::PropertiesFile& settings)
        {
            // Red and green lie outside 0 to 255 and must come out as 255 and 0; blue 17 and alpha
            // 255 are in range and stay as they are.
            settings.setValue("backgroundColor.red", "300");
            settings.setValue("backgroundColor.green", "-4");
            settings.setValue("backgroundColor.blue", 17);
            settings.setValue("backgroundColor.alpha", 255);
            // The key is present but empty, which counts as false. The default, true, applies when
            // the key is absent.
            settings.setValue("useImageLocation", juce::String());
            settings.setValue("showToolTips", false);
        });
    auto& panel = *scene.panel;
    EXPECT_EQ(panel.getColorChip().getChip().getColor(), packColor(255, 255, 0, 17));
    EXPECT_FALSE(panel.getImageLocationCheckbox().isChecked());
    EXPECT_TRUE(panel.getSaveLocationCheckbox().isChecked());
    EXPECT_FALSE(panel.getTooltipsCheckbox().isChecked());
    EXPECT_TRUE(pixelNear(snapshotOf(panel), 266 + 10, 52 + 10, juce::Colour(255, 0, 17)));
}

TEST(KitPreferences, EachClickIsOnDiskWhenItsHandlerReturns)
{
    PreferencesScene scene;
    auto& panel = *scene.panel;

    scene.clickBox(panel.getTooltipsCheckbox());
    EXPECT_FALSE(panel.getTooltipsCheckbox().isChecked());
    // Read with no save or pump in between, so the click handler itself must have written the
    // file.
    EXPECT_EQ(scene.onDisk("showToolTips"), "0");
    EXPECT_EQ(scene.host.closePopupCalls, 1);
    // Switching tooltips off closes an open popup but does not update the tooltip window;
    // switching them on again does so once.
    EXPECT_EQ(scene.host.tooltipWindowUpdates, 0);

    scene.clickBox(panel.getTooltipsCheckbox());
    EXPECT_EQ(scene.onDisk("showToolTips"), "1");
    EXPECT_EQ(scene.host.tooltipWindowUpdates, 1);

    scene.clickBox(panel.getSaveLocationCheckbox());
    EXPECT_EQ(scene.onDisk("useImageLocation"), "");
    // The fallback is true, so a false result proves that the empty value was found and read as
    // false.
    EXPECT_FALSE(scene.host.getSettings().getBoolValue("useImageLocation", true));
    EXPECT_FALSE(scene.host.useImageLocation);

    struct Step
    {
        SxCheckbox& clicked;
        bool imageLocation;
        const char* stored;
    };
    // The first step clicks the location box that is already checked, the last does the same with
    // the other one. Both must stay checked, since the two behave as a pair in which one is always
    // chosen.
    const Step steps[] = { { panel.getSaveLocationCheckbox(), false, "" },
                           { panel.getImageLocationCheckbox(), true, "1" },
                           { panel.getImageLocationCheckbox(), true, "1" } };
    for (const auto& step : steps)
    {
        scene.clickBox(step.clicked);
        EXPECT_EQ(panel.getImageLocationCheckbox().isChecked(), step.imageLocation) << step.clicked.getName();
        EXPECT_EQ(panel.getSaveLocationCheckbox().isChecked(), !step.imageLocation)
            << "exactly one location box is checked";
        EXPECT_EQ(scene.onDisk("useImageLocation"), step.stored);
        EXPECT_EQ(scene.host.useImageLocation, step.imageLocation);
    }
}

// The panel builds no "useDirectXCheckbox", but a box of that name that
// reports to it has its state kept; a box of any other name writes nothing.
TEST(KitPreferences, ABoxNamedUseDirectXIsKeptAndAnUnknownBoxWritesNothing)
{
    PreferencesScene scene;
    // The last argument is the panel, which makes it the receiver of the box's clicks although the
    // box is not its child.
    SxCheckbox directX("useDirectXCheckbox", "Use DirectX", scene.panel.get());
    SxCheckbox other("otherCheckbox", "Other", scene.panel.get());
    // Below the panel, side by side.
    scene.host.mainComponent.addAndMakeVisible(directX);
    scene.host.mainComponent.addAndMakeVisible(other);
    // The panel ends at y 235, so at 250 neither box is covered by it.
    directX.setTopLeftPosition(0, 250);
    other.setTopLeftPosition(200, 250);
    snapshotOf(scene.host.mainComponent); // an image button takes clicks once it has painted
    scene.clickBox(directX);
    EXPECT_EQ(scene.onDisk("useDirectXCheckbox"), "1");
    scene.clickBox(directX);
    EXPECT_EQ(scene.onDisk("useDirectXCheckbox"), "0");

    scene.clickBox(other);
    EXPECT_TRUE(other.isChecked()) << "the click reached the box";
    EXPECT_EQ(scene.onDisk("otherCheckbox"), "<missing>");
    // The stray click must not have disturbed the value stored before it.
    EXPECT_EQ(scene.onDisk("useDirectXCheckbox"), "0");
}

TEST(KitPreferences, AChipChangeIsStoredInItsOrderAndDoneGoesToTheShell)
{
    PreferencesScene scene;
    auto& panel = *scene.panel;
    auto& chip = panel.getColorChip().getChip();

    // Calls the chip row directly, as a change of its chip would. Alpha 128 comes first, then red
    // 10, green 20 and blue 30.
    panel.getColorChip().colorChanged(&chip, packColor(128, 10, 20, 30));
    // The raw text is needed here because onDisk() can fetch values but not show their order.
    const auto document = scene.settingsFile.loadFileAsString();
    const int red = document.indexOf("backgroundColor.red"), blue = document.indexOf("backgroundColor.blue"),
              green = document.indexOf("backgroundColor.green"), alpha = document.indexOf("backgroundColor.alpha");
    // The order is red, blue, green, alpha. indexOf gives -1 for a missing key, and that fails one
    // of these comparisons.
    EXPECT_TRUE(red >= 0 && red < blue && blue < green && green < alpha) << document;
    EXPECT_EQ(scene.onDisk("backgroundColor.red"), "10");
    EXPECT_EQ(scene.onDisk("backgroundColor.green"), "20");
    EXPECT_EQ(scene.onDisk("backgroundColor.blue"), "30");
    EXPECT_EQ(scene.onDisk("backgroundColor.alpha"), "128");

    // Finds the buttons by name among the panel's children and clicks their centres. A
    // "rebuildButton", if there were one, must not appear among the names the host receives.
    for (auto* child : panel.getChildren())
        if (child->getName() == "savePreferenceDoneButton" || child->getName() == "rebuildButton")
            scene.mouse.click(*child, { child->getWidth() / 2, child->getHeight() / 2 });
    EXPECT_EQ(scene.host.changedNames, std::vector<juce::String> { "savePreferenceDoneButton" });
    EXPECT_EQ(scene.host.presetRefreshes, 1);
}
