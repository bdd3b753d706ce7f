/*
 * Draws two kinds of picture card that end their own modal state and then delete themselves. Both
 * go through endModalAndDelete, one on a mouse release, the other on a press. For a release
 * outside the first card, inputAttemptWhenModal arms a watcher and inputAttemptOnMouseUpWhenModal
 * does the closing.
 */
#include "SxWizardControllers.h"

#include "SxAppHost.h"
#include "SxDeferredDelete.h"

namespace
{
    void endModalAndDelete(juce::Component& component)
    {
        // Without a host the state is ended directly, wherever the card stands in the modal stack:
        // false means it need not be the foremost one.
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(&component);
        else if (component.isCurrentlyModal(false))
            component.exitModalState(0);
        sx::deleteAfterCurrentMessage(&component);
    }
} // namespace

SxSingleWizardController::SxSingleWizardController(const juce::Image& picture) : image(picture)
{
}

SxSingleWizardController::~SxSingleWizardController()
{
    deleteChildrenLastFirst(*this);
}

void SxSingleWizardController::paint(juce::Graphics& g)
{
    if (image.isValid())
        g.drawImage(image, 0, 0, getWidth(), getHeight(), 0, 0, image.getWidth(), image.getHeight());
}

void SxSingleWizardController::mouseUp(const juce::MouseEvent&)
{
    endModalAndDelete(*this);
}

void SxSingleWizardController::inputAttemptWhenModal()
{
    juce::Component::inputAttemptWhenModal();
    sx::armModalMouseUpWatcher();
}

void SxSingleWizardController::inputAttemptOnMouseUpWhenModal()
{
    endModalAndDelete(*this);
}

SxWizardController::SxWizardController(const juce::String& componentName, const juce::Image& picture)
    : SxComponent(componentName), image(picture)
{
}

SxWizardController::~SxWizardController()
{
    deleteChildrenLastFirst(*this);
}

void SxWizardController::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colours::black.withAlpha(static_cast<juce::uint8>(195)));
    // A 600 x 400 picture in a 1000 x 800 component is drawn 300 x 200 at 350, 300.
    const int w = image.getWidth() / 2;
    const int h = image.getHeight() / 2;
    const int x = getWidth() / 2 - w / 2;
    const int y = getHeight() / 2 - h / 2;
    // Pictures are drawn with the context's current opacity.
    g.setOpacity(1.0f);
    if (image.isValid())
        g.drawImage(image, x, y, w, h, 0, 0, image.getWidth(), image.getHeight());
    g.setColour(juce::Colour(150, 150, 150));
    g.drawRoundedRectangle(juce::Rectangle<int>(x, y, w, h).toFloat(), 7.0f, 5.0f);
}

void SxWizardController::mouseDown(const juce::MouseEvent&)
{
    endModalAndDelete(*this);
}
