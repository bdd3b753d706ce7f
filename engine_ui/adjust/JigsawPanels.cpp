/*
 * Builds the four panels of the jigsaw's controls out of EffectPanel's helpers. Each constructor
 * gives the base the place and width of mainTab and the names to forward, makes its controls at
 * fixed bounds, and ends with setSize, which has the base lay them out. After that the panels add
 * no behaviour of their own: presses and slider moves arrive in the base's listener methods, which
 * look up the sender's name. A control's name must therefore agree with its entry in the list, or
 * its reports stop at the panel. Colour chips need no entry.
 */
#include "JigsawPanels.h"

#include "SxColorPicker.h"
#include "SxLabelSliderPro.h"
#include "SxRoundRectangleButton.h"
#include "SxSliderComposites.h"

namespace
{
    const juce::Colour jigsawTitleColour(250, 250, 250);

    // Returns an owning raw pointer, so the caller must wrap it at once, as the PhotoJoinerMainUI
    // constructor does.
    SxRoundRectangleButton* makeAutoGenerateButton()
    {
        return new SxRoundRectangleButton(
            "autoGenerateButton", "Auto Generate",
            "Go into the Auto Generate wizard. Anything you do in here will override existing settings and pieces.", 3,
            packColor(255, 79, 195, 212), packColor(255, 129, 129, 129), packColor(255, 78, 197, 214),
            packColor(255, 49, 49, 49));
    }

    // Starts with a space because it is appended to a finished sentence. The left side of each
    // join has to be a juce::String, since two character pointers cannot be added.
    const char* const shiftTooltipEnd = " The higher the slider the more shift will happen. Change the slider and then "
                                        "hit 'Apply'. You can hit 'Apply' multiple times without having to change the "
                                        "slider.";
} // namespace

// mainTab is fixed at 235 although the panel is 256 wide, so the right 21 pixels stay outside it.
// The button spans 32 to 208 and fits.
PhotoJoinerMainUI::PhotoJoinerMainUI()
    : EffectPanel({ 0, 0 }, 235, { "autoGenerateButton" }),
      autoGenerateButton(
          place(std::unique_ptr<SxRoundRectangleButton>(makeAutoGenerateButton()), "32, 18, left + 176, top + 24"))
{
    autoGenerateButton.addListener(this);
    setSize(256, 58);
}

// Six names are listed for three rows because each row sends a slider report and an "Apply" button
// report. The rows are created in the order the header declares them, but their bounds decide
// where they appear: rotation at 37, location at 71 and image at 105, a spacing of 34.
PuzzlePiecesMultiSelectUI::PuzzlePiecesMultiSelectUI()
    : EffectPanel({ 0, 0 }, 235,
                  { "tileRotationSlider", "imageShiftSlider", "tileLocationSlider", "tileRotationSliderButton",
                    "imageShiftSliderButton", "tileLocationSliderButton" }),
      tileRotationSlider(
          addApplyRow("tileRotationSlider", "Rotation Shift", "0, 37, left + 235, top + 24",
                      juce::String("Rotate all the selected items by a random amount.") + shiftTooltipEnd)),
      imageShiftSlider(
          addApplyRow("imageShiftSlider", "Image Shift", "0, 105, left + 235, top + 24",
                      juce::String("Shift the image on all the selected items by a random amount.") + shiftTooltipEnd)),
      tileLocationSlider(addApplyRow("tileLocationSlider", "Location Shift", "0, 71, left + 235, top + 24",
                                     juce::String("Move all the selected items by a random amount.") + shiftTooltipEnd))
{
    addLabel("label", "Multiple Photo Selection Variation", "0, 9, left + 235, top + 24", 15.0f,
             juce::Justification::centred, jigsawTitleColour);
    addImage("sxImageComponent", "ui_divider-line", "1, 1, left + 235, top + 2");
    // The lowest row ends at 105 + 24 = 129, which leaves 15 pixels below it.
    setSize(235, 144);
}

// No references to the controls are kept as members, so the component names are what tells them
// apart in reports. The paper fade chip is not in the list because colour changes skip the name
// filter.
PuzzlePiecesSelectUI::PuzzlePiecesSelectUI()
    : EffectPanel({ 0, 0 }, 0,
                  { "bringToFrontButton", "sendToBackButton", "gridButton", "contrastSliderPro", "colorSliderPro",
                    "curlSlider", "saturationSlider", "paperFadeSlider", "grainSlider" })
{
    // The escapes are the UTF-8 bytes of curly quotation marks, so the text must go through
    // fromUTF8. A hex escape runs on to the first character that is not a hex digit; here "S" and
    // the space end it, but a following letter from A to F would be taken into the byte.
    const juce::String selectAll =
        juce::String::fromUTF8("\xe2\x80\x98Select All\xe2\x80\x99 pieces to change them at the same time.");
    // The calls are not in screen order. From top to bottom the rows sit at 90 (exposure), 117
    // (paper fade), 155 (colorize), 185 (saturation), 216 (curl) and 249 (grain), so check the
    // bounds, not the sequence, when adding a row.
    addSliderRow("contrastSliderPro", "Exposure", "0, 90, left + 235, top + 24", 0.0, 1.0,
                 juce::String("Adjusts the exposure per piece. This is the maximum each selected piece can "
                              "achieve. Each piece will be random up to the maximum. ") +
                     selectAll);
    addSliderRow("colorSliderPro", "Colorize", "0, 155, left + 235, top + 24", 0.0, 1.0,
                 juce::String("Add a bit of color to each piece. Controls the maximum color allowed. Each "
                              "piece will be a random amount up to this maximum. ") +
                     selectAll);
    addSliderRow("curlSlider", "End Curl", "0, 216, left + 235, top + 24", 0.0, 1.0,
                 juce::String("How much curl is added to the piece. This is the maximum that each selected "
                              "piece can achieve. Each piece will be random up to the maximum. ") +
                     selectAll);
    addLabel("label", "Photo Settings", "0, 7, left + 235, top + 24", 15.0f, juce::Justification::centred,
             jigsawTitleColour);
    // This image covers y 42 to 89, and the three buttons at y 45 to 69 lie on it. Later children
    // are drawn in front, so it has to be added before them. It is also wider than the panel, from
    // -8 to 246, and is cut off at the sides.
    addImage("sxImageComponent", "tool_divider_3", "-8, 42, left + 254, top + 47");
    // The normal and over images are the same, so the icon changes only while the button is
    // pressed.
    addImageButton("bringToFrontButton", "icon_Mtab_to-front", "icon_Mtab_to-front", "icon_Mtab_to-front_active",
                   "53, 45, left + 24, top + 24",
                   "Bring the currently selected item to the front. Only works if the item has been moved with "
                   "something above or below it.");
    addImage("dividerBar", "ui_divider-line", "1, 1, left + 235, top + 2");
    // The one row here that goes below zero: the left half desaturates and the right half
    // saturates, with 0 in the middle.
    addSliderRow("saturationSlider", "Saturation", "0, 185, left + 235, top + 24", -1.0, 1.0,
                 juce::String("Saturate or desaturate each piece. Controls the maximum "
                              "saturation/desaturation allowed. Each piece will be a random amount up to "
                              "this value. Values to the left desaturate the puzzle piece and values to the "
                              "right saturate the color. ") +
                     selectAll);

    // Made by hand because addSliderRow creates the other slider type. That means the range,
    // tooltip and listener, which the helper would otherwise set, have to be given here. The
    // caption is empty, and the separate "Exp. Color" label stands to the left instead.
    auto& fade = place(std::make_unique<SxLabelSlider>("paperFadeSlider", nullptr, juce::String()),
                       "74, 117, left + 118, top + 40");
    fade.innerSlider->setRange(0.0, 1.0, 0.01);
    fade.innerSlider->setTooltip(juce::String("Controls exposure color at the edge of each piece. This is "
                                              "the maximum each selected piece can achieve. ") +
                                 selectAll);
    fade.layoutLabel();
    fade.addListener(this);

    addColorChip("paperFadeColorPicker", "206, 121, left + 24, top + 24",
                 juce::String("What color will the exposure color be. Stronger at the edges of the pieces. ") +
                     selectAll + " ");
    addLabel("label2", "Exp. Color", "1, 126, left + 78, top + 24", 12.0f, juce::Justification::topRight,
             juce::Colours::white);
    addSliderRow("grainSlider", "Grain", "0, 249, left + 235, top + 24", 0.0, 1.0,
                 "How much film grain is added to the piece. This is the maximum that each selected piece can "
                 "achieve. Each piece will be random up to the maximum. Select All pieces to change all at the same "
                 "time.");
    addImageButton("sendToBackButton", "icon_Mtab_to-back", "icon_Mtab_to-back", "icon_Mtab_to-back_active",
                   "106, 45, left + 24, top + 24",
                   "Send the currently selected item to the back. Only works if the item has been moved with "
                   "something above or below it.");
    addImageButton("gridButton", "icon_tab_grid", "icon_tab_grid", "icon_tab_grid_active",
                   "161, 45, left + 24, top + 24",
                   "Organize the selected pieces and put them into place. This will be the same place the puzzle was "
                   "originally located when you go in to generate it for the first time.");
    // The grain row ends at 249 + 24 = 273, inside the height of 288. With a mainTab width of 0,
    // this call also makes mainTab 235 wide, the width of the full rows.
    setSize(235, 288);
}

// Members are initialised in the order the header declares them, whatever the order written here,
// so moving a declaration also changes the order in which the controls become children.
// bevelSizeSlider is declared last, which is why its comma expression can add the divider after
// the texture rows.
PuzzlePiecesMainUI2::PuzzlePiecesMainUI2()
    : EffectPanel({ 6, 4 }, 0, { "textureStrengthSlider", "textureScaleSlider", "bevelSizeSlider" }),
      tileBackgroundColorPicker(addColorChip(
          "tileBackgroundColorPicker", "200, 124, left + 24, top + 24",
          "Controls the background color of each piece. You should only see this if you have an item with a "
          "transparent image or the image is not sitting over the entire piece. Use the Image Tool to adjust the "
          "image to fill the piece.")),
      itemBackgroundLabel(addLabel("label2", "Item Background", "41, 122, left + 150, top + 24", 12.0f,
                                   juce::Justification::centredRight, jigsawTitleColour)),
      textureStrengthSlider(addSliderRow("textureStrengthSlider", "Texture", "0, 48, left + 232, top + 24", 0.0, 1.0,
                                         "Controls how much texture is applied to the pieces. This slider is not "
                                         "dependent on any selected piece and will apply the same to all.")),
      textureScaleSlider(addSliderRow("textureScaleSlider", "Texture Scale", "0, 83, left + 232, top + 24", 0.0, 1.0,
                                      "Controls how large the texture is on the pieces. This slider is not dependent "
                                      "on any selected puzzle piece and will apply the same to all.")),
      // The divider is made between the texture rows and the bevel row.
      bevelSizeSlider((addImage("sxImageComponent", "ui_divider-line", "0, 4, left + 238, top + 2"),
                       addSliderRow("bevelSizeSlider", "Bevel", "0, 16, left + 232, top + 24", 0.0, 1.0,
                                    "Controls how thick the Bevel is around the puzzle pieces.")))
{
    // With mainTab at 6, 4 the divider spans 6 to 244 of the 256 width, and the chip ends at 4 +
    // 124 + 24 = 152 of the 162 height.
    setSize(256, 162);
}
