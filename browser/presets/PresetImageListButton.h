#pragma once

#include "SxScaleToFillImageButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>
#include <memory>

class SxCallOutBox;

// A thumbnail of the preset list (PresetImageList): a picture button whose
// picture covers it (SxScaleToFillImageButton; it takes no dropped files) and
// that, while the pointer rests on it, shows its picture at 300 x 300 under the
// preset's name in a call-out box on the host's main component: the picture
// given for the pop-up when there is one, else the button's own. The given
// picture is made on the kit's worker (SxKitWorker): the pop-up shows at once
// with the button's own picture, which the given one replaces when it is
// ready. A pop-up that closes, or another thumbnail's that opens, drops the
// picture still to come: it is not made when it has not started, and not
// shown when it has. At most one such pop-up shows at a time across all
// thumbnails; it closes when the pointer leaves, when a press on it is
// released, when another thumbnail is entered and after popUpMilliseconds. A
// drag leaves the button's state alone. Message thread only, except the
// picture maker.
class PresetImageListButton : public SxScaleToFillImageButton, public juce::MultiTimer
{
public:
    static constexpr int popUpTimer = 1;
    static constexpr int popUpMilliseconds = 10000;
    // The size the pop-up draws its picture at, stretched to fill.
    static constexpr int popUpPictureWidth = 300, popUpPictureHeight = 278;

    // Makes the pop-up's picture on the kit's worker when the pop-up opens;
    // null when it has none. Touches nothing the message thread changes.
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
    // Timer popUpTimer closes this button's pop-up.
    void timerCallback(int timerId) override;

    // The pop-up showing now, of whichever thumbnail; null when none shows.
    static SxCallOutBox* getShownPopUp();

private:
    class HoverContent;

    void closePopUp();
    // Has the pop-up's picture made on the kit's worker, for the content showing now.
    void makePopUpPicture();

    const juce::String presetName;
    PictureMaker popUpPicture;
    std::unique_ptr<HoverContent> hoverContent;
    std::unique_ptr<SxCallOutBox> popUp;
    // Set when the picture on its way is no longer wanted.
    std::shared_ptr<std::atomic<bool>> pictureDropped;
};
