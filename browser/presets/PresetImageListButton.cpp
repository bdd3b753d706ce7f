#include "PresetImageListButton.h"

#include "SxAppHost.h"
#include "SxCallOutBox.h"

namespace
{
    // The thumbnail whose pop-up shows; null when none does.
    PresetImageListButton* showing = nullptr;

    // The pop-up's content: the picture stretched under the preset's name, on grey 52.
    class HoverContent : public juce::Component
    {
    public:
        HoverContent(const juce::Image& thumbnailPicture, const juce::String& presetName)
            : juce::Component("hoverOverComponent"), picture(thumbnailPicture), name(presetName)
        {
            setSize(300, 300);
            setInterceptsMouseClicks(false, false);
        }

        void paint(juce::Graphics& g) override
        {
            g.fillAll(juce::Colour(52, 52, 52));
            if (picture.isValid())
                g.drawImage(picture, getLocalBounds().withTrimmedTop(22).toFloat());
            g.setColour(juce::Colour(250, 250, 250));
            g.setFont(17.0f);
            g.drawText(name, juce::Rectangle<int>(getWidth() / 2 - 125, 3, 250, 45), juce::Justification::centredTop,
                       true);
        }

    private:
        const juce::Image picture;
        const juce::String name;
    };
} // namespace

PresetImageListButton::PresetImageListButton(const juce::String& componentName, const juce::String& name)
    : juce::ImageButton(componentName), presetName(name)
{
}

PresetImageListButton::~PresetImageListButton()
{
    closePopUp();
}

SxCallOutBox* PresetImageListButton::getShownPopUp()
{
    return showing != nullptr ? showing->popUp.get() : nullptr;
}

void PresetImageListButton::mouseEnter(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseEnter(e);
    if (showing != nullptr)
        showing->closePopUp();
    auto* host = SxAppHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (main == nullptr || !main->isParentOf(this))
        return;
    const juce::Image given = popUpPicture ? popUpPicture() : juce::Image();
    hoverContent = std::make_unique<HoverContent>(given.isValid() ? given : getNormalImage(), presetName);
    popUp = std::make_unique<SxCallOutBox>(*hoverContent, main->getLocalArea(this, getLocalBounds()), main, false);
    showing = this;
    startTimer(popUpMilliseconds);
}

void PresetImageListButton::mouseExit(const juce::MouseEvent& e)
{
    closePopUp();
    juce::ImageButton::mouseExit(e);
}

void PresetImageListButton::mouseUp(const juce::MouseEvent& e)
{
    closePopUp();
    juce::ImageButton::mouseUp(e);
}

void PresetImageListButton::timerCallback()
{
    closePopUp();
}

void PresetImageListButton::closePopUp()
{
    stopTimer();
    if (popUp != nullptr)
        popUp->dismiss();
    popUp.reset();
    hoverContent.reset();
    if (showing == this)
        showing = nullptr;
}
