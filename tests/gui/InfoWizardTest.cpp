/*
 * Drives the info wizard with simulated mouse input and snapshots, covering its layout, paging,
 * closing, link button, file drops and sign-up. A test builds a WizardScene, whose show() opens a
 * wizard on the host's main component, and then pumps messages until the expected change has come.
 * Closing is observed twice: a SafePointer turns null once the wizard is deleted, and the scene
 * counts the closing callbacks. Sign-up requests go to a local test server that supplies the reply
 * and records what was asked for.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComponentTree.h"
#include "SxInfoWizardController.h"
#include "SxKitImages.h"
#include "TestHttpServer.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const juce::Colour barGrey(59, 59, 59);

    juce::Image solid(juce::Colour colour, int width, int height)
    {
        // The pixels are left uninitialised here because the fill that follows covers the whole
        // picture.
        juce::Image picture(juce::Image::ARGB, width, height, false);
        picture.clear(picture.getBounds(), colour);
        return picture;
    }

    // Plays the wizard's owner and keeps what it is told: how often product information was asked
    // for, and the links and files in order of arrival. It accepts any file drag, so a refused
    // drag cannot come from this side.
    class RecordingWizardCallback : public SxInfoWizardCallback
    {
    public:
        void showProductInfo() override { ++productInfoShown; }
        void openURL(juce::String url) override { opened.add(url); }
        bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
        void filesDropped(const juce::StringArray& files, int, int) override { dropped.addArray(files); }

        int productInfoShown = 0;
        juce::StringArray opened;
        juce::StringArray dropped;
    };

    // The main component with the two panels the wizard is placed by, on a window.
    struct WizardScene
    {
        WizardScene()
        {
            // The wizard's bounds text refers to the panel by this ID, so the ID has to match the
            // name used there.
            presetPanel.setComponentID("presetControlComponent");
            presetPanel.setBounds(0, FakeHost::mainHeight - 140, FakeHost::mainWidth - FakeHost::columnWidth, 140);
            host.mainComponent.addAndMakeVisible(presetPanel);
            images.putUIImage("BlueButton", solid(juce::Colours::blue, 18, 18));
            images.putUIImage("BlueButtonDisabled", solid(juce::Colours::grey, 18, 18));
            // The arrow pictures measure 82 by 60, twice the 41 by 30 bounds expected of the arrow
            // buttons.
            for (const char* arrow : { "ui_arrow-right", "ui_arrow-right_down", "ui_arrow-left", "ui_arrow-left_down" })
                images.putUIImage(arrow, solid(juce::Colours::orange, 82, 60));
        }

        // A wizard still open belongs to the main component, as in the program.
        ~WizardScene()
        {
            // Deleting a component takes it out of its parent and shifts the children after it, so
            // the loop counts down and the indices still to come stay valid.
            for (int i = host.mainComponent.getNumChildComponents(); --i >= 0;)
                if (auto* open = dynamic_cast<SxInfoWizardController*>(host.mainComponent.getChildComponent(i)))
                {
                    // The modal state ends while the wizard still exists, and the deletion
                    // follows.
                    host.endModalPanel(open);
                    delete open;
                }
        }

        // Opens a wizard on the scene and handles the pending messages before handing it back. The
        // pointer does not pass ownership: the wizard may delete itself on closing, and the scene
        // deletes one that is still open. The closing callback captures the scene, which therefore
        // has to outlive the wizard.
        SxInfoWizardController* show(std::vector<juce::Image> pages, const juce::String& link = {})
        {
            OnlineConfig config;
            config.server = juce::String(server.base());
            config.productName = "Zarnello Pro";
            // The page area of 680 by 477 is half of the 1360 by 954 pictures that pagesOf()
            // makes.
            SxInfoWizardPages content { std::move(pages), "failedToLoadCustomShapeWizard", link, { 680.0f, 477.0f } };
            auto* wizard = SxInfoWizardController::show(std::move(content), config, &callback, [this] { ++closed; });
            EXPECT_TRUE(dispatchPendingMessages());
            return wizard;
        }

        // Turns a point inside the wizard into main component coordinates by adding the wizard's
        // expected position, so (340, 200) becomes (490, 300). It goes wrong if the layout moves
        // the wizard away from (150, 100).
        juce::Point<int> wizardPoint(int x, int y) const { return { 150 + x, 100 + y }; }

        TestHttpServer server;
        // The window below is initialised from this host's main component, so the host must be
        // declared before it. Members are destroyed in reverse order, which also takes the window
        // down before the host.
        FakeHost host;
        TestImageStore images;
        juce::Component presetPanel { "presetPanel" };
        RecordingWizardCallback callback;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
        int closed = 0;
    };

    std::vector<juce::Image> pagesOf(std::initializer_list<juce::Colour> colours)
    {
        std::vector<juce::Image> pages;
        for (const auto colour : colours)
            pages.push_back(solid(colour, 1360, 954));
        return pages;
    }
} // namespace

TEST(InfoWizard, OnePageShowsThePageInARoundedWhiteFrameAboveTheBarAndAClickOnItCloses)
{
    WizardScene scene;
    const juce::Colour page(200, 40, 30);
    // A SafePointer is used because the wizard deletes itself on closing; a plain pointer would
    // dangle, while this one can be tested for null.
    juce::Component::SafePointer<SxInfoWizardController> wizard = scene.show(pagesOf({ page }));
    ASSERT_NE(wizard.getComponent(), nullptr);

    EXPECT_EQ(wizard->getBounds(), juce::Rectangle<int>(150, 100, 680, 512));
    // The text gives the expected position: a left of 980 for the effect controls yields 980 / 2 -
    // 340 = 150, and a top of 660 for the preset panel yields 660 / 2 - 230 = 100. The height is
    // the 477-px page plus the 35-px bar, 512 in all.
    EXPECT_EQ(sx::boundsExpression(*wizard),
              "((effectControlComponent.left) / 2) - 340, ((presetControlComponent.top) / 2) - 230, left + 680, "
              "top + 477 + 35");
    EXPECT_TRUE(wizard->isCurrentlyModal(false));
    EXPECT_FALSE(scene.host.isToolbarEnabled());
    // The key ends in the identifier that show() puts into the page content.
    EXPECT_TRUE(scene.host.getSettings().containsKey("SxInfoWizardControllerShouldOpen_failedToLoadCustomShapeWizard"));
    // A single page needs neither arrows nor dots, and the empty link leaves the link button
    // hidden.
    for (const char* name : { "rightButton", "leftButton", "wizardPageHolderComp", "urlButton" })
        EXPECT_FALSE(sx::findDescendantByName(*wizard, name)->isVisible()) << name;

    const juce::Image shot = snapshotOf(scene.host.mainComponent);
    // The samples are the middle of the page (half of 680 and of 477), the middle of the 35-px
    // bar, and the white frame 2 or 3 px inside the left, right and bottom edges. The last sample
    // sits in the top left corner, where the rounding must keep the page from showing.
    EXPECT_TRUE(pixelNear(shot, 150 + 340, 100 + 238, page));
    EXPECT_TRUE(pixelNear(shot, 150 + 340, 100 + 512 - 17, barGrey));
    EXPECT_TRUE(pixelNear(shot, 150 + 2, 100 + 256, juce::Colours::white));
    EXPECT_TRUE(pixelNear(shot, 150 + 677, 100 + 256, juce::Colours::white));
    EXPECT_TRUE(pixelNear(shot, 150 + 340, 100 + 509, juce::Colours::white));
    EXPECT_FALSE(pixelNear(shot, 150 + 3, 100 + 3, page, 40));

    // A click on the bar does nothing; one on the page closes as it is released, and
    // neither its press nor its release reaches the button beneath the page.
    juce::TextButton beneath("beneath");
    int beneathClicks = 0;
    beneath.onClick = [&] { ++beneathClicks; };
    beneath.setBounds(juce::Rectangle<int>(100, 40).withCentre(scene.wizardPoint(340, 200)));
    scene.host.mainComponent.addAndMakeVisible(beneath);
    // A child added later lies above the earlier ones, so the wizard is brought back over the
    // button. Passing false does this without taking the keyboard focus.
    wizard->toFront(false);
    // The bar spans y = 477 to 512 inside the wizard, so y = 500 hits it and not the page.
    scene.mouse.click(scene.host.mainComponent, scene.wizardPoint(340, 500));
    pumpFor(50); // a wizard the click closed would be gone by now
    EXPECT_NE(wizard.getComponent(), nullptr);
    scene.mouse.press(scene.host.mainComponent, scene.wizardPoint(340, 200));
    pumpFor(50); // a wizard the press closed would be gone by now
    EXPECT_EQ(scene.closed, 0) << "the press alone leaves it open";
    scene.mouse.release(scene.host.mainComponent, scene.wizardPoint(340, 200));
    ASSERT_TRUE(pumpUntil([&] { return wizard.getComponent() == nullptr; }));
    EXPECT_EQ(scene.closed, 1);
    EXPECT_TRUE(scene.host.isToolbarEnabled());
    pumpFor(50); // a click passed on to the button would have come by now
    EXPECT_EQ(beneathClicks, 0);
    scene.host.mainComponent.removeChildComponent(&beneath);
}

TEST(InfoWizard, ThreePagesHaveArrowsAndDotsAndTheLastPageClosesOnAClick)
{
    WizardScene scene;
    const auto colours = { juce::Colour(200, 0, 0), juce::Colour(0, 200, 0), juce::Colour(0, 0, 200) };
    juce::Component::SafePointer<SxInfoWizardController> wizard = scene.show(pagesOf(colours));
    ASSERT_NE(wizard.getComponent(), nullptr);

    auto* holder = sx::findDescendantByName(*wizard, "wizardPageHolderComp");
    auto* right = dynamic_cast<juce::Button*>(sx::findDescendantByName(*wizard, "rightButton"));
    auto* left = dynamic_cast<juce::Button*>(sx::findDescendantByName(*wizard, "leftButton"));
    ASSERT_TRUE(holder != nullptr && right != nullptr && left != nullptr);
    EXPECT_TRUE(holder->isVisible());
    // 340 - 47 / 2, evaluated in floating point as the layout does.
    EXPECT_EQ(holder->getBounds(), juce::Rectangle<int>(316, 512 - 35, 47, 35));
    // The offset of 51 is the arrow's width of 41 plus a margin of 10, mirroring the left arrow,
    // which starts at x = 10.
    EXPECT_EQ(right->getBounds(), juce::Rectangle<int>(680 - 51, 512 - 35, 41, 30));
    EXPECT_EQ(left->getBounds(), juce::Rectangle<int>(10, 512 - 35, 41, 30));
    EXPECT_TRUE(right->isEnabled());
    EXPECT_FALSE(left->isEnabled());
    // The dots are the holder's children in page order. The scene's dot pictures are solid 18 by
    // 18 squares, so the pixel at (9, 9) tells blue from grey without touching an edge.
    auto dotColour = [&](int i)
    {
        auto* dot = dynamic_cast<juce::ImageComponent*>(holder->getChildComponent(i));
        return dot->getImage().getPixelAt(9, 9);
    };
    EXPECT_EQ(dotColour(0), juce::Colours::blue);
    EXPECT_EQ(dotColour(1), juce::Colours::grey);

    scene.mouse.click(*right, { 20, 15 });
    EXPECT_EQ(wizard->getCurrentPage(), 1);
    EXPECT_TRUE(left->isEnabled());
    EXPECT_EQ(dotColour(1), juce::Colours::blue);
    EXPECT_EQ(dotColour(0), juce::Colours::grey);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.host.mainComponent), 150 + 340, 100 + 238, juce::Colour(0, 200, 0)));

    // A click on a page that is not the last one moves on to the next instead of closing the
    // wizard.
    scene.mouse.click(scene.host.mainComponent, scene.wizardPoint(340, 200));
    EXPECT_EQ(wizard->getCurrentPage(), 2);
    EXPECT_FALSE(right->isEnabled());
    // The handler is called directly because a disabled button would swallow a mouse click. The
    // page index must stay at 2, not run past the last page.
    wizard->buttonClicked(right);
    EXPECT_EQ(wizard->getCurrentPage(), 2);
    scene.mouse.click(*left, { 20, 15 });
    EXPECT_EQ(wizard->getCurrentPage(), 1);
    // Going back to the last page first means that the next click on the page tests the closing,
    // not the paging.
    scene.mouse.click(*right, { 20, 15 });

    scene.mouse.click(scene.host.mainComponent, scene.wizardPoint(340, 200));
    ASSERT_TRUE(pumpUntil([&] { return wizard.getComponent() == nullptr; }));
    EXPECT_EQ(scene.closed, 1);
}

// With the program's own pictures: the dot of the page shown is blue and the others grey, and
// an arrow held down shows its pressed picture, not the released one.
TEST(InfoWizard, TheProgramsPicturesShowThePageDotsAndThePressedArrows)
{
    WizardScene scene;
    SxKitImages::set(nullptr); // the scene's test pictures are put back when it goes
    juce::Component::SafePointer<SxInfoWizardController> wizard =
        scene.show(pagesOf({ juce::Colour(200, 0, 0), juce::Colour(0, 200, 0) }));
    ASSERT_NE(wizard.getComponent(), nullptr);
    auto* right = dynamic_cast<juce::Button*>(sx::findDescendantByName(*wizard, "rightButton"));
    auto* left = dynamic_cast<juce::Button*>(sx::findDescendantByName(*wizard, "leftButton"));
    ASSERT_TRUE(right != nullptr && left != nullptr);

    // Two 9-px dots 19 px apart, centred in the 35-px bar: D = 28, so from x = 340 - 14.
    auto dotCentre = [&](int i) { return scene.wizardPoint(326 + 19 * i + 4, 512 - 35 + 11 + 4); };
    // Channels are compared with margins rather than as exact colours. Light grey must be more
    // than 30 brighter than the bar, whose red is 59, so the bare bar does not pass for a grey
    // dot.
    auto isBlue = [](juce::Colour c) { return c.getBlue() > c.getRed() + 60 && c.getBlue() > c.getGreen() + 30; };
    auto isLightGrey = [](juce::Colour c) { return c.getSaturation() < 0.1f && c.getRed() > barGrey.getRed() + 30; };
    auto expectDots = [&](int current)
    {
        const juce::Image shot = snapshotOf(scene.host.mainComponent);
        for (int i = 0; i < 2; ++i)
        {
            const juce::Colour seen = shot.getPixelAt(dotCentre(i).x, dotCentre(i).y);
            EXPECT_TRUE(i == current ? isBlue(seen) : isLightGrey(seen)) << "dot " << i << ": " << seen.toString();
        }
    };
    // Takes a fresh snapshot on each call, cut to the button's area in main component coordinates.
    // A clipped image shares its pixels with the full one, so createCopy() gives the result pixels
    // of its own.
    auto buttonArea = [&](juce::Button& button)
    {
        const auto area = scene.host.mainComponent.getLocalArea(&button, button.getLocalBounds());
        return snapshotOf(scene.host.mainComponent).getClippedImage(area).createCopy();
    };
    // Pixels that stand out from the bar: the arrow drawn there.
    auto ink = [](const juce::Image& area)
    {
        int count = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                count += pixelNear(area, x, y, barGrey, 40) ? 0 : 1;
        return count;
    };
    // Counts the pixels that differ by more than the tolerance. The loops follow the size of the
    // first image, so both must cover the same area.
    auto changed = [](const juce::Image& a, const juce::Image& b)
    {
        int count = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                count += pixelNear(a, x, y, b.getPixelAt(x, y), 40) ? 0 : 1;
        return count;
    };
    // Compares the arrow's released and pressed pictures. The release at the end completes a
    // click, so a call also turns the page: to page 1 for the right arrow below, then back to page
    // 0 for the left one.
    auto expectPressedLook = [&](juce::Button& arrow, const char* which)
    {
        // The pointer is parked over the page first, so the released picture is taken without the
        // mouse on the arrow.
        scene.mouse.moveTo(scene.host.mainComponent, scene.wizardPoint(340, 300));
        const juce::Image released = buttonArea(arrow);
        scene.mouse.press(arrow, { 20, 15 });
        const juce::Image held = buttonArea(arrow);
        EXPECT_GE(ink(released), 20) << which;
        EXPECT_GE(ink(held), 20) << which << " held down";
        EXPECT_GE(changed(released, held), 20) << which << " held down looks as released";
        scene.mouse.release(arrow, { 20, 15 });
    };

    expectDots(0);
    expectPressedLook(*right, "right arrow");
    ASSERT_EQ(wizard->getCurrentPage(), 1);
    expectDots(1);
    expectPressedLook(*left, "left arrow");
    EXPECT_EQ(wizard->getCurrentPage(), 0);
    expectDots(0);
}

TEST(InfoWizard, TheLinkButtonOpensTheProductInformationOrTheLink)
{
    // The word INFOPAGE as link leads to the owner's product information, while a web address is
    // handed to the owner's openURL().
    WizardScene scene;
    juce::Component::SafePointer<SxInfoWizardController> wizard =
        scene.show(pagesOf({ juce::Colours::white }), "INFOPAGE");
    auto* link = dynamic_cast<juce::Button*>(sx::findDescendantByName(*wizard, "urlButton"));
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->isVisible());
    EXPECT_EQ(link->getBounds(), juce::Rectangle<int>(680 - 161, 512 - 31, 100, 23));
    scene.mouse.click(*link, { 50, 11 });
    EXPECT_EQ(scene.callback.productInfoShown, 1);
    EXPECT_TRUE(scene.callback.opened.isEmpty());
    // The first wizard is taken down by hand, modal state first, so that the second one opens on
    // an empty scene.
    scene.host.endModalPanel(wizard);
    delete wizard.getComponent();

    wizard = scene.show(pagesOf({ juce::Colours::white }), "https://www.zarnello.example/info");
    scene.mouse.click(*sx::findDescendantByName(*wizard, "urlButton"), { 50, 11 });
    EXPECT_EQ(scene.callback.opened, juce::StringArray { "https://www.zarnello.example/info" });
    // The count is still 1 from the first wizard, so the web address did not ask for product
    // information as well.
    EXPECT_EQ(scene.callback.productInfoShown, 1);
}

TEST(InfoWizard, AFileDroppedOnItClosesItAndGoesToTheMainComponent)
{
    WizardScene scene;
    juce::Component::SafePointer<SxInfoWizardController> wizard = scene.show(pagesOf({ juce::Colours::white }));
    ASSERT_TRUE(wizard->isInterestedInFileDrag({ "/tmp/photo.jpg" }));
    wizard->filesDropped({ "/tmp/photo.jpg" }, 10, 10);
    ASSERT_TRUE(pumpUntil([&] { return wizard.getComponent() == nullptr; }));
    EXPECT_EQ(scene.callback.dropped, juce::StringArray { "/tmp/photo.jpg" });
    EXPECT_EQ(scene.closed, 1);
}

TEST(InfoWizard, AMouseReleaseOutsideItClosesIt)
{
    WizardScene scene;
    juce::Component::SafePointer<SxInfoWizardController> wizard = scene.show(pagesOf({ juce::Colours::white }));
    // The wizard starts at (150, 100), so (20, 20) is outside it but still on the main component.
    scene.mouse.click(scene.host.mainComponent, { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return wizard.getComponent() == nullptr; }));
    EXPECT_EQ(scene.closed, 1);
    EXPECT_TRUE(scene.callback.opened.isEmpty());
}

namespace
{
    // The owner's sign-up row: an address field, "submitButton" and a caption.
    struct SignUpRow
    {
        explicit SignUpRow(SxInfoWizardController& wizard)
        {
            auto editor = std::make_unique<juce::TextEditor>("emailField");
            auto button = std::make_unique<juce::TextButton>("Sign up");
            auto label = std::make_unique<juce::Label>("signUpCaption", "Newsletter");
            // The constructor used the text as the component's name too. Renaming changes the name
            // and leaves the visible text at "Sign up".
            button->setName("submitButton");
            editor->setBounds(20, 420, 300, 24);
            button->setBounds(330, 420, 80, 24);
            label->setBounds(20, 390, 300, 24);
            field = editor.get();
            submit = button.get();
            caption = label.get();
            wizard.setSignUpRow(std::move(editor), std::move(button), std::move(label));
        }

        juce::TextEditor* field;
        juce::Button* submit;
        juce::Component* caption;
    };

    // The query holds the address and the product name from the scene's configuration,
    // percent-encoded: "@" becomes %40 and the blank becomes %20.
    const std::string signUpTarget = "/style/js/newsletterparams.php?email=user%40example.org&message=Zarnello%20Pro";
} // namespace

TEST(InfoWizard, SignUpIsStoredOnlyAfterATwoHundredReply)
{
    WizardScene scene;
    scene.server.setBody(signUpTarget, "ok");
    juce::Component::SafePointer<SxInfoWizardController> wizard = scene.show(pagesOf({ juce::Colours::white }));
    SignUpRow row(*wizard);

    row.field->setText("user@example.org");
    scene.mouse.click(*row.submit, { 10, 10 });
    ASSERT_TRUE(pumpUntil([&] { return !wizard->isSigningUp(); }));
    EXPECT_EQ(scene.server.requests(), std::vector<std::string> { signUpTarget });
    // The default is false, so this passes just when true has been stored.
    EXPECT_TRUE(scene.host.getSettings().getBoolValue("SxInfoWizardPageSignedUp", false));
    EXPECT_FALSE(row.field->isVisible());
    EXPECT_FALSE(row.submit->isVisible());
    EXPECT_FALSE(row.caption->isVisible());
    auto* toast = sx::findDescendantByName(*wizard, "sxInfoWizardFadeMessage");
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(dynamic_cast<juce::Label*>(sx::findDescendantByName(*toast, "SxAlertFadeMessageLabel"))->getText(),
              "Registered");
}

TEST(InfoWizard, AFailedOrImpossibleSignUpStoresNothing)
{
    WizardScene scene;
    scene.server.setRoute(signUpTarget, TestHttpServer::Route::reply(500, "broken"));
    juce::Component::SafePointer<SxInfoWizardController> wizard = scene.show(pagesOf({ juce::Colours::white }));
    SignUpRow row(*wizard);

    // The first address is well formed and reaches the server, which answers 500. The other five
    // must be turned down before a request is sent, so the server sees one request for six
    // attempts.
    for (const char* address :
         { "user@example.org", "no-at-sign", "two@@example.org", "with blank@example.org", "@example.org", "user@" })
    {
        row.field->setText(address);
        wizard->textEditorReturnKeyPressed(*row.field);
        ASSERT_TRUE(pumpUntil([&] { return !wizard->isSigningUp(); })) << address;
    }
    EXPECT_EQ(scene.server.requests(), std::vector<std::string> { signUpTarget });
    EXPECT_FALSE(scene.host.getSettings().containsKey("SxInfoWizardPageSignedUp"));
    EXPECT_TRUE(row.field->isVisible());
    juce::StringArray toasts;
    // A failure adds a message of its own as a child of the wizard, so the six attempts must leave
    // six of them, whether the server or the address check was the cause.
    for (auto* child : wizard->getChildren())
        if (child->getName() == "sxInfoWizardFadeMessage")
            toasts.add(
                dynamic_cast<juce::Label*>(sx::findDescendantByName(*child, "SxAlertFadeMessageLabel"))->getText());
    EXPECT_EQ(toasts, juce::StringArray({ "Sign-up failed", "Sign-up failed", "Sign-up failed", "Sign-up failed",
                                          "Sign-up failed", "Sign-up failed" }));
    // The address is 250 + 6 = 256 characters long and otherwise well formed, so its length is
    // what rules it out.
    EXPECT_FALSE(SxInfoWizardController::isPlausibleAddress(juce::String::repeatedString("a", 250) + "@x.org"));
}
