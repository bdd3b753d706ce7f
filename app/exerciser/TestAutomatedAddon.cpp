/*
 * Turns action codes into clicks, commands and slider moves on the living main component. A
 * scripted run takes its codes from getActionList and feeds them to performAction, while
 * performRandomAction picks between a save and a slider move by itself. Both look up the
 * component, screen and controls afresh for each action, and a missing one makes that step do
 * nothing to the program.
 */
#include "TestAutomatedAddon.h"

#include "AppCommands.h"
#include "GenericAppComponent.h"
#include "MainScreen.h"
#include "PresetManager.h"
#include "SxComponentTree.h"
#include "SxSliderBase.h"

namespace
{
    // A random index below count; count must be above 0.
    int randomIndex(juce::Random& random, int count)
    {
        // With count 4, a draw of 0.6 gives 2.4, cut down to 2. The cap covers a product that
        // rounds up to count itself; a count of 0 would give -1.
        return juce::jmin(count - 1, int(random.nextFloat() * float(count)));
    }

    // The selected layer, else the first effect layer; null with neither.
    Layer* layerToAdjust(GenericAppComponent& component)
    {
        LayerManager* stack = component.getLayerStack();
        if (stack == nullptr)
            return nullptr;
        if (Layer* selected = stack->getSelectedLayer())
            return selected;
        return stack->getFirstEffectLayer();
    }

    // The sliders on the layer's Adjust pages that a user could move: showing
    // and enabled.
    juce::Array<SxSliderBase*> movableSliders(const Layer& layer)
    {
        juce::Array<SxSliderBase*> sliders;
        for (LayerPanel* page : layer.getUIComponents())
        {
            const auto* pageComponent = dynamic_cast<const juce::Component*>(page);
            // A page that isn't a component has no children to search.
            if (pageComponent == nullptr)
                continue;
            juce::Array<juce::Component*> below;
            sx::collectDescendants(*pageComponent, below);
            // The search covers nested children too, so sliders inside groups on a page are found.
            for (juce::Component* component : below)
                if (auto* slider = dynamic_cast<SxSliderBase*>(component);
                    slider != nullptr && slider->isEnabled() && sx::isShowing(*slider))
                    sliders.add(slider);
        }
        return sliders;
    }
} // namespace

juce::Array<int> TestAutomatedAddon::getActionList()
{
    // Codes 10 and 11 have no case in performAction and act as pauses. The undo and redo come
    // straight after a slider move, and the save ends the fixed part, so extra actions run after
    // it.
    juce::Array<int> list { 10, 10, 11, 1, 1, 2, 3, 10, 11, 4, 4, 10, 10, 11, 10, 4, 5, 6, 2, 1, 4, 4, 0 };
    list.addArray(getExtraActions());
    return list;
}

void TestAutomatedAddon::performAction(int code)
{
    GenericAppComponent* component = GenericAppComponent::getInstance();
    if (component == nullptr)
        return;
    juce::Random& random = juce::Random::getSystemRandom();
    switch (code)
    {
    case 0:
        show("Image Save Hires");
        // False asks for a direct call, so the command has been carried out when invoke returns.
        component->getCommandTarget().invoke(juce::ApplicationCommandTarget::InvocationInfo(AppCommandIDs::saveImage),
                                             false);
        break;
    case 1:
        clickRandomPreset(random);
        break;
    case 2:
        show("Randomized Global");
        clickButton("randomizeButton");
        break;
    case 3:
        show("Crop");
        // Set before the click, which is delivered later, and set even if the button isn't found.
        cropRequested = true;
        clickButton("cropButton");
        break;
    case 4:
        moveRandomSlider(random);
        break;
    case 5:
        show("Undo");
        component->undo();
        break;
    case 6:
        show("Redo");
        component->redo();
        break;
    case 12:
        show("Zoom In");
        clickButton("zoomInButton");
        break;
    case 13:
        show("Zoom Out");
        clickButton("zoomOutButton");
        break;
    default:
        break;
    }
}

void TestAutomatedAddon::performRandomAction()
{
    // Only slider moves draw from this generator; the choice between save and slider draws from
    // the system one.
    if (ownRandom == nullptr)
        ownRandom = std::make_unique<juce::Random>(juce::Random::getSystemRandom().nextInt64());
    // The product is cut down to 0 to 99, and 0 to 49 save: 50 of 100 values. A draw of 0.499
    // gives 49 and saves, 0.5 gives 50 and moves a slider.
    if (int(juce::Random::getSystemRandom().nextFloat() * 100.0f) <= 49)
    {
        show("Image Save Hires");
        clickButton("savePhotoButton");
        return;
    }
    moveRandomSlider(*ownRandom);
}

void TestAutomatedAddon::show(const juce::String& text)
{
    // Sent synchronously, so label listeners have heard the text before the action goes on.
    if (statusLabel != nullptr)
        statusLabel->setText(text, juce::sendNotificationSync);
}

void TestAutomatedAddon::clickButton(const juce::String& name)
{
    if (GenericAppComponent* component = GenericAppComponent::getInstance())
        if (MainScreen* screen = component->getScreen())
            if (juce::Button* button = screen->getButton(name))
                button->triggerClick();
}

void TestAutomatedAddon::clickRandomPreset(juce::Random& random)
{
    GenericAppComponent* component = GenericAppComponent::getInstance();
    MainScreen* screen = component != nullptr ? component->getScreen() : nullptr;
    // A style browser of another type gives null here and ends the action.
    auto* browser = screen != nullptr ? dynamic_cast<PresetManager*>(screen->styleBrowser.get()) : nullptr;
    PresetImageList* list = browser != nullptr ? browser->getImageList() : nullptr;
    if (list == nullptr || list->getPresetFiles().isEmpty())
        return;
    const int index = randomIndex(random, list->getPresetFiles().size());
    juce::ImageButton* thumbnail = list->getThumbnail(index);
    // Left before show, so the label never names a preset that wasn't clicked.
    if (thumbnail == nullptr)
        return;
    thumbnail->triggerClick();
    show("Clicking Preset : " + list->getPresetFiles()[index].getFileNameWithoutExtension());
}

void TestAutomatedAddon::moveRandomSlider(juce::Random& random)
{
    GenericAppComponent* component = GenericAppComponent::getInstance();
    const Layer* layer = component != nullptr ? layerToAdjust(*component) : nullptr;
    if (layer == nullptr)
        return;
    const juce::Array<SxSliderBase*> sliders = movableSliders(*layer);
    if (sliders.isEmpty())
        return;
    // Counts only the movable sliders, so the same slider can have another index once a page shows
    // or enables others.
    const int index = randomIndex(random, sliders.size());
    SxSliderBase& slider = *sliders[index];
    // A place along the track from 0 up to, but not including, 1. On an even track from 0 to 200,
    // 0.25 becomes the value 50; a skewed track is converted by the slider.
    const double position = random.nextFloat();
    {
        // As a drag that ends at the new place: the slider's listeners hear its
        // start and end, so the layer takes the value as from the user's hand.
        const juce::Slider::ScopedDragNotification drag(slider);
        slider.setValue(slider.proportionOfLengthToValue(position), juce::sendNotificationAsync);
    }
    show("Moved Slider : " + juce::String(index));
}
