#pragma once

#include <juce_core/juce_core.h>

class SxImageAlphaByte;
namespace juce
{
    class Component;
}

// What the jigsaw layer's auto-generate wizard asks of its layer. Every
// operation does nothing (or answers nothing) by default.
class PuzzlePiecesWizardDelegate
{
public:
    // apply: cut the puzzle anew at the next render; else a wizard setting changed.
    virtual void regenerateTiles(bool apply) { juce::ignoreUnused(apply); }
    virtual void wizardUpdated() {}
    virtual void controlChanged(juce::Component* sender) { juce::ignoreUnused(sender); }
    virtual void imageListItemChosen(juce::Component* list, int index) { juce::ignoreUnused(list, index); }
    // A shape image the user loaded from a file, for the control that asked for it.
    virtual void setCustomShape(SxImageAlphaByte* image, juce::Component* sender) { juce::ignoreUnused(image, sender); }
    // The entry of the cut-out list that made the cut-out shape the wizard opens on; empty when
    // there is no cut-out shape or it came from a file.
    virtual juce::String getOpeningCutoutShape() const { return {}; }
    virtual ~PuzzlePiecesWizardDelegate() = default;
};
