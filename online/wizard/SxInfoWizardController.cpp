/*
 * Runs the wizard from creation to deferred deletion: show() builds the child components and opens
 * the modal panel, and the input handlers then change currentPage and refresh through showPage().
 * A sign-up goes from submitEmail() to a worker thread and comes back through handleAsyncUpdate()
 * to signUpFinished(), so the worker itself touches no component. The ways of closing meet in
 * close(), which acts once and leaves the deletion to a later message. The child components are
 * held by raw pointers and live until the wizard's destructor.
 */
#include "SxInfoWizardController.h"

#include "SxAlertFadeMessage.h"
#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

// The sign-up request; it reports to the wizard through its asynchronous update.
class SxInfoWizardController::SignUpThread : public juce::Thread
{
public:
    SignUpThread(const juce::String& requestURL, juce::AsyncUpdater& wizard)
        : juce::Thread("SxInfoWizardControllerEmailThread"), url(requestURL), owner(wizard)
    {
    }

    ~SignUpThread() override
    {
        // Cancelling comes before the unlimited wait so that a running fetch can end early. Both
        // must happen here: the members, fetcher among them, are destroyed before the Thread base,
        // and run() still uses them.
        fetcher.cancel();
        waitForThreadToExit(-1);
    }

    void run() override
    {
        const int status = fetcher.get(url, FetchLimits::text()).status;
        // Written before the update is triggered. A status of 204 counts as signed up, 302 or 404
        // does not.
        signedUp = status >= 200 && status < 300;
        owner.triggerAsyncUpdate();
    }

    // Read after the thread has ended.
    bool signedUp = false;

private:
    const juce::String url;
    juce::AsyncUpdater& owner;
    WebFetcher fetcher;
};

namespace
{
    juce::String number(float value)
    {
        return juce::String(value);
    }

    juce::Image uiImage(const char* name)
    {
        return SxKitImages::get().getUIImage(name);
    }

    void setArrowImages(SxImageButton& button, const char* normal, const char* pressed)
    {
        const auto none = juce::Colours::transparentBlack;
        sx::setButtonImages(button, true, false, true, uiImage(normal), 1.0f, none, uiImage(pressed), 0.8f, none,
                            uiImage(pressed), 1.0f, none);
    }
} // namespace

// The returned pointer is not the caller's to delete: the wizard becomes a child of the main
// component and deletes itself after closing. A null result means onClosed has already run, if one
// was given.
SxInfoWizardController* SxInfoWizardController::show(SxInfoWizardPages pages, OnlineConfig config,
                                                     SxInfoWizardCallback* callback, std::function<void()> onClosed)
{
    auto* host = SxAppHost::getInstance();
    // An empty page list must be turned away here, because paint() indexes the pages without a
    // test of its own.
    if (host == nullptr || host->getMainComponent() == nullptr || pages.pages.empty())
    {
        if (onClosed)
            onClosed();
        return nullptr;
    }
    auto* wizard = new SxInfoWizardController(std::move(pages), std::move(config), callback, std::move(onClosed));
    wizard->build();
    return wizard;
}

SxInfoWizardController::SxInfoWizardController(SxInfoWizardPages pages, OnlineConfig onlineConfig,
                                               SxInfoWizardCallback* wizardCallback, std::function<void()> closed)
    : SxComponent(juce::String()), content(std::move(pages)), config(std::move(onlineConfig)), callback(wizardCallback),
      onClosed(std::move(closed))
{
}

SxInfoWizardController::~SxInfoWizardController()
{
    // The thread goes first: once it has ended it can trigger no further update, so cancelling
    // then removes the last one that may be waiting. In the other order the worker could post an
    // update to a wizard being destroyed.
    signUpThread.reset();
    cancelPendingUpdate();
    deleteChildrenLastFirst(*this);
}

void SxInfoWizardController::build()
{
    auto& host = *SxAppHost::getInstance();
    auto& main = *host.getMainComponent();
    main.addAndMakeVisible(this);
    // The size is the page plus the bar: the default page gives 680 by 477 + 35 = 512. The 340 in
    // the left position is half the default width and does not follow pageSize.
    sx::setBounds(*this,
                  "((effectControlComponent.left) / 2) - 340, ((presetControlComponent.top) / 2) - 230, left + " +
                      number(content.pageSize.x) + ", top + " + number(content.pageSize.y) + " + 35");
    repaint();

    const int pageCount = int(content.pages.size());
    // Dots and arrows are made even for a single page and merely stay hidden, so showPage() can
    // use them without null tests.
    const bool paged = pageCount >= 2;
    // Each dot is 9 pixels wide and followed by a gap of 10, and the last gap is dropped. Three
    // pages give 19 * 3 - 10 = 47, with the dots starting at 0, 19 and 38.
    const int dotRow = 19 * pageCount - 10;
    dotHolder = new SxComponent("wizardPageHolderComp");
    addChildComponent(dotHolder);
    dotHolder->setVisible(paged);
    sx::setBounds(*dotHolder, juce::String::formatted("(parent.width / 2) - (%d / 2), parent.height - %d, left + %d, "
                                                      "top + %d",
                                                      dotRow, bottomBarHeight, dotRow, bottomBarHeight));
    for (int i = 0; i < pageCount; ++i)
    {
        auto* dot = new SxImageComponent(juce::String::formatted("PageButton%d", i));
        dotHolder->addAndMakeVisible(dot);
        sx::setBounds(*dot, juce::String::formatted("%d, (parent.height / 2) - (9/2) - 2, left + 9, top + 9", 19 * i));
        dot->setImage(uiImage(i == 0 ? "BlueButton" : "BlueButtonDisabled"));
        pageDots.push_back(dot);
    }

    rightButton = new SxImageButton("rightButton");
    addChildComponent(rightButton);
    rightButton->setVisible(paged);
    setArrowImages(*rightButton, "ui_arrow-right", "ui_arrow-right_down");
    rightButton->addListener(this);
    // The integer division makes this 35 / 2 + 18 = 35, so the arrow's top edge lies exactly on
    // the top of the bar.
    sx::setBounds(*rightButton, juce::String::formatted("parent.width - 51, parent.height - %d, left + 41, top + 30",
                                                        bottomBarHeight / 2 + 18));

    leftButton = new SxImageButton("leftButton");
    addChildComponent(leftButton);
    leftButton->setVisible(paged);
    setArrowImages(*leftButton, "ui_arrow-left", "ui_arrow-left_down");
    leftButton->addListener(this);
    sx::setBounds(*leftButton,
                  juce::String::formatted("10, parent.height - %d, left + 41, top + 30", bottomBarHeight / 2 + 18));
    // The wizard opens on page 0, where there is nothing to go back to; showPage() keeps this up
    // to date from then on.
    leftButton->setEnabled(false);

    urlButton = new SxThreeImageButton("urlButton", "More Info...");
    addChildComponent(urlButton);
    urlButton->setVisible(content.link.isNotEmpty());
    urlButton->addListener(this);
    // The button ends 61 pixels from the right edge, which leaves 10 between it and the right
    // arrow at 51.
    sx::setBounds(*urlButton, juce::String::formatted("parent.width - 51 - 100 - 10, parent.height - %d, left + 100, "
                                                      "top + 23",
                                                      bottomBarHeight / 2 + 14));

    auto& settings = host.getSettings();
    // Stored before the panel opens, so the setting does not depend on how or whether the wizard
    // is closed.
    settings.setValue("SxInfoWizardControllerShouldOpen_" + content.key, juce::var());
    host.saveSettings();
    host.beginModalPanel(this, false);
}

// Takes over the three parts as children; all must be non-null, since listeners are added without
// a test. No bounds are set here, so placing the row is left to the owner.
void SxInfoWizardController::setSignUpRow(std::unique_ptr<juce::TextEditor> field, std::unique_ptr<juce::Button> submit,
                                          std::unique_ptr<juce::Component> rowCaption)
{
    emailField = field.release();
    submitButton = submit.release();
    caption = rowCaption.release();
    for (auto* part :
         { static_cast<juce::Component*>(emailField), static_cast<juce::Component*>(submitButton), caption })
        addAndMakeVisible(part);
    emailField->addListener(this);
    submitButton->addListener(this);
}

bool SxInfoWizardController::isPlausibleAddress(const juce::String& address)
{
    // Comparing the first and last "@" rejects "a@b@c". Text without any "@" gives -1 for both and
    // passes this test, but fails the one below.
    if (address.isEmpty() || address.length() > 254 || address.containsAnyOf(" \t\r\n") ||
        address.indexOfChar('@') != address.lastIndexOfChar('@'))
        return false;
    const int at = address.indexOfChar('@');
    // Something must stand on both sides of the "@": "a@b" passes with at = 1, while "@b" (at = 0)
    // and "a@" (1 is not below 1) fail.
    return at > 0 && at < address.length() - 1;
}

void SxInfoWizardController::layoutPages()
{
    repaint();
    const auto area = getLocalBounds().toFloat().reduced(2.0f);
    // The outline is rebuilt on each resize and used by paint() for clipping, filling and
    // stroking. A wizard of 680 by 512 gets a rectangle at (2, 2) of 676 by 508.
    outline.clear();
    outline.addRoundedRectangle(area.getX(), area.getY(), juce::jmax(0.0f, area.getWidth()),
                                juce::jmax(0.0f, area.getHeight()), 10.0f);
}

void SxInfoWizardController::updatePageDots()
{
    for (size_t i = 0; i < pageDots.size(); ++i)
    {
        const juce::Image wanted = uiImage(int(i) == currentPage ? "BlueButton" : "BlueButtonDisabled");
        // juce::Image compares by shared pixel data, not pixel by pixel, so a dot that already
        // holds the wanted picture is left alone.
        if (pageDots[i]->getImage() != wanted)
            pageDots[i]->setImage(wanted);
    }
}

void SxInfoWizardController::submitEmail()
{
    // The row is optional, and a running request blocks a second one, whether it comes from the
    // button or the Return key.
    if (emailField == nullptr || submitButton == nullptr || caption == nullptr || isSigningUp())
        return;
    const juce::String address = emailField->getText().trim();
    const juce::String path = config.urlFor("/style/js/newsletterparams.php");
    if (!isPlausibleAddress(address) || path.isEmpty())
    {
        signUpFinished(false);
        return;
    }
    const juce::URL request =
        juce::URL(path).withParameter("email", address).withParameter("message", config.productName);
    // The cast has to be made here: AsyncUpdater is a private base, so the conversion would not
    // compile inside make_unique.
    signUpThread = std::make_unique<SignUpThread>(request.toString(true), static_cast<juce::AsyncUpdater&>(*this));
    signUpThread->startThread();
}

void SxInfoWizardController::handleAsyncUpdate()
{
    if (signUpThread == nullptr)
        return;
    // The update is triggered from within run(), so the thread may still be finishing. Waiting for
    // its end makes signedUp ready to read.
    signUpThread->waitForThreadToExit(-1);
    const bool signedUp = signUpThread->signedUp;
    // Dropped before the result is reported, so isSigningUp() is false again and the user can
    // retry after a failure.
    signUpThread.reset();
    signUpFinished(signedUp);
}

void SxInfoWizardController::signUpFinished(bool signedUp)
{
    // The row stays in place on failure. This path is also reached straight from submitEmail(),
    // with no thread involved, when the address or the server path is unusable.
    if (!signedUp)
    {
        showToast("Sign-up failed");
        return;
    }
    if (auto* host = SxAppHost::getInstance())
    {
        host->getSettings().setValue("SxInfoWizardPageSignedUp", true);
        host->saveSettings();
    }
    showToast("Registered");
    // The parts cannot be null here, because success needs a request and submitEmail() starts one
    // only with the whole row present. They are faded, not deleted.
    for (auto* part :
         { static_cast<juce::Component*>(emailField), static_cast<juce::Component*>(submitButton), caption })
        animator.fadeOut(part, 1000);
}

void SxInfoWizardController::mouseDown(const juce::MouseEvent& event)
{
    // Presses on the bar turn no page: at a height of 512, any y above 477 is ignored.
    if (event.y > getHeight() - bottomBarHeight)
        return;
    if (currentPage >= int(content.pages.size()) - 1)
        closeOnRelease = true;
    else
        buttonClicked(rightButton);
}

void SxInfoWizardController::mouseUp(const juce::MouseEvent&)
{
    // The flag is set only by a press on the last page, so releasing after a press that merely
    // turned the page closes nothing.
    if (closeOnRelease)
        close();
}

void SxInfoWizardController::paint(juce::Graphics& g)
{
    g.setOpacity(1.0f);
    // The clip comes first so that the square corners of the page picture are cut to the rounded
    // frame. The stroke comes last, or the picture would cover it.
    g.reduceClipRegion(outline);
    g.setColour(juce::Colour(59, 59, 59));
    g.fillPath(outline);
    const auto& page = content.pages[size_t(juce::jlimit(0, int(content.pages.size()) - 1, currentPage))];
    // The whole picture is stretched to the area above the bar, without keeping its proportions.
    g.drawImage(page, 0, 0, getWidth(), getHeight() - bottomBarHeight, 0, 0, page.getWidth(), page.getHeight());
    g.setColour(juce::Colours::white);
    g.strokePath(outline, juce::PathStrokeType(3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

void SxInfoWizardController::resized()
{
    layoutPages();
}

void SxInfoWizardController::inputAttemptOnMouseUpWhenModal()
{
    close();
}

void SxInfoWizardController::buttonClicked(juce::Button* button)
{
    const int lastPage = int(content.pages.size()) - 1;
    currentPage = juce::jlimit(0, lastPage, currentPage);
    // An arrow at its end of the range matches no branch, so the click does nothing. This also
    // makes it harmless for mouseDown() to pass rightButton in directly.
    if (button == rightButton && currentPage < lastPage)
    {
        ++currentPage;
        showPage();
    }
    else if (button == leftButton && currentPage > 0)
    {
        --currentPage;
        showPage();
    }
    else if (button == urlButton && callback != nullptr)
    {
        if (content.link.equalsIgnoreCase("infoPage"))
            callback->showProductInfo();
        else
            callback->openURL(content.link);
    }
    else if (button != nullptr && button == submitButton)
    {
        submitEmail();
    }
}

void SxInfoWizardController::showPage()
{
    leftButton->setEnabled(currentPage > 0);
    rightButton->setEnabled(currentPage < int(content.pages.size()) - 1);
    updatePageDots();
    repaint();
}

bool SxInfoWizardController::isInterestedInFileDrag(const juce::StringArray& files)
{
    return callback != nullptr && callback->isInterestedInFileDrag(files);
}

void SxInfoWizardController::filesDropped(const juce::StringArray& files, int x, int y)
{
    close();
    // Still valid after close(), because the wizard's deletion waits for a later message.
    if (callback != nullptr)
        callback->filesDropped(files, x, y);
}

void SxInfoWizardController::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    editor.giveAwayKeyboardFocus();
    submitEmail();
}

void SxInfoWizardController::close()
{
    if (closing)
        return;
    // Set before anything outside is called, so a nested close() returns at once and onClosed runs
    // no more than once.
    closing = true;
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
    setVisible(false);
    if (onClosed)
        onClosed();
    // close() is called from the wizard's own mouse and drop handlers, so deleting at once would
    // destroy the object they are running in. The SafePointer turns null if the wizard is deleted
    // before the message arrives, and deleting null does nothing.
    juce::MessageManager::callAsync([wizard = juce::Component::SafePointer<SxInfoWizardController>(this)]
                                    { delete wizard.getComponent(); });
}

void SxInfoWizardController::showToast(const juce::String& text)
{
    // It deletes itself once faded out, or goes with the wizard.
    new SxAlertFadeMessage("sxInfoWizardFadeMessage", text, this);
}
