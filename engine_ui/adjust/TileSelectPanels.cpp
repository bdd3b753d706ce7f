/*
 * Builds the per-tile settings panels from tables, so that the variants differ in data and not in
 * code. A derived constructor makes a Layout and hands it to TileSelectUI, which works out the
 * names to pass on, then calls build() for each row and finally sets the panel size. The row's
 * name decides which kind of control is made, and it is also the name by which a control's change
 * is recognised later. The fragment and strip layouts start as copies of the mosaic's and then
 * move, remove or add rows, so an edit to the mosaic table can reach them too.
 */
#include "TileSelectPanels.h"

#include "GenericImageList.h"
#include "SxLabelSliderPro.h"
#include "SxSliderComposites.h"

#include <algorithm>

namespace
{
    // Every member is this wide; "mainTab" keeps the width whatever the panel's size.
    constexpr int panelWidth = 235;
    const juce::Colour titleColour(250, 250, 250);

    // These names go to EffectPanel for every variant without checking the table, so each layout
    // is expected to contain all eleven controls.
    const juce::StringArray commonForwarded { "contrastSliderPro",  "colorSliderPro",   "curlSlider",
                                              "paperTextureSlider", "saturationSlider", "paperTextureScaleSlider",
                                              "paperFadeSlider",    "grainSlider",      "bringToFrontButton",
                                              "sendToBackButton",   "cloneImageButton" };

    juce::String boundsText(juce::Rectangle<int> r)
    {
        // Width and height are written relative to the left and top edges: the rectangle { 53, 54,
        // 24, 24 } becomes "53, 54, left + 24, top + 24".
        return juce::String(r.getX()) + ", " + juce::String(r.getY()) + ", left + " + juce::String(r.getWidth()) +
               ", top + " + juce::String(r.getHeight());
    }

    bool hasRow(const TileSelectUI::Layout& layout, const juce::String& name)
    {
        // The juce::String on the left makes this a comparison of text and not of char pointers.
        return std::any_of(layout.rows.begin(), layout.rows.end(),
                           [&name](const TileSelectUI::Row& row) { return name == row.name; });
    }

    // The names every member passes on, then the sliders of the member's own rows.
    juce::StringArray namesPassedOn(const TileSelectUI::Layout& layout)
    {
        // Works on a copy, so the shared list stays as it is. The collage keeps the 11 common
        // names, while the mosaic has both border sliders and ends with 13.
        juce::StringArray names = commonForwarded;
        for (const char* own : { "borderSizeSlider", "borderShapeSizeSlider", "edgeCurlSlider" })
            if (hasRow(layout, own))
                names.add(own);
        return names;
    }
} // namespace

TileSelectUI::TileSelectUI(const Layout& layout) : EffectPanel({ 0, 0 }, panelWidth, namesPassedOn(layout))
{
    // The base class was constructed before any control existed, which is why the names passed on
    // come from the table and not from the controls. Rows are built in table order.
    for (const Row& row : layout.rows)
        build(row, layout);
    setSize(layout.size.x, layout.size.y);
}

void TileSelectUI::build(const Row& row, const Layout& layout)
{
    const juce::String name = row.name;
    const juce::String bounds = boundsText(row.bounds);
    // Rows that differ only in name and caption. The curl caption comes from the layout, so the
    // same "curlSlider" reads "Curl" on most panels and "End Curl" for strips.
    const std::pair<const char*, juce::String> sliderRows[] = {
        { "contrastSliderPro", "Exposure" },  { "colorSliderPro", "Colorize" },
        { "saturationSlider", "Saturation" }, { "curlSlider", layout.curlCaption },
        { "paperTextureSlider", "Texture" },  { "paperTextureScaleSlider", "Texture Scale" },
        { "edgeCurlSlider", "Edge Curl" },
    };
    for (const auto& [rowName, caption] : sliderRows)
        if (name == rowName)
        {
            // Saturation alone runs from -1 to 1, so it can go either way from 0; the other
            // sliders in this table run from 0 to 1.
            addSliderRow(name, caption, bounds, name == "saturationSlider" ? -1.0 : 0.0, 1.0, {});
            return;
        }

    // From here on the first matching name decides, and the last branch takes whatever is left.
    if (name == "grainSlider")
        addSliderRow(name, layout.grainCaption, bounds, 0.0, 1.0, {});
    else if (name == "label")
        addLabel(name, "Photo Settings", bounds, 15.0f, juce::Justification::centred, titleColour);
    else if (name == "sxImageComponent")
        addImage(name, "tool_divider_3", bounds);
    else if (name == "dividerBar")
        addImage(name, "ui_divider-line", bounds);
    else if (name == "bringToFrontButton")
        addImageButton(name, "icon_Mtab_to-front", "icon_Mtab_to-front", "icon_Mtab_to-front_active", bounds, {});
    else if (name == "sendToBackButton")
        addImageButton(name, "icon_Mtab_to-back", "icon_Mtab_to-back", "icon_Mtab_to-back_active", bounds, {});
    else if (name == "cloneImageButton")
        addImageButton(name, "icon_Mtab_duplicate", "icon_Mtab_duplicate", "icon_Mtab_duplicate_active", bounds, {});
    else if (name == "paperFadeColorPicker" || name == "borderColorPicker")
        addColorChip(name, bounds, {});
    else if (name == "label2" || name == "borderLabel" || name == "borderLabel2")
    {
        // Three labels share one style and differ only in text. The border caption comes from the
        // layout because the mosaic says "Border Size" and the fragment panel "Border".
        const juce::String text = name == "label2"        ? juce::String("Exp. Color")
                                  : name == "borderLabel" ? layout.borderCaption
                                                          : "Border Shape";
        addLabel(name, text, bounds, 12.0f, juce::Justification::topRight, juce::Colours::white);
    }
    else if (name == "borderImageList")
    {
        // The list is fully set up while still owned here; place() then takes ownership and
        // returns the reference used for rebuild(). Rebuilding comes last, once the image group,
        // columns, size and callback are set.
        auto list = std::make_unique<GenericImageList>();
        list->setName(name);
        list->setImageGroup("Thumbnail_Borders");
        list->columns = 3;
        list->title = "Border Shape";
        list->popUp = true;
        list->setSize(row.bounds.getWidth(), row.bounds.getHeight());
        list->callback = this;
        place(std::move(list), bounds).rebuild();
    }
    else
    {
        // "paperFadeSlider", "borderSizeSlider", "borderShapeSizeSlider": a slider with an empty caption.
        auto& slider = place(std::make_unique<SxLabelSlider>(name, nullptr, juce::String()), bounds);
        // This branch has no name check, so a misspelled or new row name also ends up here as a
        // slider without a caption. A new kind of control therefore needs its own branch above.
        // Values run from 0 to 1 in steps of 0.01.
        slider.innerSlider->setRange(0.0, 1.0, 0.01);
        slider.innerSlider->setTooltip({});
        slider.layoutLabel();
        slider.addListener(this);
    }
}

// This table stands alone, so changes to the mosaic's rows do not reach it. Most rows sit 6 lower
// than in the mosaic, for example exposure at 96 instead of 90. The border caption is empty
// because no border row exists to show it, and the curl caption, left out at the end, keeps its
// default "Curl". The lowest row ends at 316 + 24 = 340, within the height of 348.
PhotoJoinerSelectUI::PhotoJoinerSelectUI()
    : TileSelectUI({ std::vector<Row> { { "contrastSliderPro", { 0, 96, 235, 24 } },
                                        { "colorSliderPro", { 0, 161, 235, 24 } },
                                        { "curlSlider", { 0, 222, 235, 24 } },
                                        { "paperTextureSlider", { 0, 255, 235, 24 } },
                                        { "label", { 0, 13, 235, 24 } },
                                        { "sxImageComponent", { -8, 48, 254, 47 } },
                                        { "bringToFrontButton", { 53, 54, 24, 24 } },
                                        { "sendToBackButton", { 106, 54, 24, 24 } },
                                        { "dividerBar", { 1, 1, 235, 2 } },
                                        { "cloneImageButton", { 164, 54, 24, 24 } },
                                        { "saturationSlider", { 0, 191, 235, 24 } },
                                        { "paperTextureScaleSlider", { 0, 288, 235, 24 } },
                                        { "paperFadeSlider", { 74, 123, 118, 40 } },
                                        { "paperFadeColorPicker", { 206, 127, 24, 24 } },
                                        { "label2", { 1, 132, 78, 24 } },
                                        { "grainSlider", { 0, 316, 235, 24 } } },
                     "Film Grain",
                     {},
                     { 235, 348 } })
{
}

namespace
{
    // The mosaic's rows; the fragment panel moves some of them.
    TileSelectUI::Layout mosaicLayout()
    {
        using Row = TileSelectUI::Row;
        // Returned by value, so each variant edits its own copy. The values after the rows follow
        // the member order of Layout: grain caption, border caption, size. The lowest row, the
        // border shape size, ends at 368 + 40 = 408, within the height of 412.
        return { std::vector<Row> { { "contrastSliderPro", { 0, 90, 235, 24 } },
                                    { "colorSliderPro", { 0, 155, 235, 24 } },
                                    { "curlSlider", { 0, 216, 235, 24 } },
                                    { "paperTextureSlider", { 0, 249, 235, 24 } },
                                    { "label", { 0, 7, 235, 24 } },
                                    { "sxImageComponent", { -8, 42, 254, 47 } },
                                    { "bringToFrontButton", { 53, 48, 24, 24 } },
                                    { "sendToBackButton", { 106, 48, 24, 24 } },
                                    { "dividerBar", { 1, 1, 235, 2 } },
                                    { "cloneImageButton", { 164, 48, 24, 24 } },
                                    { "saturationSlider", { 0, 185, 235, 24 } },
                                    { "paperTextureScaleSlider", { 0, 282, 235, 24 } },
                                    { "paperFadeSlider", { 74, 117, 118, 40 } },
                                    { "paperFadeColorPicker", { 206, 121, 24, 24 } },
                                    { "label2", { 1, 126, 78, 24 } },
                                    { "borderSizeSlider", { 74, 336, 118, 40 } },
                                    { "borderColorPicker", { 206, 340, 24, 24 } },
                                    { "borderLabel", { 1, 345, 78, 24 } },
                                    { "borderLabel2", { -23, 377, 103, 24 } },
                                    { "borderImageList", { 206, 373, 24, 24 } },
                                    { "borderShapeSizeSlider", { 74, 368, 118, 40 } },
                                    { "grainSlider", { 0, 311, 235, 24 } } },
                 "Grain",
                 "Border Size",
                 { 235, 412 } };
    }

    // The layout with the named rows at other rectangles.
    void moveRows(TileSelectUI::Layout& layout, std::initializer_list<TileSelectUI::Row> moved)
    {
        // Only the rectangle is replaced, so a row keeps its place in the build order. A name the
        // layout does not contain is ignored without notice, and rows not mentioned stay where
        // they are.
        for (const TileSelectUI::Row& change : moved)
            for (TileSelectUI::Row& row : layout.rows)
                if (juce::String(row.name) == change.name)
                    row.bounds = change.bounds;
    }

    TileSelectUI::Layout fragmentLayout()
    {
        TileSelectUI::Layout layout = mosaicLayout();
        // Every row named here moves up by one pixel, for example the texture from 249 to 248; the
        // rows above them keep the mosaic's positions.
        moveRows(layout, {
                             { "paperTextureSlider", { 0, 248, 235, 24 } },
                             { "paperTextureScaleSlider", { 0, 281, 235, 24 } },
                             { "borderSizeSlider", { 74, 335, 118, 40 } },
                             { "borderColorPicker", { 206, 339, 24, 24 } },
                             { "borderLabel", { 1, 344, 78, 24 } },
                             { "borderLabel2", { -23, 376, 103, 24 } },
                             { "borderImageList", { 206, 372, 24, 24 } },
                             { "borderShapeSizeSlider", { 74, 367, 118, 40 } },
                             { "grainSlider", { 0, 310, 235, 24 } },
                         });
        layout.borderCaption = "Border";
        // The panel is taller than its rows need: the lowest one ends at 367 + 40 = 407.
        layout.size = { 235, 440 };
        return layout;
    }

    // The mosaic's rows without the border group, the texture rows and the grain lower, the edge curl last.
    TileSelectUI::Layout stripsLayout()
    {
        TileSelectUI::Layout layout = mosaicLayout();
        const juce::StringArray borderRows { "borderSizeSlider", "borderColorPicker", "borderLabel",
                                             "borderLabel2",     "borderImageList",   "borderShapeSizeSlider" };
        // remove_if only shifts the kept rows to the front, in their old order; erase then cuts
        // off the leftover tail. With the border rows gone, namesPassedOn() no longer finds the
        // border sliders and leaves their names out.
        layout.rows.erase(std::remove_if(layout.rows.begin(), layout.rows.end(),
                                         [&borderRows](const TileSelectUI::Row& row)
                                         { return borderRows.contains(row.name); }),
                          layout.rows.end());
        // All three move down by 30, the texture from 249 to 279, to open a gap for the edge curl.
        // That row covers 247 to 271, between the curl, which ends at 216 + 24 = 240, and the
        // texture.
        moveRows(layout, {
                             { "paperTextureSlider", { 0, 279, 235, 24 } },
                             { "paperTextureScaleSlider", { 0, 312, 235, 24 } },
                             { "grainSlider", { 0, 341, 235, 24 } },
                         });
        // Added last, so it is built last, although on screen it sits in the middle. Its name must
        // match the one in build() and namesPassedOn(), or it would lose its caption and range
        // setup and would not be passed on.
        layout.rows.push_back({ "edgeCurlSlider", { 0, 247, 235, 24 } });
        layout.borderCaption = {};
        layout.curlCaption = "End Curl";
        layout.size = { 235, 440 };
        return layout;
    }
} // namespace

PhotoTileSelectUI::PhotoTileSelectUI() : TileSelectUI(mosaicLayout())
{
}

PhotoFragmentSelectUI::PhotoFragmentSelectUI() : TileSelectUI(fragmentLayout())
{
}

// With the edge curl found in the table and no border sliders, this panel passes on 11 + 1 = 12
// names.
PhotoStripsSelectUI::PhotoStripsSelectUI() : TileSelectUI(stripsLayout())
{
}
