#include "AboutBox.h"

#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxInputCloseComponent.h"
#include "SxKitImages.h"
#include "SxLabel.h"
#include "SxRoundedComponent.h"

namespace AboutBox
{
    namespace
    {
        void addLabel(juce::Component& box, const juce::String& name, const juce::String& text,
                      const juce::String& bounds)
        {
            auto* label = new SxLabel(name, text);
            label->setColour(juce::Label::textColourId, juce::Colour(uint8_t(250), uint8_t(250), uint8_t(250)));
            label->setFont(juce::Font(15.0f, juce::Font::plain));
            label->setJustificationType(juce::Justification::left);
            label->setInterceptsMouseClicks(false, false);
            box.addAndMakeVisible(label);
            sx::setBounds(*label, bounds);
        }
    } // namespace

    SxInputCloseComponent* show(juce::Component& mainComponent, const juce::String& productName)
    {
        auto* box = new SxInputCloseComponent("aboutBox");
        mainComponent.addAndMakeVisible(box);
        sx::setBounds(*box, "((effectControlComponent.left) / 2) - 200, ((presetControlComponent.top) / 2) - 98, "
                            "left + 400, top + 266");

        auto* rounded = new SxRoundedComponent("aboutBoxRounded", 4.5f);
        box->addAndMakeVisible(rounded);
        sx::setBounds(*rounded, "0, 0, left + parent.width, top + parent.height");

        auto* icon = new SxImageComponent({});
        icon->setImage(SxKitImages::get().getProductIcon(), juce::RectanglePlacement::stretchToFit);
        rounded->addAndMakeVisible(icon);
        sx::setBounds(*icon, "34, 33, left + 130, top + 130");

        addLabel(*box, "AboutBoxNameLabel", productName + " - x64", "174, 33, left + 190, top + 20");
        addLabel(*box, "AboutBoxVersionLabel", juce::String("Version : ") + versionText,
                 "174, 89, left + 190, top + 20");
        return box;
    }
} // namespace AboutBox
