#pragma once

#include "EaseComponentAnimator.h"
#include "OnlineConfig.h"
#include "SxComponent.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxThreeImageButton.h"
#include "WebFetcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

// What the info wizard asks of the main component.
class SxInfoWizardCallback
{
public:
    virtual ~SxInfoWizardCallback() = default;
    // The link "infoPage" (any letter case): the product information page.
    virtual void showProductInfo() {}
    // Any other link.
    virtual void openURL(juce::String url) { juce::ignoreUnused(url); }
    virtual bool isInterestedInFileDrag(const juce::StringArray& files)
    {
        juce::ignoreUnused(files);
        return false;
    }
    // Files dropped on the wizard (which closes first), at (x, y) in the wizard.
    virtual void filesDropped(const juce::StringArray& files, int x, int y) { juce::ignoreUnused(files, x, y); }
};

// What one info wizard shows.
struct SxInfoWizardPages
{
    std::vector<juce::Image> pages;
    // Names the setting "SxInfoWizardControllerShouldOpen_<key>", written
    // empty whenever the wizard opens.
    juce::String key;
    // "infoPage" (any letter case), a web address, or empty for no link button.
    juce::String link;
    juce::Point<float> pageSize { 680.0f, 477.0f };
};

// The info wizard: a modal overlay on the main component (SxAppHost) showing
// pages of pictures above a 35-pixel bar with arrows, page dots (both only
// with two pages or more) and an optional "More Info..." link button. A click
// on a page goes to the next one; a click on the last page, a mouse release
// outside the wizard, or a file drop closes it. Its frame is a rounded
// rectangle (corner 10, inset 2), filled (59, 59, 59) and outlined in white,
// 3 pixels wide; the page fills it above the bar.
//
// show() makes it, places it by the main component's "effectControlComponent"
// and "presetControlComponent", and begins its modal panel; nothing waits for
// it. When it closes it ends its modal panel, runs onClosed and deletes itself
// after the current message.
//
// The newsletter sign-up: an owner that gives the wizard a sign-up row
// (setSignUpRow) lets the user send an address; the request
// "<server>/style/js/newsletterparams.php?email=<address>&message=<product
// name>" runs on a worker thread. Only a 2xx reply sets
// "SxInfoWizardPageSignedUp", shows the toast "Registered" and fades the row
// out; an address that does not look like one (one "@", no blanks, at most
// 254 characters), the online parts being off or any other reply shows "Sign-up
// failed" and stores nothing.
class SxInfoWizardController : public SxComponent,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget,
                               public juce::TextEditor::Listener,
                               private juce::AsyncUpdater
{
public:
    static constexpr int bottomBarHeight = 35;

    // Shows a wizard on the installed host's main component; null (and
    // onClosed runs at once) when there is no host or no page.
    static SxInfoWizardController* show(SxInfoWizardPages pages, OnlineConfig config, SxInfoWizardCallback* callback,
                                        std::function<void()> onClosed);
    ~SxInfoWizardController() override;

    // The owner's sign-up row (all three needed): the address field, the
    // button "submitButton" and a caption faded out with them.
    void setSignUpRow(std::unique_ptr<juce::TextEditor> field, std::unique_ptr<juce::Button> submit,
                      std::unique_ptr<juce::Component> caption);

    virtual void layoutPages();
    virtual void updatePageDots();
    virtual void submitEmail();

    // Whether the address may be sent.
    static bool isPlausibleAddress(const juce::String& address);

    int getCurrentPage() const { return currentPage; }
    const juce::Path& getOutline() const { return outline; }
    // Whether a sign-up request runs.
    bool isSigningUp() const { return signUpThread != nullptr; }

    void mouseDown(const juce::MouseEvent& event) override;
    // A press on the last page closes the wizard when it is released, so that
    // the release too stays with the wizard and reaches nothing beneath it.
    void mouseUp(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void inputAttemptOnMouseUpWhenModal() override;
    void buttonClicked(juce::Button* button) override;
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

private:
    class SignUpThread;

    SxInfoWizardController(SxInfoWizardPages pages, OnlineConfig config, SxInfoWizardCallback* callback,
                           std::function<void()> onClosed);
    void build();
    void close();
    void showPage();
    void signUpFinished(bool signedUp);
    void showToast(const juce::String& text);
    void handleAsyncUpdate() override;

    int currentPage = 0;
    const SxInfoWizardPages content;
    const OnlineConfig config;
    SxInfoWizardCallback* const callback;
    std::function<void()> onClosed;
    SxImageButton* rightButton = nullptr;
    SxImageButton* leftButton = nullptr;
    SxThreeImageButton* urlButton = nullptr;
    juce::TextEditor* emailField = nullptr;
    juce::Button* submitButton = nullptr;
    juce::Component* caption = nullptr;
    std::vector<SxImageComponent*> pageDots;
    SxComponent* dotHolder = nullptr;
    EaseComponentAnimator animator;
    juce::Path outline;
    bool closing = false;
    bool closeOnRelease = false;
    std::unique_ptr<SignUpThread> signUpThread;

    JUCE_DECLARE_NON_COPYABLE(SxInfoWizardController)
};
