/*
 * Shows components on a real window, feeds them mouse and key events through the window's peer,
 * and checks the pixels they paint. Each mouse step ends in deliver, which sets the framework's
 * global modifier state and hands the peer one event; all steps but releaseAtOnce get there
 * through send, which first moves the display's pointer and runs the message loop. No button state
 * is kept between steps, so the caller must keep the order press, dragTo, release. A pixel check
 * that fails on a valid position also keeps the picture as evidence.
 */
#include "GuiHarness.h"

#include "DisplayPointer.h"
#include "MessagePump.h"
#include "TestEvidence.h"

#include <string_view>

namespace testing_support
{
    namespace
    {
        // A name for the picture that its pixels alone make: a picture judged
        // at several places is kept once.
        juce::String nameByContent(const juce::Image& image)
        {
            const juce::Image::BitmapData bits(image, juce::Image::BitmapData::readOnly);
            juce::MemoryBlock rows;
            // Rows are copied one at a time because a line in memory may be longer than width
            // times pixelStride; the padding would otherwise enter the hash and give equal
            // pictures different names.
            for (int y = 0; y < bits.height; ++y)
                rows.append(bits.getLinePointer(y), size_t(bits.width * bits.pixelStride));
            const std::string_view bytes(static_cast<const char*>(rows.getData()), rows.getSize());
            // std::hash promises equal results only within one run of the program, so names can't
            // be compared between runs.
            return "picture-" + juce::String::toHexString(static_cast<juce::int64>(std::hash<std::string_view> {}(bytes)));
        }

        juce::ModifierKeys withLeftButton(bool down)
        {
            // withFlags only adds flags, so the old button flags must go first or a released
            // button would stay down. Keyboard modifiers are left as they are.
            const auto keys = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
            return down ? keys.withFlags(juce::ModifierKeys::leftButtonModifier) : keys;
        }
    } // namespace

    void pumpFor(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
        dispatchPendingMessages();
    }

    bool pumpUntil(const std::function<bool()>& condition, int limitMilliseconds)
    {
        // The limit must not be negative: the cast would turn it into a wait of many days.
        return dispatchMessagesUntil(condition, static_cast<juce::uint32>(limitMilliseconds));
    }

    juce::Image snapshotOf(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f);
    }

    bool dominatedBy(juce::Colour pixel, int channel)
    {
        const int values[] = { pixel.getRed(), pixel.getGreen(), pixel.getBlue() };
        // Fails when the wanted channel is 150 or less, or another one is above 150. For channel
        // 0, (200, 40, 150) passes and (200, 151, 40) does not.
        for (int i = 0; i < 3; ++i)
            if ((i == channel) != (values[i] > 150))
                return false;
        return true;
    }

    testing::AssertionResult pixelNear(const juce::Image& image, int x, int y, juce::Colour expected, int tolerance)
    {
        if (!image.isValid() || !image.getBounds().contains(x, y))
            return testing::AssertionFailure() << "(" << x << ", " << y << ") is outside the " << image.getWidth()
                                               << " x " << image.getHeight() << " image";
        const auto actual = image.getPixelAt(x, y);
        // With the default tolerance of 2, a channel of 253 matches 255 and 252 does not.
        const auto near = [tolerance](juce::uint8 a, juce::uint8 b) { return std::abs(int(a) - int(b)) <= tolerance; };
        if (near(actual.getAlpha(), expected.getAlpha()) && near(actual.getRed(), expected.getRed()) &&
            near(actual.getGreen(), expected.getGreen()) && near(actual.getBlue(), expected.getBlue()))
            return testing::AssertionSuccess();
        const juce::String name = nameByContent(image);
        const juce::File kept = keepEvidence(name, image).getChildFile(name + ".png");
        return testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is #" << actual.toDisplayString(true) << ", expected #"
               << expected.toDisplayString(true) << " within " << tolerance << "; the picture is kept in "
               << kept.getFullPathName();
    }

    TestWindow::TestWindow(juce::Component& contentToShow, juce::Point<int> screenPosition)
        : juce::Component("testWindow"), content(contentToShow)
    {
        // Comes before addToDesktop, which asks for a semi-transparent window when the component
        // is not opaque.
        setOpaque(true);
        setBounds(content.getBounds().withPosition(screenPosition));
        // Drops the content's old offset, so that its coordinates and the window's are the same.
        content.setTopLeftPosition(0, 0);
        addAndMakeVisible(content);
        addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible(true);
        toFront(true);
        // The windowing system grants focus through later messages, so the loop has to run here.
        // The result is not kept: after a timeout the window exists but may lack the focus that
        // key input needs.
        pumpUntil([this] { return getPeer() != nullptr && isShowing() && getPeer()->isFocused(); });
    }

    TestWindow::~TestWindow()
    {
        // The content is only borrowed: it must still be alive here, and it is detached before the
        // window goes.
        removeChildComponent(&content);
        removeFromDesktop();
    }

    void MouseDriver::moveTo(juce::Component& component, juce::Point<int> position)
    {
        send(component, position, false, false);
    }

    void MouseDriver::press(juce::Component& component, juce::Point<int> position)
    {
        // The pointer travels with the button up, so the component sees a plain move before the
        // press.
        send(component, position, false, true);
    }

    void MouseDriver::dragTo(juce::Component& component, juce::Point<int> position)
    {
        send(component, position, true, true);
    }

    void MouseDriver::release(juce::Component& component, juce::Point<int> position)
    {
        // The button stays down during the move and goes up only in the final event, at the new
        // position.
        send(component, position, true, false);
    }

    void MouseDriver::releaseAtOnce(juce::Component& component, juce::Point<int> position)
    {
        deliver(component, position, false);
    }

    void MouseDriver::click(juce::Component& component, juce::Point<int> position)
    {
        // The release follows the press with no message in between, as a quick
        // click queued on a busy display does: a hold timer started by the
        // press cannot fire however long the test is kept from running.
        press(component, position);
        releaseAtOnce(component, position);
    }

    void MouseDriver::send(juce::Component& component, juce::Point<int> position, bool buttonHeldWhileMoving,
                           bool buttonDownAfter)
    {
        // A failed ASSERT leaves only this function; a caller such as click still goes on to its
        // next step.
        ASSERT_NE(component.getPeer(), nullptr) << component.getName() << " is not on a window";
        const auto screen = component.localPointToGlobal(position).roundToInt();

        // The display reports the pointer's move to the window with the
        // buttons the framework believes are down; one pass of the message loop
        // handles that report before the test's own event follows.
        juce::ModifierKeys::currentModifiers = withLeftButton(buttonHeldWhileMoving).withFlags(heldKeys.getRawFlags());
        ASSERT_TRUE(moveDisplayPointer(screen.x, screen.y)) << "no display";
        juce::MessageManager::getInstance()->runDispatchLoopUntil(0);

        deliver(component, position, buttonDownAfter);
    }

    void MouseDriver::deliver(juce::Component& component, juce::Point<int> position, bool buttonDown)
    {
        auto* peer = component.getPeer();
        ASSERT_NE(peer, nullptr) << component.getName() << " is not on a window";
        const auto screen = component.localPointToGlobal(position).toFloat();
        // Set again because the messages that send ran can have changed the global modifiers.
        juce::ModifierKeys::currentModifiers = withLeftButton(buttonDown).withFlags(heldKeys.getRawFlags());
        // Two events in the same millisecond, or a clock set back, still get rising times: with
        // lastTime 1000 and the clock at 1000, this event gets 1001.
        lastTime = std::max(lastTime + 1, juce::Time::currentTimeMillis());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal(screen),
                               juce::ModifierKeys::currentModifiers, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, lastTime);
    }

    void pressKey(juce::Component& component, const juce::KeyPress& key)
    {
        auto* peer = component.getPeer();
        ASSERT_NE(peer, nullptr) << component.getName() << " is not on a window";
        // The state changes on both sides of the press let components that listen for keys going
        // up or down hear of it too.
        peer->handleKeyUpOrDown(true);
        peer->handleKeyPress(key);
        peer->handleKeyUpOrDown(false);
    }
} // namespace testing_support
