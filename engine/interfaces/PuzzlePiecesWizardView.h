#pragma once

#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

#include <juce_core/juce_core.h>

namespace juce
{
    class Component;
}

// The jigsaw layer's auto-generate wizard as the layer sees it: the UI side
// that shows the layer's controls answers for the wizard's lists and buttons,
// so the layer never reads a kit control. Message thread only.
class PuzzlePiecesWizardView
{
public:
    virtual ~PuzzlePiecesWizardView() = default;

    // A list of the wizard or of the layer's panels chose the entry at index.
    virtual void imageListItemChosen(juce::Component* list, int index) = 0;
    // The wizard loaded a shape image for the button that asked for it.
    virtual void customShapeLoaded(SxRef<SxImageAlphaByte> image, juce::Component* sender) = 0;
    // The name of the entry chosen in the open wizard's conform list; empty without an open wizard.
    virtual juce::String getChosenConformShape() const = 0;
    // The layout tool's selection changed while the wizard is open.
    virtual void layoutSelectionChanged() = 0;
};
