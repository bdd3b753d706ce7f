/*
 * Checks composite rows that pair a caption with one or two image lists, some with sliders:
 * selection calls, value updates, enabling and bounds. The fixture puts four shapes into a pack
 * group, and fill() points a list at that group and at a shared recorder. Selections are made
 * through the composite and read back from the list itself. Pending messages are dispatched before
 * the recorder is read, because a selection made by code must not be reported as a choice.
 */
#include "SxLabelImageListComposites.h"
#include "FakeHost.h"
#include "MessagePump.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace testing_support;

namespace
{
    struct ChoiceRecorder : public GenericImageListCallback
    {
        void imageListItemChosen(GenericImageList*, int index) override { chosen.push_back(index); }
        std::vector<int> chosen;
    };

    // Four shapes in one pack group for every list.
    class CompositeScene : public testing::Test
    {
    protected:
        CompositeScene()
        {
            juce::Image white(juce::Image::ARGB, 8, 8, true);
            // The order here fixes the indices the tests expect: star 0, heart 1, moon 2, sun 3.
            for (const char* name : { "star.png", "heart.png", "moon.png", "sun.png" })
                store.putPackImage("Thumbnail_Shapes", name, white);
        }

        void fill(GenericImageList* list)
        {
            ASSERT_NE(list, nullptr);
            list->setImageGroup("Thumbnail_Shapes");
            // The recorder is a fixture member, so it outlives the composites created in the test
            // bodies.
            list->callback = &recorder;
        }

        FakeHost host;
        TestImageStore store;
        ChoiceRecorder recorder;
    };

    // One forwarding call: which list of the composite it must reach, and the
    // index that list then has selected.
    struct Forwarding
    {
        const char* what;
        // A factory rather than an instance, so a case starts with a fresh composite and no
        // earlier selection.
        std::function<std::unique_ptr<juce::Component>()> make;
        std::function<void(juce::Component&)> call;
        bool second;
        // Not 0 in any case below: 0 is what an untouched list reports, so a call that went
        // nowhere would fail.
        int expected;
    };

    template <typename Composite> std::function<std::unique_ptr<juce::Component>()> maker()
    {
        return [] { return std::make_unique<Composite>("shape", "Shape"); };
    }

    template <typename Composite> std::function<std::unique_ptr<juce::Component>()> sliderMaker()
    {
        return [] { return std::make_unique<Composite>("shape", nullptr, "Shape"); };
    }

    template <typename Composite> std::function<void(juce::Component&)> byName(const char* name)
    {
        // The reference cast throws std::bad_cast if a case pairs this call with the maker of an
        // unrelated composite.
        return [name](juce::Component& c) { dynamic_cast<Composite&>(c).selectByName(name); };
    }

    template <typename Composite> std::function<void(juce::Component&)> inSecond(const char* name)
    {
        return [name](juce::Component& c) { dynamic_cast<Composite&>(c).selectByNameInSecondList(name); };
    }

    template <typename Composite> std::function<void(juce::Component&)> byIndex(int index)
    {
        return [index](juce::Component& c) { dynamic_cast<Composite&>(c).setSelectedIndex(index); };
    }

    // The composite's lists, found by the names the composites give them.
    GenericImageList* listOf(juce::Component& composite, bool second)
    {
        // For a composite named "shape" this looks for "shapeImageList" or "shapeSecondImageList".
        const juce::String name = composite.getName() + (second ? "SecondImageList" : "ImageList");
        for (auto* child : composite.getChildren())
            if (child->getName() == name)
                return dynamic_cast<GenericImageList*>(child);
        // Null is a normal answer for the second list of a single-list composite; the test then
        // skips the checks on it.
        return nullptr;
    }
} // namespace

TEST_F(CompositeScene, EverySelectionCallReachesItsListAndNothingIsReported)
{
    using LIL = SxLabelImageList;
    using LILC = SxLabelImageListWithColorPickerInImageList;
    using LDIL = SxLabelDualImageList;
    using MDIL = SxMobileLabelDualImageListColorPicker;
    using LILS = SxLabelImageListSlider;
    using LMS = SxLabelMultiSelectionImageListSlider;
    using LILSC = SxLabelImageListSliderWithColorPickerInImageList;
    using LDILS = SxLabelDualImageListSlider;
    using LIL2 = SxLabelImageListTwoSliders;
    // Both "sun" and "Sun.png" are expected to give 3, so neither the case nor the extension of a
    // name matters.
    const Forwarding cases[] = {
        { "label list by name", maker<LIL>(), byName<LIL>("moon"), false, 2 },
        { "label list by index", maker<LIL>(), byIndex<LIL>(3), false, 3 },
        { "picker list by name", maker<LILC>(), byName<LILC>("Sun.png"), false, 3 },
        { "picker list by index", maker<LILC>(), byIndex<LILC>(1), false, 1 },
        { "dual by name", maker<LDIL>(), byName<LDIL>("heart"), false, 1 },
        { "dual in second", maker<LDIL>(), inSecond<LDIL>("moon"), true, 2 },
        { "mobile dual by name", maker<MDIL>(), byName<MDIL>("sun"), false, 3 },
        { "mobile dual in second", maker<MDIL>(), inSecond<MDIL>("heart"), true, 1 },
        { "list slider", sliderMaker<LILS>(), byName<LILS>("moon"), false, 2 },
        { "multi-selection slider", sliderMaker<LMS>(), byName<LMS>("sun"), false, 3 },
        { "picker list slider", sliderMaker<LILSC>(), byName<LILSC>("heart"), false, 1 },
        { "dual slider by name", sliderMaker<LDILS>(), byName<LDILS>("moon"), false, 2 },
        { "dual slider in second", sliderMaker<LDILS>(), inSecond<LDILS>("sun"), true, 3 },
        { "two sliders", sliderMaker<LIL2>(), byName<LIL2>("heart"), false, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto composite = c.make();
        auto* target = listOf(*composite, c.second);
        // For a second-list case this is the first list, so a call that reached both lists would
        // be caught below.
        auto* other = listOf(*composite, !c.second);
        fill(target);
        if (other != nullptr)
            fill(other);
        ASSERT_TRUE(target->popUp);
        c.call(*composite);
        EXPECT_EQ(target->getSelectedIndex(), c.expected);
        if (other != nullptr)
        {
            EXPECT_EQ(other->getSelectedIndex(), 0);
        }
    }
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(recorder.chosen.empty());
}

TEST_F(CompositeScene, TheListSliderSelectsItsBoundNameOnUpdateSilently)
{
    SxLabelImageListSlider row("shape", nullptr, "Shape");
    fill(row.getList());
    float strength = 0.25f;
    // The slider reads the variable through this pointer when update() runs. 0.25 is exact in
    // binary, which allows the exact comparison below.
    row.innerSlider->boundFloat = &strength;

    row.getList()->setSelectedIndex(3);
    // With no boundName set, update() must leave the list's own selection alone.
    row.update();
    EXPECT_EQ(row.getList()->getSelectedIndex(), 3);
    EXPECT_DOUBLE_EQ(row.innerSlider->getValue(), 0.25);

    juce::String shape = "Heart";
    row.boundName = &shape;
    row.update();
    EXPECT_EQ(row.getList()->getSelectedIndex(), 1);
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(recorder.chosen.empty());
}

TEST_F(CompositeScene, TwoSlidersReadTheirOwnVariablesAndAreDisabledTogetherButNotTheList)
{
    SxLabelImageListTwoSliders row("edge", nullptr, "Edge");
    float first = 0.2f, second = 0.7f;
    row.innerSlider->boundFloat = &first;
    row.secondSlider->boundFloat = &second;
    row.update();
    // 0.2f and 0.7f widen to doubles slightly off 0.2 and 0.7, so these need a tolerance.
    EXPECT_NEAR(row.innerSlider->getValue(), 0.2, 1e-6);
    EXPECT_NEAR(row.secondSlider->getValue(), 0.7, 1e-6);

    row.setEnabledWithLook(false);
    EXPECT_FALSE(row.innerSlider->isEnabled());
    EXPECT_FALSE(row.secondSlider->isEnabled());
    // A JUCE component also counts as disabled when its parent is, so this shows that the row
    // itself stays enabled.
    EXPECT_TRUE(row.getList()->isEnabled());
    row.setEnabledWithLook(true);
    EXPECT_TRUE(row.secondSlider->isEnabled());
}

TEST_F(CompositeScene, TheRowPlacesCaptionSlidersAndListsSideBySide)
{
    SxLabelImageListTwoSliders row("edge", nullptr, "Edge");
    row.setSize(300, 44);
    // The list is 40 px square, 2 px from the right edge: 300 - 2 - 40 = 258. The caption stops 5
    // px short of it, at 253, and the sliders share the span from 5 to 253, 124 px each. The
    // caption is 23 px high and overlaps the sliders, which start at y 10.
    EXPECT_EQ(row.getList()->getBounds(), juce::Rectangle<int>(258, 2, 40, 40));
    EXPECT_EQ(row.getCaption().getBounds(), juce::Rectangle<int>(0, 0, 253, 23));
    EXPECT_EQ(row.innerSlider->getBounds(), juce::Rectangle<int>(5, 10, 124, 34));
    EXPECT_EQ(row.secondSlider->getBounds(), juce::Rectangle<int>(129, 10, 124, 34));

    SxLabelDualImageList dual("border", "Border");
    dual.setSize(300, 44);
    // The second list takes the right edge and the first sits 2 px to its left: 258 - 2 - 40 =
    // 216. With no sliders the caption gets the full height.
    EXPECT_EQ(dual.getList()->getBounds(), juce::Rectangle<int>(216, 2, 40, 40));
    EXPECT_EQ(dual.getSecondList()->getBounds(), juce::Rectangle<int>(258, 2, 40, 40));
    EXPECT_EQ(dual.getCaption().getBounds(), juce::Rectangle<int>(0, 0, 211, 44));
}
