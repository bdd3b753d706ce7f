/*
 * Builds a text button's caption as a child label that follows the button's size.
 */
#include "SxButtonLabel.h"

#include "SxComponentTree.h"

juce::Label* sx::addButtonLabel(juce::Component& button, const juce::String& text)
{
    if (text.isEmpty())
        return nullptr;
    auto label = std::make_unique<juce::Label>(button.getName() + "label", text);
    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    button.addAndMakeVisible(*label);
    sx::setBounds(*label, "0, 0, left + parent.width, top + parent.height");
    // Ownership is given up only once the label is a child, because from then on the button
    // deletes it.
    return label.release();
}
