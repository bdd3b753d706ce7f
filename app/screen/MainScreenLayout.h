#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The main screen's placement as data: which top-bar buttons a start shows,
// with their pictures, bounds expressions and tooltips, and the expressions
// of the regions around the canvas. Bounds are the framework's relative-
// rectangle texts "left, top, right, bottom" over parent.width,
// parent.height, sibling IDs and the rectangle's own left and top.
namespace MainScreenLayout
{
    // The product facts and start facts that shape the screen.
    struct Facts
    {
        int hostKind = 0;
        bool usesLayers = true;
        bool usesToolRow = true;
        bool offersCrop = true;
        bool offersCompareButton = true;
        int categoryCount = 1;
        // The current category.
        int currentCategory = 0;
        juce::String currentCategoryName;
        // The effects of the current category.
        int effectsInCategory = 1;
    };

    enum class ButtonKind
    {
        // A main-menu icon button.
        icon,
        // The main-menu icon button with a count badge (news).
        notify,
        // The rounded "Apply to Photo" text button of a host start.
        applyToHost,
    };

    struct TopBarButton
    {
        juce::String name;
        ButtonKind kind = ButtonKind::icon;
        // The UI image table name; empty for the text button.
        juce::String image;
        juce::String bounds;
        juce::String tooltip;
        // The tooltip given at construction (replaced by `tooltip` once shown).
        juce::String initialTooltip;
        // Added to the screen; a button not shown is still built.
        bool shown = true;
        // Made invisible right after it was added.
        bool startsHidden = false;
        // The zoom buttons report to the canvas, every other to the screen.
        bool reportsToCanvas = false;
        // The compare button reports its press and its release.
        bool reportsPress = false;
        // The rounded text button's corner size: square for a filter host, all
        // but square for the other hosts.
        int cornerSize = 0;
    };

    // The top-bar buttons in the order they are built.
    std::vector<TopBarButton> topBarButtons(const Facts& facts);

    // The button that saves the picture: to disk standalone, back to the host
    // otherwise.
    TopBarButton saveButton(int hostKind);

    // The style browser's height: 170 with several categories unless a filter
    // host started the program, else 140.
    int styleBrowserHeight(const Facts& facts);

    // The style browser, just below the bottom edge.
    juce::String styleBrowserBounds(const Facts& facts);

    // The Adjust column just beyond the right edge, and in place.
    extern const char* const columnHiddenBounds;
    extern const char* const columnShownBounds;
    // The arrow that shows the column, and the one that hides it.
    extern const char* const showArrowBounds;
    extern const char* const hideArrowBounds;
    // The tool row under a top bar of that height, its inside, and the canvas.
    // Without a tool row the strip lies hidden behind the top bar, so the
    // canvas starts 30 pixels down, its top edge under the top bar's.
    juce::String toolRowBounds(int topBarHeight, bool usesToolRow);
    juce::String toolRowInsideBounds(int topBarHeight, bool usesToolRow);
    extern const char* const canvasBounds;

    // Whether a panel lies outside its parent: the style browser at or below
    // the bottom edge, the column at or beyond the right edge.
    bool isStyleBrowserHidden(int top, int parentHeight);
    bool isColumnHidden(int left, int parentWidth);
} // namespace MainScreenLayout
