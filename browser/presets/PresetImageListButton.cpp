/*
 * Opens and closes the call-out box that a preset thumbnail shows under the pointer. Entering a
 * button closes whichever pop-up is open, builds the content and its box, records the button in
 * the file-wide pointer and starts the timeout. When a picture maker is set, a worker job then
 * replaces the content's picture. Leaving, releasing the mouse, the timeout and destruction all
 * end in the same closing routine, which also copes with nothing being open.
 */
#include "PresetImageListButton.h"

#include "SxAppHost.h"
#include "SxCallOutBox.h"
#include "SxKitWorker.h"
#include "SxThumbnailFiller.h"

namespace
{
    // The thumbnail whose pop-up shows; null when none does.
    PresetImageListButton* showing = nullptr;
} // namespace

// The pop-up's content: the picture stretched under the preset's name, on grey 52.
class PresetImageListButton::HoverContent : public juce::Component
{
public:
    HoverContent(const juce::Image& thumbnailPicture, const juce::String& presetName)
        : juce::Component("hoverOverComponent"), picture(thumbnailPicture), name(presetName)
    {
        // The name's strip takes the top 22 pixels, so the whole content is 300 wide and 22 + 278
        // = 300 high.
        setSize(popUpPictureWidth, 22 + popUpPictureHeight);
        setInterceptsMouseClicks(false, false);
    }

    void showPicture(const juce::Image& given)
    {
        picture = given;
        repaint();
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(juce::Colour(52, 52, 52));
        if (picture.isValid())
            g.drawImage(picture, getLocalBounds().withTrimmedTop(22).toFloat());
        g.setColour(juce::Colour(250, 250, 250));
        g.setFont(17.0f);
        g.drawText(name, juce::Rectangle<int>(getWidth() / 2 - 125, 3, 250, 45), juce::Justification::centredTop, true);
    }

private:
    juce::Image picture;
    const juce::String name;
    JUCE_DECLARE_WEAK_REFERENCEABLE(HoverContent)
};

PresetImageListButton::PresetImageListButton(const juce::String& componentName, const juce::String& name)
    : SxScaleToFillImageButton(componentName), presetName(name)
{
}

PresetImageListButton::~PresetImageListButton()
{
    // Also clears showing, which would otherwise keep pointing at a destroyed button.
    closePopUp();
}

SxCallOutBox* PresetImageListButton::getShownPopUp()
{
    return showing != nullptr ? showing->popUp.get() : nullptr;
}

void PresetImageListButton::mouseEnter(const juce::MouseEvent& e)
{
    SxScaleToFillImageButton::mouseEnter(e);
    if (showing != nullptr)
        showing->closePopUp();
    auto* host = SxAppHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr || !main->isParentOf(this))
        return;
    hoverContent = std::make_unique<HoverContent>(getNormalImage(), presetName);
    // The box gets the content by reference, so the content is made first here and freed last in
    // closePopUp.
    popUp = std::make_unique<SxCallOutBox>(*hoverContent, main->getLocalArea(this, getLocalBounds()), main, false);
    showing = this;
    startTimer(popUpTimer, popUpMilliseconds);
    if (popUpPicture)
        makePopUpPicture();
}

void PresetImageListButton::makePopUpPicture()
{
    // Every opening has a flag of its own, shared with its job, so the flag outlives this button
    // if the job does.
    pictureDropped = std::make_shared<std::atomic<bool>>(false);
    auto* job = new SxThumbnailFiller(
        [make = popUpPicture, dropped = pictureDropped](const SxThumbnailFiller::Item&)
        { return dropped->load() ? juce::Image() : make(); },
        { { 0, {} } },
        [content = juce::WeakReference<HoverContent>(hoverContent.get())](int, juce::Image picture)
        {
            // The weak reference turns null when the content is destroyed, so a late picture is
            // ignored.
            if (content != nullptr)
                content->showPicture(picture);
        });
    sx::kitWorker().addJob(job, true);
}

void PresetImageListButton::mouseExit(const juce::MouseEvent& e)
{
    closePopUp();
    SxScaleToFillImageButton::mouseExit(e);
}

void PresetImageListButton::mouseUp(const juce::MouseEvent& e)
{
    closePopUp();
    SxScaleToFillImageButton::mouseUp(e);
}

void PresetImageListButton::timerCallback(int timerId)
{
    stopTimer(timerId);
    if (timerId == popUpTimer)
        closePopUp();
}

void PresetImageListButton::closePopUp()
{
    stopTimer(popUpTimer);
    if (pictureDropped != nullptr)
        pictureDropped->store(true);
    pictureDropped.reset();
    if (popUp != nullptr)
        popUp->dismiss();
    popUp.reset();
    hoverContent.reset();
    if (showing == this)
        showing = nullptr;
}
