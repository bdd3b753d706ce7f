#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the main screen's buttons ask of the main component, one operation a
// button. Each answer-less operation acts at once.
class ScreenActions
{
public:
    virtual ~ScreenActions() = default;

    virtual void getPhoto() = 0;
    virtual void saveImage() = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
    virtual void applyRandomEffect() = 0;
    // The Adjust panel's randomise button, passed to the style browser.
    virtual void randomizeCurrentEffect() = 0;
    virtual bool offersProductTips() = 0;
    virtual void showProductTips() = 0;
    virtual void showProductInfo() = 0;
    virtual void showProductsPage() = 0;
    virtual void showNews(juce::Component& newsButton) = 0;
    // False when refused (a slide or a close is running).
    virtual bool showColumn() = 0;
    virtual bool hideColumn() = 0;
    virtual bool closePreferences() = 0;
    // Whether a photo with pixels is open.
    virtual bool hasImageOnCanvas() = 0;
    virtual void showOriginal(bool show) = 0;
    virtual bool isHost(int n) const = 0;
    // Ends the program without applying anything to the host.
    virtual void quitWithoutApplying() = 0;
};

// Calls the operation a main-screen button's component name stands for, then
// (in a host, unless a refused action or a compare without a photo stopped it)
// the quit alert's answers. Names compare exactly; an unknown name does
// nothing but the host step.
void dispatchByName(juce::Component& sender, ScreenActions& actions);
