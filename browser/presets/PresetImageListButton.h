#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class SxCallOutBox;

// A thumbnail of the preset list (PresetImageList): an image button that,
// while the pointer rests on it, shows its picture at 300 x 300 under the
// preset's name in a call-out box on the host's main component: the picture
// given for the pop-up when there is one, else the button's own. At most one
// such pop-up shows at a time across all thumbnails; it closes when the
// pointer leaves, when a press on it is released, when another thumbnail is
// entered and after popUpMilliseconds. A drag leaves the button's state alone.
// Message thread only.
class PresetImageListButton : public juce::ImageButton, public juce::Timer
{
public:
    static constexpr int popUpMilliseconds = 10000;

    // Makes the pop-up's picture when the pop-up opens; null when it has none.
    using PictureMaker = std::function<juce::Image()>;

    PresetImageListButton(const juce::String& componentName, const juce::String& presetName);
    ~PresetImageListButton() override;

    // Where the pop-up takes its picture from, for a button that shows a
    // smaller copy of it; an empty source shows the button's own picture.
    void setPopUpPicture(PictureMaker source) { popUpPicture = std::move(source); }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent& e) override;
    // Closes this button's pop-up.
    void timerCallback() override;

    // The pop-up showing now, of whichever thumbnail; null when none shows.
    static SxCallOutBox* getShownPopUp();

private:
    void closePopUp();

    const juce::String presetName;
    PictureMaker popUpPicture;
    std::unique_ptr<juce::Component> hoverContent;
    std::unique_ptr<SxCallOutBox> popUp;
};
