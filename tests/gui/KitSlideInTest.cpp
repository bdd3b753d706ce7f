/*
 * Takes a slide-in panel through its life: it starts beside a 300 px column, slides over it, then
 * goes by its button, an outside click or a direct close(). SlideScene builds host, window, panel
 * and content; Recorder keeps the reports, so that a close and a dismissal can be told apart.
 * Movement and deletion come through the message loop, hence the waits with pumpUntil. The panel
 * deletes itself, so a SafePointer that turns null follows it.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxClock.h"
#include "SxComponentTree.h"
#include "SxSlideInComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    struct Recorder : public SxSlideInComponentCallback
    {
        void slideInClosing(SxSlideInComponent* panel) override { closing.push_back(panel); }
        void slideInDismissed(SxSlideInComponent* panel) override { dismissed.push_back(panel); }

        std::vector<SxSlideInComponent*> closing, dismissed;
    };

    // A slide-in with a 200 x 100 content over the FakeHost's column, on a
    // window.
    struct SlideScene
    {
        explicit SlideScene(SxSlideInComponentCallback* callback)
        {
            slide = new SxSlideInComponent("autoGenerateSlideIn", callback);
            content = new juce::Component("wizardContent");
            content->setBounds(10, 20, 200, 100);
            slide->setContent("Auto Generate", content, "Apply");
        }
        // A panel that closed by itself has already cleared the SafePointer, and this then deletes
        // nothing.
        ~SlideScene() { delete slide.getComponent(); }

        bool settled() const
        {
            // The position alone is not enough: without the bounds expression the panel would not
            // follow a later resize of the column.
            return slide != nullptr && slide->getX() == 0 &&
                   sx::boundsExpression(*slide).startsWith("parent.width - 300,");
        }
        juce::Component* closeButton() const { return sx::findDescendantByName(*slide, "closeButton"); }

        FakeHost host;
        TestWindow window { host.mainComponent };
        juce::Component::SafePointer<SxSlideInComponent> slide;
        juce::Component::SafePointer<juce::Component> content;
        MouseDriver mouse;
    };
} // namespace

TEST(KitSlideIn, SlidesInOverTheColumnAndThenFollowsIt)
{
    Recorder recorder;
    SlideScene scene(&recorder);
    auto& slide = *scene.slide;
    EXPECT_EQ(slide.getParentComponent(), &scene.host.effectColumn);
    // No messages have been pumped since the panel was made, so it still stands one column width
    // to the right of its place.
    EXPECT_EQ(slide.getBounds(), juce::Rectangle<int>(300, 0, 300, 800));
    EXPECT_TRUE(slide.isCurrentlyModal(false));
    EXPECT_EQ(scene.content->getParentComponent()->getName(), "PanelInsideComponent");
    EXPECT_EQ(scene.content->getBounds(), juce::Rectangle<int>(10, 20, 200, 100));
    ASSERT_NE(scene.closeButton(), nullptr);
    EXPECT_EQ(scene.closeButton()->getBounds(), juce::Rectangle<int>(100, 770, 100, 23));

    ASSERT_TRUE(pumpUntil([&] { return scene.settled(); }));
    EXPECT_EQ(slide.getBounds(), juce::Rectangle<int>(0, 0, 300, 800));

    // The button keeps its distance from the bottom edge: 800 - 770 = 30 px before, so 640 - 30 =
    // 610 after.
    scene.host.effectColumn.setBounds(980, 0, 300, 640);
    EXPECT_EQ(slide.getBounds(), juce::Rectangle<int>(0, 0, 300, 640));
    EXPECT_EQ(scene.closeButton()->getBounds(), juce::Rectangle<int>(100, 610, 100, 23));
    EXPECT_TRUE(recorder.closing.empty());
}

TEST(KitSlideIn, TheButtonClosesOnceEndsTheModalStateAtOnceAndDeletesAfterASecond)
{
    Recorder recorder;
    SlideScene scene(&recorder);
    ASSERT_TRUE(pumpUntil([&] { return scene.settled(); }));
    // Installed only once the slide-in has settled, so stepped time covers just the closing.
    sx::ScopedSteppedClock clock(1000);

    scene.mouse.click(*scene.closeButton(), { 50, 11 });
    EXPECT_EQ(recorder.closing, std::vector<SxSlideInComponent*> { scene.slide.getComponent() });
    EXPECT_TRUE(recorder.dismissed.empty());
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE(scene.host.isToolbarEnabled());

    // The button is still live while the panel slides out.
    scene.mouse.click(*scene.closeButton(), { 50, 11 });
    scene.slide->close();
    EXPECT_EQ(recorder.closing.size(), 1u);

    // The 500 ms slide-out ends with the panel just beyond the column; it is
    // deleted only at the second.
    clock.advance(600);
    // 600 ms is past the slide-out but short of the second, so the panel can still be read. 301 is
    // the column width plus one.
    ASSERT_TRUE(pumpUntil([&] { return scene.slide->getX() == 301; }));
    EXPECT_NE(scene.content, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return scene.slide == nullptr; }));
    EXPECT_EQ(scene.content, nullptr);
    EXPECT_EQ(recorder.closing.size(), 1u);
}

TEST(KitSlideIn, AnOutsidePressAndReleaseDismissesIt)
{
    Recorder recorder;
    SlideScene scene(&recorder);
    ASSERT_TRUE(pumpUntil([&] { return scene.settled(); }));

    scene.mouse.click(scene.host.mainComponent, { 200, 300 });
    // The report comes before the panel is deleted, so its address can still be compared.
    ASSERT_TRUE(pumpUntil([&] { return !recorder.dismissed.empty(); }));
    EXPECT_EQ(recorder.dismissed, std::vector<SxSlideInComponent*> { scene.slide.getComponent() });
    EXPECT_TRUE(recorder.closing.empty());
    EXPECT_FALSE(scene.slide->isCurrentlyModal(false));
    ASSERT_TRUE(pumpUntil([&] { return scene.slide == nullptr; }));
    EXPECT_EQ(recorder.dismissed.size(), 1u);
}

TEST(KitSlideIn, ClosingBeforeTheSlideInStartsNeverSlidesItIn)
{
    Recorder recorder;
    SlideScene scene(&recorder);
    // Nothing has been pumped yet, so the slide-in has not started. The second call acts as an
    // outside release on a panel already closing, which must not count as a dismissal too.
    scene.slide->close();
    scene.slide->inputAttemptOnMouseUpWhenModal();

    int leftmost = scene.slide->getX();
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            // The null check comes first because the panel deletes itself between two polls. The
            // other polls keep the smallest x seen, so a slide to the left would show as less than
            // 300.
            if (scene.slide == nullptr)
                return true;
            leftmost = std::min(leftmost, scene.slide->getX());
            return false;
        }));
    EXPECT_GE(leftmost, 300);
    EXPECT_EQ(recorder.closing.size(), 1u);
    EXPECT_TRUE(recorder.dismissed.empty());
}

TEST(KitSlideIn, WorksWithoutACallback)
{
    SlideScene scene(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return scene.settled(); }));
    scene.mouse.click(*scene.closeButton(), { 50, 11 });
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return scene.slide == nullptr; }));
}
