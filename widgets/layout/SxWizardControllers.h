#pragma once

#include "SxComponent.h"

// Two picture cards an owner adds over its screen; each deletes itself when
// the user is done with it: it ends its modal state through the host, then
// goes after the current message (so from inside its own mouse handling). The
// owner keeps no pointer to it.

// A full-size picture, scaled into the whole component, that goes at the
// first mouse-up on it or, while it is modal, at a mouse-up outside it.
class SxSingleWizardController : public juce::Component, public sx::SxModalMouseUpTarget
{
public:
    explicit SxSingleWizardController(const juce::Image& picture);
    ~SxSingleWizardController() override;

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void inputAttemptWhenModal() override;
    void inputAttemptOnMouseUpWhenModal() override;

    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE(SxSingleWizardController)
};

// A modal picture card: a veil of black at alpha 195 over the whole component
// and the picture, drawn at half its pixel size, centred in a grey (150, 150,
// 150) rounded frame. Shown with SxAppHost::beginModalPanel; a mouse press on
// it ends that modal state and deletes it.
class SxWizardController : public SxComponent
{
public:
    SxWizardController(const juce::String& componentName, const juce::Image& picture);
    ~SxWizardController() override;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;

    juce::Image image;

private:
    JUCE_DECLARE_NON_COPYABLE(SxWizardController)
};
