/*
 * Turns tables of control descriptions into the wizard panels of the tile effects. The shared
 * constructor sets up the scroller, then passes each row to build, which creates the control in
 * the header or the scrolling content and records it by name for later lookup. The panel classes
 * supply only a layout: the collage and the mosaic have tables of their own, while the strip panel
 * edits a copy of the mosaic's. A change to the mosaic's table therefore reaches the strip panel
 * too, unless the strip code overrides it.
 */
#include "TileWizardPanels.h"

#include "GenericImageList.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxLabelSliderPro.h"
#include "SxScroller.h"
#include "SxSliderComposites.h"

#include <algorithm>

namespace
{
    // The layouts make their content 243 wide, so 10 pixels remain beside it for the 8 pixel
    // scroll bar.
    constexpr int wizardWidth = 253;

    using Kind = TileWizardPanel::Kind;
    // Short names for the justification column of the tables. Only label rows use that column;
    // build ignores it for the other kinds.
    const juce::Justification centred = juce::Justification::centred;
    const juce::Justification centredLeft = juce::Justification::centredLeft;
    const juce::Justification centredRight = juce::Justification::centredRight;
    const juce::Justification topRight = juce::Justification::topRight;
} // namespace

// The base needs the forwarded names before any member of this class exists, so they are computed
// from the layout alone by a static function. The layout is only read during construction:
// afterwards the panel keeps its content size and scroller top, not the table.
TileWizardPanel::TileWizardPanel(const Layout& layout)
    : EffectPanel({ 0, 0 }, wizardWidth, forwardedNames(layout)), contentSize(layout.contentSize),
      scrollerTop(layout.scrollerTop), scroller(std::make_unique<SxScroller>("sxScroller")),
      scrollerInside(std::make_unique<SxComponent>("scrollerInsideComponent"))
{
    // contentSize is a point used as a size: x is the width and y the height.
    scrollerInside->setBounds({ layout.contentOrigin.x, layout.contentOrigin.y, contentSize.x, contentSize.y });
    getMainTab().addAndMakeVisible(*scroller);
    // The last two parts of the text are the right and bottom edges. With a top of 72 the bottom
    // comes to 72 + parent.height - 72, which is the parent's lower edge.
    sx::setBounds(*scroller, "0, " + juce::String(scrollerTop) + ", left + 253, top + parent.height - " +
                                 juce::String(scrollerTop));
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(8);
    scroller->dragsHorizontally = false;
    // The false leaves ownership with scrollerInside's own pointer; the scroller must not delete
    // it.
    scroller->setViewedComponent(scrollerInside.get(), false);

    for (const Control& control : layout.controls)
        build(control);
    // Listening to nested children too lets a drag begun on a slider or label reach the scroller.
    // The destructor has to remove this listener while both components still exist.
    scrollerInside->addMouseListener(scroller.get(), true);
    // Runs resized, which works on the scroller and its content, so it comes after both are set
    // up. A layout that gives no height gets 600.
    setSize(wizardWidth, layout.panelHeight);
}

TileWizardPanel::~TileWizardPanel()
{
    // The controls belong to the panel: the scroller and the scrolling content let go of them before they go.
    scrollerInside->removeMouseListener(scroller.get());
    scroller->setViewedComponent(nullptr, false);
    // This detaches the children without deleting them. They are freed later by the base class,
    // whose destructor runs after this class's members are gone.
    scrollerInside->removeAllChildren();
}

juce::StringArray TileWizardPanel::forwardedNames(const Layout& layout)
{
    // Works on a copy, so the layout stays as it was. The two header buttons are added here
    // because the panels share them; a layout lists just its sliders, spelled exactly as in its
    // table.
    juce::StringArray names = layout.forwardedSliders;
    names.add("resetImageButton");
    names.add("gridImageButton");
    return names;
}

void TileWizardPanel::resized()
{
    EffectPanel::resized();
    // The content keeps its fixed size whatever the panel's height; only the visible part changes.
    // At the built heights the collage shows 528 pixels (600 - 72), enough for its 510, while the
    // mosaic shows 527 of 574 and the strip panel 447 of 558, so those two scroll.
    scrollerInside->setSize(contentSize.x, contentSize.y);
    // The positioner goes first, so that bounds derived from the text given in the constructor
    // cannot replace the plain numbers set next.
    scroller->setPositioner(nullptr);
    scroller->setBounds(0, scrollerTop, wizardWidth, getHeight() - scrollerTop);
}

juce::Component* TileWizardPanel::findControl(const juce::String& name) const
{
    // Uses find rather than the index operator, which would insert a null entry for an unknown
    // name. Header rules and dividers are not recorded, so asking for "sxImageComponent" gives
    // null although the tables contain it. The panel keeps ownership of what is returned.
    const auto found = byName.find(name);
    return found != byName.end() ? found->second : nullptr;
}

GenericImageList* TileWizardPanel::findList(const juce::String& name) const
{
    // Null has two causes here: no control of that name, or one that is not a list, as with
    // "seedSliderPro".
    return dynamic_cast<GenericImageList*>(findControl(name));
}

void TileWizardPanel::build(const Control& control)
{
    // Chosen anew for each row, because the setting stays in force until the next call. It also
    // decides what the row's coordinates are relative to: the main tab for header rows, the
    // scrolling content for the others.
    placeControlsIn(control.inHeader ? getMainTab() : *scrollerInside);
    const juce::String name = control.name;
    const juce::String bounds = control.bounds;
    // Stays null for the header rule and the dividers, which are decoration and get no entry in
    // the lookup map.
    juce::Component* made = nullptr;
    switch (control.kind)
    {
    case Kind::label:
        made = &addLabel(name, control.text, bounds, 12.0f, control.justification, juce::Colours::white);
        break;
    case Kind::header:
        addImage(name, "tool_divider_2or4", bounds);
        break;
    case Kind::divider:
        addImage(name, "ui_divider-line", bounds);
        break;
    case Kind::resetButton:
        made = &addImageButton(name, "icon_Mtab_reset", "icon_Mtab_reset", "icon_Mtab_reset_active", bounds, {});
        break;
    case Kind::gridButton:
        made = &addImageButton(name, "icon_tab_grid", "icon_tab_grid", "icon_tab_grid_active", bounds, {});
        break;
    case Kind::list:
    {
        // The list is configured in full before it is placed, and rebuilt afterwards.
        auto list = std::make_unique<GenericImageList>();
        list->setName(name);
        list->setImageGroup(control.group);
        list->columns = 3;
        list->title = control.text;
        list->popUp = true;
        list->showNumbers = true;
        list->showSelectionFrame = true;
        list->callback = this;
        // The size is taken from the same text that places the list, so the two cannot disagree:
        // "199, 464, left + 35, top + 35" gives 35 by 35.
        list->setSize(boundsTextRectangle(bounds).getWidth(), boundsTextRectangle(bounds).getHeight());
        // Placing moves the list out of the local pointer, which is empty from here on; the code
        // below has to use the returned reference.
        GenericImageList& placed = place(std::move(list), bounds);
        placed.rebuild();
        made = &placed;
        break;
    }
    case Kind::sliderRow:
    case Kind::signedSliderRow:
        // Both kinds end at 1 and differ only in where they start. The signed one runs from -1, so
        // "saturateShiftSlider" can go either way from zero, while "rotationSliderPro" runs from 0
        // to 1.
        made = &addSliderRow(name, control.text, bounds, control.kind == Kind::signedSliderRow ? -1.0 : 0.0, 1.0, {});
        break;
    case Kind::slider:
    {
        // A slider without a caption of its own, for lines shared with other controls.
        // "paperFadeSlider" covers 75 to 193, between its label, which ends at 81, and the colour
        // picker, which starts at 209. The range, tooltip and listener that this kind needs are
        // set here by hand.
        auto& slider = place(std::make_unique<SxLabelSlider>(name, nullptr, juce::String()), bounds);
        slider.innerSlider->setRange(0.0, 1.0, 0.01);
        slider.innerSlider->setTooltip({});
        slider.layoutLabel();
        // Without this the panel would not hear the slider, and its entry in the forwarding list
        // would have no effect.
        slider.addListener(this);
        made = &slider;
        break;
    }
    case Kind::colorPicker:
        made = &addColorChip(name, bounds, {});
        break;
    }
    // Names have to be unique within a table: a repeated one would replace the earlier entry,
    // leaving that control on screen but out of reach of findControl.
    if (made != nullptr)
        byName[name] = made;
}

// The rows are not in visual order; the second number of each bounds text tells where a row
// appears, from "Photo Size" at 10 down to the tile shapes at 464. Names and captions do not
// always agree: "seedSliderPro" is captioned "Variation" and "variationSliderPro" is captioned
// "Exposure", so look controls up by name. A slider must stand both in the table and in the list
// of forwarded names after it. The closing values are the content's origin, its size and the
// scroller's top.
PhotoJoinerGenerateTilesWizardPopoverUI::PhotoJoinerGenerateTilesWizardPopoverUI()
    : TileWizardPanel(
          { {
                { "conformToShapeLabel", Kind::label, false, "88, 471, left + 106, top + 24", "Conform to Shape", "",
                  centredLeft },
                { "sxImageComponent", Kind::header, true, "8, 26, left + 254, top + 47" },
                { "resetImageButton", Kind::resetButton, true, "95, 31, left + 24, top + 24" },
                { "gridImageButton", Kind::gridButton, true, "151, 30, left + 24, top + 24" },
                { "sxImageComponent2", Kind::divider, false, "6, 454, left + 235, top + 2" },
                { "shapeImageList", Kind::list, false, "199, 464, left + 35, top + 35", "Tile Shapes",
                  "Thumbnail_Shapes" },
                { "label2", Kind::label, true, "86, -6, left + 106, top + 40", "Photo Variation", "", centred },
                { "rotationSliderPro", Kind::sliderRow, false, "0, 155, left + 235, top + 24", "Rotation" },
                { "variationSliderPro", Kind::sliderRow, false, "0, 213, left + 235, top + 24", "Exposure" },
                { "colorSliderPro", Kind::sliderRow, false, "0, 278, left + 235, top + 24", "Colorize" },
                { "sizeChangeSliderPro", Kind::sliderRow, false, "0, 183, left + 235, top + 24", "Image Shift" },
                { "seedSliderPro", Kind::sliderRow, false, "0, 73, left + 235, top + 24", "Variation" },
                { "photoShiftSlider", Kind::sliderRow, false, "0, 99, left + 235, top + 24", "Photo Shift" },
                { "curlSlider", Kind::sliderRow, false, "0, 337, left + 235, top + 24", "Curl" },
                { "paperTextureSlider", Kind::sliderRow, false, "0, 365, left + 235, top + 24", "Texture" },
                { "sizeShiftSliderPro", Kind::sliderRow, false, "0, 127, left + 235, top + 24", "Size Shift" },
                { "saturateShiftSlider", Kind::signedSliderRow, false, "0, 307, left + 235, top + 24", "Saturate" },
                { "paperTextureScaleSlider", Kind::sliderRow, false, "0, 393, left + 235, top + 24", "Texture Scale" },
                { "extraTilesSlider", Kind::sliderRow, false, "0, 44, left + 235, top + 24", "Photo Volume" },
                { "paperFadeSlider", Kind::slider, false, "75, 239, left + 118, top + 40" },
                { "paperFadeColorPicker", Kind::colorPicker, false, "209, 245, left + 24, top + 24" },
                { "label3", Kind::label, false, "-2, 249, left + 83, top + 24", "Exp. Color", "", topRight },
                { "grainSlider", Kind::sliderRow, false, "0, 421, left + 235, top + 24", "Film Grain" },
                { "aspectImageList", Kind::list, false, "209, 15, left + 24, top + 24", "Photo Aspect",
                  "Thumbnail_Aspect_Shapes" },
                { "photoSizeSlider", Kind::slider, false, "75, 10, left + 118, top + 40" },
                { "label5", Kind::label, false, "-2, 20, left + 83, top + 24", "Photo Size", "", topRight },
            },
            { "rotationSliderPro", "variationSliderPro", "colorSliderPro", "sizeChangeSliderPro", "seedSliderPro",
              "photoShiftSlider", "curlSlider", "paperTextureSlider", "sizeShiftSliderPro", "saturateShiftSlider",
              "paperTextureScaleSlider", "extraTilesSlider", "paperFadeSlider", "grainSlider", "photoSizeSlider" },
            { 317, -2 },
            { 243, 510 },
            72 })
{
}

namespace
{
    // The mosaic's panel; the strip panel is built from it.
    TileWizardPanel::Layout mosaicWizardLayout()
    {
        // Lacking "Photo Shift", the rows from "Size Shift" down sit higher than in the collage,
        // "Rotation" for instance at 129 instead of 155. That leaves space for "Center Pull" at
        // 425 and the border group from 450 to 514, above the divider at 520. Moving or renaming a
        // row here also affects the strip layout, which finds rows by these names.
        return {
            {
                { "label", Kind::label, false, "88, 540, left + 106, top + 24", "Conform to Shape", "", centredLeft },
                { "sxImageComponent", Kind::header, true, "8, 27, left + 254, top + 47" },
                { "resetImageButton", Kind::resetButton, true, "95, 32, left + 24, top + 24" },
                { "gridImageButton", Kind::gridButton, true, "151, 31, left + 24, top + 24" },
                { "sxImageComponent2", Kind::divider, false, "6, 520, left + 235, top + 2" },
                { "shapeImageList", Kind::list, false, "199, 533, left + 35, top + 35", "Tile Shapes",
                  "Thumbnail_Shapes" },
                { "label2", Kind::label, true, "86, -5, left + 106, top + 40", "Photo Variation", "", centred },
                { "rotationSliderPro", Kind::sliderRow, false, "0, 129, left + 235, top + 24", "Rotation" },
                { "variationSliderPro", Kind::sliderRow, false, "0, 187, left + 235, top + 24", "Exposure" },
                { "colorSliderPro", Kind::sliderRow, false, "0, 252, left + 235, top + 24", "Colorize" },
                { "sizeChangeSliderPro", Kind::sliderRow, false, "0, 157, left + 235, top + 24", "Image Shift" },
                { "seedSliderPro", Kind::sliderRow, false, "0, 73, left + 235, top + 24", "Variation" },
                { "pullToCenterSlider", Kind::sliderRow, false, "0, 425, left + 235, top + 24", "Center Pull" },
                { "curlSlider", Kind::sliderRow, false, "0, 311, left + 235, top + 24", "End Curl" },
                { "paperTextureSlider", Kind::sliderRow, false, "0, 339, left + 235, top + 24", "Texture" },
                { "sizeShiftSliderPro", Kind::sliderRow, false, "0, 101, left + 235, top + 24", "Size Shift" },
                { "saturateShiftSlider", Kind::signedSliderRow, false, "0, 281, left + 235, top + 24", "Saturate" },
                { "paperTextureScaleSlider", Kind::sliderRow, false, "0, 367, left + 235, top + 24", "Texture Scale" },
                { "extraTilesSlider", Kind::sliderRow, false, "0, 44, left + 235, top + 24", "Photo Volume" },
                { "paperFadeSlider", Kind::slider, false, "75, 213, left + 118, top + 40" },
                { "paperFadeColorPicker", Kind::colorPicker, false, "209, 219, left + 24, top + 24" },
                { "label3", Kind::label, false, "-2, 223, left + 83, top + 24", "Exp. Color", "", topRight },
                { "borderSizeSlider", Kind::slider, false, "75, 450, left + 118, top + 40" },
                { "borderColorPicker", Kind::colorPicker, false, "209, 456, left + 24, top + 24" },
                { "label4", Kind::label, false, "-2, 460, left + 83, top + 24", "Border", "", topRight },
                { "label5", Kind::label, false, "-16, 487, left + 98, top + 24", "Border Shape", "", centredRight },
                { "borderImageList", Kind::list, false, "209, 490, left + 24, top + 24", "Tile Shapes",
                  "Thumbnail_Borders" },
                { "borderShapeSizeSlider", Kind::slider, false, "75, 483, left + 118, top + 40" },
                { "grainSlider", Kind::sliderRow, false, "0, 394, left + 235, top + 24", "Grain" },
                { "photoSizeSlider", Kind::slider, false, "75, 10, left + 118, top + 40" },
                { "label6", Kind::label, false, "-2, 20, left + 83, top + 24", "Photo Size", "", topRight },
                { "aspectImageList", Kind::list, false, "209, 15, left + 24, top + 24", "Photo Aspect",
                  "Thumbnail_Aspect_Shapes" },
            },
            { "rotationSliderPro", "variationSliderPro", "colorSliderPro", "sizeChangeSliderPro", "seedSliderPro",
              "pullToCenterSlider", "curlSlider", "paperTextureSlider", "sizeShiftSliderPro", "saturateShiftSlider",
              "paperTextureScaleSlider", "extraTilesSlider", "paperFadeSlider", "borderSizeSlider",
              "borderShapeSizeSlider", "grainSlider", "photoSizeSlider" },
            { 317, 0 },
            { 243, 574 },
            73
        };
    }

    // The strip panel: the mosaic's without the border group, some controls lower, the collage's curl
    // caption, the strip layouts as the photo style and the edge curl last.
    TileWizardPanel::Layout stripsWizardLayout()
    {
        // A copy by value, so the edits below leave the mosaic's layout alone. The origin and the
        // scroller's top of 73 are taken over unchanged.
        TileWizardPanel::Layout layout = mosaicWizardLayout();
        const juce::StringArray borderGroup { "borderSizeSlider", "borderColorPicker", "label4",
                                              "label5",           "borderImageList",   "borderShapeSizeSlider" };
        auto& controls = layout.controls;
        // remove_if moves the kept rows to the front in their old order, and erase then cuts off
        // the leftovers; without the erase, stale rows would remain at the end and be built.
        controls.erase(std::remove_if(controls.begin(), controls.end(),
                                      [&borderGroup](const TileWizardPanel::Control& c)
                                      { return borderGroup.contains(c.name); }),
                       controls.end());
        // Of the six removed controls only these two are sliders, so only they have names in the
        // forwarding list.
        for (const char* slider : { "borderSizeSlider", "borderShapeSizeSlider" })
            layout.forwardedSliders.removeString(slider);
        // "Edge Curl" takes the place at 338, so the rows after it move down by 30: "Texture" from
        // 339 to 369, "Center Pull" from 425 to 455. With the border group gone, the divider and
        // the tile shapes move up by 21 instead, the divider from 520 to 499. A name that matches
        // no row is passed over silently.
        const std::pair<const char*, const char*> moved[] = {
            { "label", "88, 519, left + 106, top + 24" },
            { "sxImageComponent2", "6, 499, left + 235, top + 2" },
            { "shapeImageList", "199, 512, left + 35, top + 35" },
            { "pullToCenterSlider", "0, 455, left + 235, top + 24" },
            { "paperTextureSlider", "0, 369, left + 235, top + 24" },
            { "paperTextureScaleSlider", "0, 397, left + 235, top + 24" },
            { "grainSlider", "0, 424, left + 235, top + 24" },
        };
        for (TileWizardPanel::Control& control : controls)
        {
            // Names are plain character pointers, so one side is wrapped in a juce::String to
            // compare the text and not the addresses. The bounds assigned here point to string
            // literals, which outlive this function and its table.
            for (const auto& [name, bounds] : moved)
                if (juce::String(control.name) == name)
                    control.bounds = bounds;
            if (juce::String(control.name) == "curlSlider")
                control.text = "Curl";
            if (juce::String(control.name) == "aspectImageList")
            {
                // Only the title and the thumbnails change. The control is still named
                // "aspectImageList", so the same lookup finds it in all three panels.
                control.text = "Photo Style";
                control.group = "Thumbnail_Aspect_Shapes_Strips";
            }
        }
        // Last in the table but not on screen: at 338 it lies between "Curl" at 311 and "Texture"
        // at 369.
        controls.push_back({ "edgeCurlSlider", Kind::sliderRow, false, "0, 338, left + 235, top + 24", "Edge Curl" });
        layout.forwardedSliders.add("edgeCurlSlider");
        // The lowest control, the tile-shape list, ends at 547 (512 + 35), within the new content
        // height of 558.
        layout.contentSize = { 243, 558 };
        layout.panelHeight = 520;
        return layout;
    }
} // namespace

// The temporary layout lives until the base constructor returns, which is long enough because the
// controls are built in there.
GenerateTilesWizardPopoverUI::GenerateTilesWizardPopoverUI() : TileWizardPanel(mosaicWizardLayout())
{
}

// Lookups of the border controls, such as "borderImageList", give null on this panel, and
// "edgeCurlSlider" is found on this one alone.
PhotoStripsTilesWizardPopoverUI::PhotoStripsTilesWizardPopoverUI() : TileWizardPanel(stripsWizardLayout())
{
}
