/*
 * Turns the facts about the host, categories, layers and tool row into button specs and bounds
 * strings, without touching a component. MainScreen builds the buttons in the order of the specs,
 * and MainScreen and ColumnSlide apply the strings. The strings refer to siblings by component ID,
 * so an ID changed in MainScreen has to be changed here too. The two closing tests read a
 * component's edge against the positions that the hidden bounds give.
 */
#include "MainScreenLayout.h"

#include "HostDetection.h"

namespace
{
    using MainScreenLayout::ButtonKind;
    using MainScreenLayout::TopBarButton;

    const char* const websiteTip = "Click to go to the website!";

    // Decides whether the get-photo and crop buttons can be shown.
    bool isStandaloneLike(int hostKind)
    {
        return platform::isHost(hostKind, 0) || platform::isHost(hostKind, 7);
    }

    // These kinds get the apply button with a general tooltip, and their style browser stays at
    // the lower height.
    bool isFilterHost(int hostKind)
    {
        return platform::isHost(hostKind, 2) || platform::isHost(hostKind, 9) || platform::isHost(hostKind, 10);
    }

    // Fills only the texts and bounds; kind, corner size and flags keep their defaults until the
    // caller sets them.
    TopBarButton icon(const char* name, const char* image, const juce::String& bounds, const char* tooltip,
                      const char* initialTooltip)
    {
        TopBarButton button;
        button.name = name;
        button.image = image;
        button.bounds = bounds;
        button.tooltip = tooltip;
        button.initialTooltip = initialTooltip;
        return button;
    }

    // x of a centre button in the wide layout, or its place in the tool-row layout.
    juce::String centreBounds(const char* wideOffset, int rowSlot, bool usesToolRow)
    {
        // The wide offset starts with its own sign because it is appended right after the halved
        // term. At a parent width of 1200 the wide crop button starts at 407 - 53 = 354, and the
        // places follow every 62 with one left free for the pan button. In the row layout slot 0
        // starts at 575 - 320 + 70 = 325 and the slots follow every 60.
        const juce::String x = usesToolRow ? "(parent.width / 2 - 25) - " + juce::String(320 - 60 * rowSlot) + " + 70"
                                           : "(parent.width - 256 - 130)/2 " + juce::String(wideOffset);
        return x + ", 1, left + 50, top + 30";
    }
} // namespace

// Tests for a filter host first, then for the listed hosts, and otherwise drops the half-filled
// spec for a plain icon button. All three outcomes carry the same name, which replaceSaveButton
// and the lookups depend on.
TopBarButton MainScreenLayout::saveButton(int hostKind)
{
    struct HostText
    {
        int kind;
        const char* tooltip;
    };
    const HostText hosts[] = {
        { HostKind::lightroom, "Apply your image back to Lightroom." },
        { HostKind::aperture, "Apply your image back to Aperture." },
        { HostKind::photos, "Apply your image back to Photos." },
    };
    TopBarButton button;
    button.name = "savePhotoButton";
    button.kind = ButtonKind::applyToHost;
    button.bounds = "15, 5, left + 130, top + 24";
    if (isFilterHost(hostKind))
    {
        button.tooltip = "Apply your image back to Host.";
        return button;
    }
    // Set after the filter-host return, so that button keeps the default corner size.
    button.cornerSize = 1;
    for (const HostText& host : hosts)
        if (platform::isHost(hostKind, host.kind))
        {
            button.tooltip = host.tooltip;
            return button;
        }
    return icon("savePhotoButton", "tool_save", "82, 1, left + 50, top + 30", "Save your image to your hard drive.",
                "Click to save your photo!");
}

// Lists every button whatever the facts are and marks the unwanted ones as not shown, because
// MainScreen looks several up by name without a null check. Flags are set through back(), so they
// must stay directly after their own push_back.
std::vector<TopBarButton> MainScreenLayout::topBarButtons(const Facts& facts)
{
    const bool standalone = isStandaloneLike(facts.hostKind);
    const bool row = facts.usesToolRow;
    std::vector<TopBarButton> buttons;

    buttons.push_back(icon("getPhotoButton", "tool_get-photo", "16, 1, left + 50, top + 30",
                           "Load a photo from your hard drive. ", "Click to get your photo!"));
    buttons.back().shown = standalone;
    buttons.push_back(saveButton(facts.hostKind));

    buttons.push_back(icon("cropButton", "tool_crop", centreBounds("- 188 + 135", 0, row),
                           "Cut off unwanted areas around the image.", "Click to Crop your Image!"));
    buttons.back().shown = standalone && facts.offersCrop;
    buttons.push_back(icon("undoButton", "tool_undo", centreBounds("- 146 + 135 + 20", 2, row), "Undo the last edit",
                           "Click to undo your last change!"));
    buttons.push_back(icon("zoomInButton", "tool_zoom-in", centreBounds("- 104 + 135 + 40", 1, row),
                           "Zoom in to examine small details.", "Click to zoom in!"));
    // Zoom clicks go to the canvas, which is why dispatchByName has no branch for them.
    buttons.back().reportsToCanvas = true;
    buttons.push_back(icon("zoomOutButton", "tool_zoom-out", centreBounds("- 20 + 135 + 80", 4, row),
                           "Zoom Out to view a larger proportion of your image.", "Click to zoom out!"));
    buttons.back().reportsToCanvas = true;
    buttons.push_back(icon("redoButton", "tool_redo", centreBounds("+ 22 + 135 + 100", 3, row),
                           "Redo the last edit that was undone.", "Click to redo your last change!"));
    buttons.push_back(icon("originalButton", "tool_original", centreBounds("+ 64 + 135 + 120", 5, row),
                           "Hold down to view the original image for a quick comparison.", websiteTip));
    buttons.back().shown = facts.offersCompareButton;
    buttons.back().reportsPress = true;

    buttons.push_back(icon("infoButton", "tool_info", "parent.width - 180, 1, left + 50, top + 30",
                           "Opens the Info Page for this product. Internet connection required to view Info Page "
                           "using web browser.",
                           websiteTip));
    buttons.push_back(icon("productsButton", "tool_products", "parent.width - 126, 1, left + 50, top + 30",
                           "Takes you to our website.", websiteTip));
    buttons.push_back(icon("newsButton", "tool_news", "parent.width - 234, 1, left + 50, top + 30",
                           "Shows the Latest News.", "News from Voskari"));
    buttons.back().kind = ButtonKind::notify;
    buttons.back().startsHidden = true;
    buttons.push_back(icon("randomizeButton", "tool_randomize", "parent.width - 68, 1, left + 50, top + 30",
                           "Randomizes the Styles. This feature creates thousands of variations by switching "
                           "'Styles' and adjusting their settings.",
                           websiteTip));
    buttons.back().startsHidden = facts.usesLayers;
    return buttons;
}

int MainScreenLayout::styleBrowserHeight(const Facts& facts)
{
    // Both conditions are needed for 170: three categories in a filter host still give 140.
    return facts.categoryCount > 1 && !isFilterHost(facts.hostKind) ? 170 : 140;
}

juce::String MainScreenLayout::styleBrowserBounds(const Facts& facts)
{
    // The top is the parent's bottom edge, so the browser starts out of view: in a parent 800
    // high, a browser of 170 spans y 800 to 970.
    return "0, parent.height, left + parent.width, top + " + juce::String(styleBrowserHeight(facts));
}

// The hidden and shown places differ by the column's width, the distance ColumnSlide moves it: at
// a parent width of 1200 the left edge is at 1200 or 944. The bottom edge follows the browser's
// top.
const char* const MainScreenLayout::columnHiddenBounds =
    "parent.width, topBar.height, left + 256, presetControlComponent.top";
const char* const MainScreenLayout::columnShownBounds =
    "parent.width - 256, topBar.height, left + 256, presetControlComponent.top";
const char* const MainScreenLayout::showArrowBounds = "parent.width - 35, 33, left + 41, top + 30";
// At a parent width of 1200 this spans 911 to 952, so the arrow overlaps the shown column, which
// starts at 944, by 8.
const char* const MainScreenLayout::hideArrowBounds = "parent.width - 256 - 33, 33, left + 41, top + 30";
// The added and subtracted left and top cancel out, so the right and bottom edges are the column's
// left and the browser's top, each plus 1. The canvas therefore grows and shrinks with both.
const char* const MainScreenLayout::canvasBounds =
    "0, subToolBarComp.height + subToolBarComp.top, left + effectControlComponent.left - left + 1, "
    "top + presetControlComponent.top - top + 1";

juce::String MainScreenLayout::toolRowBounds(int topBarHeight, bool usesToolRow)
{
    // Without a tool row the strip sits at y 0 to 30, covered by the top bar of 33. With one it
    // spans 33 to 63, and the canvas starts at 63.
    return "0, " + juce::String(usesToolRow ? topBarHeight : 0) + ", effectControlComponent.left, top+30";
}

juce::String MainScreenLayout::toolRowInsideBounds(int topBarHeight, bool usesToolRow)
{
    if (usesToolRow)
        return "50, " + juce::String(topBarHeight) + ", left + effectControlComponent.left - left, top+30";
    // With a bar of 33 this spans y 34 to 63, one pixel clear of the bar.
    return "0, 1+" + juce::String(topBarHeight) + ", left + effectControlComponent.left - left, top+29";
}

bool MainScreenLayout::isStyleBrowserHidden(int top, int parentHeight)
{
    // For whole numbers this means top >= parentHeight: in a parent 800 high, 800 is hidden and
    // 799 is not.
    return top > parentHeight - 1;
}

bool MainScreenLayout::isColumnHidden(int left, int parentWidth)
{
    // A column part of the way through a slide counts as not hidden, since its left edge is still
    // inside the parent.
    return left > parentWidth - 1;
}
