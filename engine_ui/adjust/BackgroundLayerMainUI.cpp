/*
 * Builds the background panel and switches its controls with the bound style. The constructor
 * places the controls through EffectPanel, which owns them, and keeps references to them. bindTo
 * must then point them at the settings, because update leaves their visibility alone until a style
 * is bound. Slider, colour and paper reports go through the base class to the owner, while the
 * style segments report to controlChanged, which ends by calling update.
 */
#include "BackgroundLayerMainUI.h"

#include "BackgroundSettings.h"
#include "GenericImageList.h"
#include "SxColorPicker.h"
#include "SxLabelSegmentController.h"
#include "SxSliderComposites.h"

namespace
{
    std::unique_ptr<SxLabelSegmentController> makeStyleSegments()
    {
        auto segments = std::make_unique<SxLabelSegmentController>("imageStyleSegmentController",
                                                                   "Choose a Background Style", nullptr, false);
        segments->setSize(186, 51);
        return segments;
    }

    std::unique_ptr<GenericImageList> makePaperList()
    {
        auto list = std::make_unique<GenericImageList>();
        list->setName("backgroundPaperImageList");
        list->setImageGroup("Thumbnail_ScrapbookPapers");
        list->columns = 3;
        list->title = "Papers";
        list->popUp = true;
        list->setSize(30, 30);
        return list;
    }

    std::unique_ptr<SxLabelSlider> makeSlider(const juce::String& name, const juce::String& caption,
                                              const juce::String& tooltip)
    {
        auto slider = std::make_unique<SxLabelSlider>(name, nullptr, caption);
        slider->innerSlider->setRange(0.0, 1.0, 0.01);
        slider->innerSlider->setTooltip(tooltip);
        return slider;
    }
} // namespace

// A width of 0 makes mainTab as wide as the panel, here 256.
BackgroundLayerMainUI::BackgroundLayerMainUI() : BackgroundLayerMainUI(0)
{
}

BackgroundLayerMainUI::BackgroundLayerMainUI(int mainTabWidth)
    : EffectPanel({ 6, 4 }, mainTabWidth, { "backgroundColorStrengthSlider", "imageBackgroundColorSlider" }),
      styleSegments(place(makeStyleSegments(), "3, 14, left + 186, top + 51")),
      paperList(place(makePaperList(), "197, 32, left + 30, top + 30")),
      strengthSlider(place(makeSlider("backgroundColorStrengthSlider", "Strength",
                                      "How transparent is the background. More opaque is to the right and "
                                      "transparent to the left."),
                           "5, 63, left + 184, top + 40")),
      paperTintSlider(place(makeSlider("imageBackgroundColorSlider", "Paper Tint",
                                       "Tint the paper by moving to the right or leave default coloring by moving to "
                                       "the left."),
                            "5, 63, left + 184, top + 40")),
      colorPicker(addColorChip("tileBackgroundColorPicker2", "200, 68, left + 24, top + 24", {})),
      paperTintColorPicker(addColorChip("paperTintColorPicker", "200, 68, left + 24, top + 24", {}))
{
    styleSegments.callback = this;
    // The order must match the names array in update, where style 1 is Color and style 2 is Paper.
    for (const char* name : { "Image", "Color", "Paper" })
        styleSegments.addSegment(name);
    styleSegments.buildButtons();
    paperList.callback = this;
    paperList.rebuild();
    // The base passes a slider's report on by its name, so both slider names also stand in the
    // forwarding list given to EffectPanel.
    strengthSlider.addListener(this);
    paperTintSlider.addListener(this);
    // The size changes from empty here, so resized runs at once and lays out the controls placed
    // above; keep this after them.
    setSize(256, 110);
}

void BackgroundLayerMainUI::bindTo(BackgroundSettings& settings)
{
    // The controls keep addresses, not copies, so the settings must outlive the panel or be bound
    // anew. The segments and styleModePointer share one int, so update reads the same style the
    // segments are bound to.
    colorPicker.boundColor = &settings.color;
    strengthSlider.innerSlider->boundFloat = &settings.strength;
    styleSegments.value = &settings.styleMode;
    paperTintColorPicker.boundColor = &settings.paperColor;
    paperTintSlider.innerSlider->boundFloat = &settings.paperTintStrength;
    styleModePointer = &settings.styleMode;
}

void BackgroundLayerMainUI::update()
{
    EffectPanel::update();
    if (styleModePointer == nullptr)
        return;
    const int style = *styleModePointer;
    // Both sliders have the same bounds, and so do both colour chips, so at most one of each pair
    // may show. Style 2 hides the strength slider and its chip and shows the paper list, tint
    // slider and tint chip; style 0 hides all five.
    strengthSlider.setVisible(style == 1);
    colorPicker.setVisible(style == 1);
    paperList.setVisible(style == 2);
    paperTintSlider.setVisible(style == 2);
    paperTintColorPicker.setVisible(style == 2);
    const char* const names[] = { "Image", "Color", "Paper" };
    // Values other than 1 and 2 fall back to index 0, which keeps the lookup inside the array: a
    // style of 7 would read "Background Style : Image".
    styleSegments.getLabel().setText(juce::String("Background Style : ") + names[style == 1 || style == 2 ? style : 0],
                                     juce::dontSendNotification);
}

void BackgroundLayerMainUI::controlChanged(juce::Component* sender)
{
    if (sender != nullptr && sender->getName() == "imageStyleSegmentController" && uiCallback != nullptr)
        uiCallback->controlChanged(sender);
    // This runs for a null or unknown sender too, which refreshes the panel without telling the
    // owner.
    update();
}
