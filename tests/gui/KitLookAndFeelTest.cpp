/*
 * Checks what the look-and-feel draws by painting into images or real windows and measuring the
 * pixels, and checks its alert sound with a counting subclass and with the bell reports of the X
 * server. The menu checks call the drawing method directly on a transparent image, so whatever has
 * alpha afterwards is ink. The tooltip and blocked-click checks go through windows and compare
 * sizes, colours and beep counts.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComponent.h"
#include "SxMainLookAndFeel.h"

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

using namespace testing_support;

namespace
{
    // The main look-and-feel counting its beeps instead of making them.
    class CountingLookAndFeel : public SxMainLookAndFeel
    {
    public:
        int beeps = 0;

    protected:
        // The base version is not called, so no sound is made and one call adds exactly one.
        void beep() override { ++beeps; }
    };

    // Asks for a 30 px font, taller than the 20 px row that drawMenuItem paints, so the limit on
    // the text height has to take effect.
    class LargeMenuFont : public SxMainLookAndFeel
    {
    public:
        juce::Font getPopupMenuFont() override { return juce::Font(30.0f); }
    };

    // The ink (pixels with any alpha) of an image.
    juce::Rectangle<int> inkBounds(const juce::Image& image)
    {
        // Ink at (3, 5) and (7, 2) gives x 3, y 2, width 5, height 4. An image without ink gives
        // an empty rectangle at the origin, which fails the checks on position and height below.
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
        return ink;
    }

    juce::Image drawMenuItem(SxMainLookAndFeel& lookAndFeel, const juce::String& text)
    {
        juce::Image image(juce::Image::ARGB, 200, 20, true);
        juce::Graphics g(image);
        // No highlight, tick, submenu arrow or icon is asked for, so that the ink measured is that
        // of the text.
        lookAndFeel.drawPopupMenuItem(g, { 0, 0, 200, 20 }, false, true, false, false, false, text, {}, nullptr,
                                      nullptr);
        return image;
    }
} // namespace

TEST(KitLookAndFeel, IsTheDefaultSoDesktopAndWindowChildrenDrawWithIt)
{
    // Asked before this test makes its FakeHost, so the default cannot depend on the host made
    // below.
    EXPECT_NE(dynamic_cast<SxMainLookAndFeel*>(&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);

    FakeHost host;
    TestWindow window(host.mainComponent);
    juce::Component beside("besideMain");
    // A child of the window and not of the main component, so it cannot inherit a look-and-feel
    // from the main component.
    window.addAndMakeVisible(beside);
    EXPECT_NE(dynamic_cast<SxMainLookAndFeel*>(&beside.getLookAndFeel()), nullptr);
    window.removeChildComponent(&beside);
}

TEST(KitLookAndFeel, TooltipWindowIsTheBalancedLayoutPlusEightInAWhiteFrame)
{
    const juce::String tip = "Shows the untouched photo while you hold the button";
    const auto layout = SxMainLookAndFeel::layoutTooltip(tip, juce::Colours::black);
    ASSERT_EQ(layout.getNumLines(), 2);
    EXPECT_LE(layout.getWidth(), 300.0f);
    const float first = layout.getLine(0).getLineBoundsX().getLength();
    const float second = layout.getLine(1).getLineBoundsX().getLength();
    // Lines of 160 and 120 px differ by 40, below 0.35 * 160 = 56, and pass; lines of 250 and 90
    // px differ by 160, above 87.5, and fail.
    EXPECT_LT(std::abs(first - second), 0.35f * juce::jmax(first, second)); // balanced, not greedy

    juce::TooltipWindow tooltip(nullptr, 0);
    tooltip.displayTip({ 200, 200 }, tip);
    ASSERT_TRUE(pumpUntil([&] { return tooltip.isVisible(); }));
    // The cast drops the fraction: a layout 150.6 px wide gives a window of 158 px.
    EXPECT_EQ(tooltip.getWidth(), (int)(layout.getWidth() + 8.0f));
    EXPECT_EQ(tooltip.getHeight(), (int)(layout.getHeight() + 8.0f));

    const auto image = snapshotOf(tooltip);
    const int middle = tooltip.getHeight() / 2;
    EXPECT_TRUE(pixelNear(image, 0, middle, juce::Colours::white, 0));
    EXPECT_TRUE(pixelNear(image, tooltip.getWidth() - 1, middle, juce::Colours::white, 0));
    EXPECT_TRUE(pixelNear(image, 2, middle, juce::Colour(66, 66, 66), 0));
    // The text is white and left-aligned from x = 4.
    bool whiteText = false;
    // Three rows at the top and bottom are left out so that the white frame is not taken for text.
    for (int x = 4; x < 12 && !whiteText; ++x)
        for (int y = 3; y < tooltip.getHeight() - 3 && !whiteText; ++y)
            whiteText = image.getPixelAt(x, y).getBrightness() > 0.9f;
    EXPECT_TRUE(whiteText);
    tooltip.hideTip();
}

TEST(KitLookAndFeel, MenuItemTextStartsAtTwentyFiveAndFitsTheRowHeight)
{
    SxMainLookAndFeel lookAndFeel;
    const auto ink = inkBounds(drawMenuItem(lookAndFeel, "Hill"));
    // The two pixels of play leave room for the blank space a font puts before the H.
    EXPECT_GE(ink.getX(), 25);
    EXPECT_LE(ink.getX(), 27);

    LargeMenuFont large;
    const auto largeInk = inkBounds(drawMenuItem(large, "Hill"));
    EXPECT_GE(largeInk.getX(), 25);
    EXPECT_LE(largeInk.getHeight(), 16); // at most 20 / 1.3 = 15.38 px
    // The lower bound shows that the text was shrunk to fit and not lost; without ink the height
    // would be 0.
    EXPECT_GT(largeInk.getHeight(), 8);

    // A separator: a dark line over a light one, inset 5.5 px.
    juce::Image separator(juce::Image::ARGB, 200, 20, true);
    {
        juce::Graphics g(separator);
        lookAndFeel.drawPopupMenuItem(g, { 0, 0, 200, 20 }, true, true, false, false, false, {}, {}, nullptr, nullptr);
    }
    // The lines lie on y = 10 and y = 11, so each covers half of two rows.
    EXPECT_EQ(separator.getPixelAt(100, 8).getAlpha(), 0);
    // A 1 px line centred on y = 10 spans 9.5 to 10.5 and one on y = 11 spans 10.5 to 11.5. Row 9
    // thus holds only the dark line and row 11 only the light one, while row 10 mixes both and is
    // not checked for brightness.
    EXPECT_GT(separator.getPixelAt(100, 9).getAlpha(), 0);
    EXPECT_LT(separator.getPixelAt(100, 9).getBrightness(), 0.5f);
    EXPECT_GT(separator.getPixelAt(100, 11).getAlpha(), 0);
    EXPECT_GT(separator.getPixelAt(100, 11).getBrightness(), 0.5f);
    EXPECT_EQ(separator.getPixelAt(100, 12).getAlpha(), 0);
    // With the inset the lines run from 5.5 to 194.5, so columns 4 and 195 are the nearest ones
    // they leave wholly untouched.
    EXPECT_EQ(separator.getPixelAt(4, 10).getAlpha(), 0);
    EXPECT_EQ(separator.getPixelAt(195, 10).getAlpha(), 0);
}

TEST(KitLookAndFeel, BlockedClickBeepsOnlyWhileTheHostAllowsIt)
{
    FakeHost host;
    CountingLookAndFeel lookAndFeel;
    host.mainComponent.setLookAndFeel(&lookAndFeel);
    {
        TestWindow window(host.mainComponent);
        MouseDriver mouse;
        SxComponent panel("modalPanel");
        host.mainComponent.addAndMakeVisible(panel);
        panel.setBounds(100, 100, 200, 100);
        host.beginModalPanel(&panel, true);

        // The panel covers x 100 to 299 and y 100 to 199, so this point lies outside it and the
        // click is blocked.
        mouse.click(host.mainComponent, { 600, 400 });
        EXPECT_EQ(lookAndFeel.beeps, 1);

        host.setBeepOnBlockedInput(false);
        mouse.click(host.mainComponent, { 600, 400 });
        EXPECT_EQ(lookAndFeel.beeps, 1);

        host.setBeepOnBlockedInput(true);
        mouse.click(host.mainComponent, { 600, 400 });
        EXPECT_EQ(lookAndFeel.beeps, 2);

        host.endModalPanel(&panel);
        EXPECT_TRUE(dispatchPendingMessages());
    }
    // The look-and-feel was declared after the host and is destroyed first, so the main component
    // must stop using it before that.
    host.mainComponent.setLookAndFeel(nullptr);
}

TEST(KitLookAndFeel, ABlockedClickRingsTheDesktopBellAndWritesNothingToStandardOutput)
{
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int opcode = 0, xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    if (!XkbQueryExtension(display, &opcode, &xkbEvent, &error, &major, &minor))
    {
        XCloseDisplay(display);
        GTEST_SKIP() << "the display has no keyboard extension to report bells";
    }
    XkbSelectEvents(display, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
    // The bell is rung over another connection, so the server must have handled the event
    // selection before then, or the bell could go unreported.
    XSync(display, False);

    FakeHost host;
    host.setBeepOnBlockedInput(true);
    SxMainLookAndFeel lookAndFeel;
    testing::internal::CaptureStdout();
    lookAndFeel.playAlertSound();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    bool rang = false;
    const auto until = juce::Time::getMillisecondCounter() + messageWaitLimitMs;
    while (!rang && juce::Time::getMillisecondCounter() < until)
    {
        // XNextEvent blocks while the queue is empty, which would defeat the time limit, so it is
        // called only when an event is waiting.
        if (XPending(display) == 0)
        {
            juce::Thread::sleep(10);
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // The keyboard extension reports its events under one event type; the kind of event is in
        // xkb_type.
        rang = event.type == xkbEvent && reinterpret_cast<XkbEvent*>(&event)->any.xkb_type == XkbBellNotify;
    }
    XCloseDisplay(display);
    EXPECT_TRUE(rang);
}
