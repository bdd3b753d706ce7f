/*
 * Checks the light tool at two levels: the functions that turn a light's direction into a bulb
 * position and back, and the tool that uses them for presses, drags, buttons and painting.
 * LightRig joins a fake document, an owner that records reports and a shading that starts without
 * lights. Its press, drag and release update the document's pointers before they call the tool. A
 * drag moves just the bulb; the light itself turns at the release, which is reported as "changed",
 * while "edited" goes with a new choice of light. Many expected values of the tool tests come from
 * the geometry functions, so an error there shows up in both groups.
 */
#include "SxLightTool.h"
#include "FakeLightOwner.h"
#include "FakeToolDocument.h"
#include "LightHandleGeometry.h"
#include "SeededRandom.h"
#include "SxComponent.h"
#include "SxShading.h"
#include "TestImageStore.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    namespace geometry = LightHandleGeometry;

    // A 400 x 300 picture at (100, 100): centre (299.5, 249.5), half sizes 200 and 150.
    const SxBounds picture(100.0f, 100.0f, 499.0f, 399.0f);
    const juce::Point<float> centre(299.5f, 249.5f);
    // Works out to about 0.0028. Elevation counts quarter turns, from 0 at the horizon to 1
    // overhead, and a dropped bulb never gets lower than this.
    const float lowestElevation = static_cast<float>(std::acos(0.99999) / juce::MathConstants<double>::halfPi);

    // Azimuth counts full turns: 0 points right, 0.25 down, -0.25 up and 0.5 left.
    SxLight lightAt(float azimuth, float elevation, bool selected = false)
    {
        SxLight light(azimuth, elevation, SxLight::defaultColor);
        light.selected = selected;
        return light;
    }

    struct LightRig
    {
        // The tool is given the owner and the shading when it is built and the owner gets the
        // tool's address afterwards, as each needs the other. The tool is the last member, so it
        // is destroyed before the objects it points to.
        LightRig() : shading(), tool("lightTool", {}, {}, {}, owner, &shading)
        {
            // Clears whatever lights a new shading brings, so that a test works with exactly the
            // lights it adds.
            shading.removeAllLights();
            document.offset = { 100.0f, 100.0f };
            document.imageSize = { 400.0f, 300.0f };
            document.viewSize = { 700.0f, 600.0f };
            tool.setDocument(&document);
            owner.tool = &tool;
        }

        // The reference is to the light and not to its slot in the list, so it survives further
        // adds. It ends when that light is removed.
        SxLight& add(float azimuth, float elevation, bool selected = false)
        {
            shading.addLight(std::make_unique<SxLight>(lightAt(azimuth, elevation, selected)));
            return *shading.lights.back();
        }
        void press(juce::Point<float> at)
        {
            document.pointers = { toolPointer(0, at, at) };
            tool.documentMouseDown(document.pointers.back());
        }
        void drag(juce::Point<float> to)
        {
            // Changes the position in the stored event, so the start of the gesture stays as the
            // press set it.
            document.pointers.back().position = to;
            tool.documentMouseDrag(document.pointers.back());
        }
        void release(juce::Point<float> at)
        {
            // Copied before the list is cleared, since the event lives in that list.
            PointerEvent released = document.pointers.back();
            released.position = at;
            document.pointers.clear();
            tool.documentMouseUp(released);
        }
        void click(juce::Point<float> at)
        {
            press(at);
            release(at);
        }

        FakeToolDocument document;
        FakeLightOwner owner;
        SxShading shading;
        SxLightTool tool;
    };

    // A box is 22 pixels wide and its right edge is the last pixel inside, so the centre lies 11
    // from the left and 10 from the right.
    juce::Point<float> boxCentre(const SxBounds& box)
    {
        return { box.left + 11.0f, box.top + 11.0f };
    }
} // namespace

// The distance from the centre is the cosine of the elevation angle times horizonScale, in half
// sizes of the picture. Half way up this is 0.7071 x 1.4142 = 1, exactly on the edge. At the
// horizon it is 1.4142, which is cut to 1 to the right and downwards but not to the left and
// upwards. Overhead it is 0, so the azimuth makes no difference.
TEST(LightHandleGeometry, BulbPositionsFromDirections)
{
    struct Case
    {
        const char* name;
        float azimuth, elevation;
        juce::Point<float> expected;
    };
    const Case cases[] = {
        { "overhead, azimuth 0", 0.0f, 1.0f, centre },
        { "overhead, azimuth 0.3", 0.3f, 1.0f, centre },
        { "overhead, azimuth -0.45", -0.45f, 1.0f, centre },
        // x is limited to one half width to the right ...
        { "horizon, azimuth 0", 0.0f, 0.0f, { centre.x + 200.0f, centre.y } },
        // ... and not to the left: 0.4142133 half widths beyond the left edge.
        { "horizon, azimuth 0.5", 0.5f, 0.0f, { centre.x - 200.0f * geometry::horizonScale, centre.y } },
        { "horizon, azimuth 0.25", 0.25f, 0.0f, { centre.x, centre.y + 150.0f } },
        { "horizon, azimuth -0.25", -0.25f, 0.0f, { centre.x, centre.y - 150.0f * geometry::horizonScale } },
        { "half way up, azimuth 0.5", 0.5f, 0.5f, { centre.x - 200.0f, centre.y } },
    };
    for (const Case& c : cases)
    {
        const juce::Point<float> at = geometry::lightToPoint(lightAt(c.azimuth, c.elevation), picture);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.name;
    }
}

// The reverse way. A drop farther out than 1.4142 half sizes is held at the lowest elevation: the
// corner lies 1.0025 half widths and 1.0033 half heights out, together 1.418. This keeps the arc
// cosine within its range, however far away the drop is.
TEST(LightHandleGeometry, DirectionsFromDroppedBulbs)
{
    struct Case
    {
        const char* name;
        juce::Point<float> drop;
        float azimuth, elevation, tolerance;
    };
    const float kept = 0.125f;
    // The last column is wide for the edges because their last pixel is a little short of a half
    // size: 199.5 / 200 = 0.9975 gives an elevation of about 0.502 and not 0.5.
    const Case cases[] = {
        { "right edge middle", { 499.0f, centre.y }, 0.0f, 0.5f, 0.01f },
        { "bottom edge middle", { centre.x, 399.0f }, 0.25f, 0.5f, 0.01f },
        { "top edge middle", { centre.x, 100.0f }, -0.25f, 0.5f, 0.01f },
        { "corner", { 500.0f, 400.0f }, 0.125f, lowestElevation, 1e-4f },
        { "far beyond a corner",
          { centre.x + 5.0f * 200.0f, centre.y + 5.0f * 150.0f },
          0.125f,
          lowestElevation,
          1e-4f },
        // The direction of a drop on the centre is undefined: the azimuth stays.
        { "centre", centre, kept, 1.0f, 1e-6f },
    };
    EXPECT_NEAR(lowestElevation, 0.0028f, 1e-4f);
    for (const Case& c : cases)
    {
        // Starts from an elevation that no case expects, so a light left unchanged fails. The
        // azimuth starts at the value that the drop on the centre has to keep.
        SxLight light = lightAt(kept, 0.3f);
        geometry::setLightFromPoint(light, c.drop, picture);
        EXPECT_TRUE(std::isfinite(light.azimuth) && std::isfinite(light.elevation)) << c.name;
        EXPECT_NEAR(light.azimuth, c.azimuth, 1e-4f) << c.name;
        EXPECT_NEAR(light.elevation, c.elevation, c.tolerance) << c.name;
    }
}

// The three directions are chosen so that their bulbs are not cut at the right or bottom edge. A
// direction that is cut, such as azimuth 0 at the horizon, would not come back the same.
TEST(LightHandleGeometry, DropsRoundTripAndTinyPicturesChangeNothing)
{
    for (const auto& [azimuth, elevation] : { std::pair { 0.1f, 0.7f }, { -0.375f, 0.5f }, { 0.45f, 0.9f } })
    {
        SxLight light = lightAt(0.0f, 0.0f);
        geometry::setLightFromPoint(light, geometry::lightToPoint(lightAt(azimuth, elevation), picture), picture);
        EXPECT_NEAR(light.azimuth, azimuth, 1e-4f);
        EXPECT_NEAR(light.elevation, elevation, 1e-4f);
    }

    // A picture one pixel wide has no half width to divide by.
    for (const SxBounds& tiny : { SxBounds(10.0f, 10.0f, 10.0f, 300.0f), SxBounds(0.0f, 0.0f, 0.0f, 0.0f) })
    {
        // Left equals right here, so the half width is 0. The light must keep its exact values,
        // and the position asked for must still be a finite number.
        SxLight light = lightAt(0.2f, 0.4f);
        geometry::setLightFromPoint(light, { 50.0f, 60.0f }, tiny);
        EXPECT_EQ(light.azimuth, 0.2f);
        EXPECT_EQ(light.elevation, 0.4f);
        const juce::Point<float> at = geometry::lightToPoint(light, tiny);
        EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    }
}

// From the bulb, remove sits 28 up, and edit and add sit 25 to the left and right and 12 up.
// Without the edit button, remove moves into its place. For the bulb at x 100 the box runs from 89
// to 110, both included.
TEST(LightHandleGeometry, HandleBoxesAre22PixelsAroundTheirCentres)
{
    const juce::Point<float> bulb(100.0f, 200.0f);
    struct Case
    {
        int kind;
        bool editShown;
        juce::Point<float> centre;
    };
    const Case cases[] = {
        { geometry::removeButton, true, { 100.0f, 172.0f } },
        { geometry::removeButton, false, { 75.0f, 188.0f } },
        { geometry::editButton, true, { 75.0f, 188.0f } },
        { geometry::addButton, true, { 125.0f, 188.0f } },
        { geometry::bulb, true, bulb },
    };
    for (const Case& c : cases)
    {
        const SxBounds box = geometry::handleBounds(bulb, c.kind, c.editShown);
        EXPECT_EQ(box.left, c.centre.x - 11.0f) << c.kind;
        EXPECT_EQ(box.top, c.centre.y - 11.0f) << c.kind;
        EXPECT_EQ(box.right, c.centre.x + 10.0f) << c.kind;
        EXPECT_EQ(box.bottom, c.centre.y + 10.0f) << c.kind;
    }
}

TEST(SxLightTool, ReleaseTurnsTheLightFromFivePixelsOn)
{
    struct Case
    {
        float moved;
        bool turns;
    };
    for (const Case& c : { Case { 4.0f, false }, Case { 4.99f, false }, Case { 5.0f, true }, Case { 30.0f, true } })
    {
        LightRig rig;
        SxLight& light = rig.add(0.2f, 1.0f, true);
        // Grabbed 3 pixels left of the bulb: the bulb keeps that offset.
        rig.press(centre - juce::Point<float>(3.0f, 0.0f));
        rig.drag(centre + juce::Point<float>(c.moved - 3.0f, 0.0f));
        rig.release(centre + juce::Point<float>(c.moved - 3.0f, 0.0f));
        if (!c.turns)
        {
            EXPECT_TRUE(rig.owner.reports.empty()) << c.moved;
            EXPECT_EQ(light.azimuth, 0.2f) << c.moved;
            EXPECT_EQ(light.elevation, 1.0f) << c.moved;
            // A shorter move is a plain click on the bulb, so there is nothing more to check.
            continue;
        }
        ASSERT_EQ(rig.owner.kinds(), std::vector<std::string> { "changed" }) << c.moved;
        // The expected light is worked out from the bulb's new place, centre + moved, and not from
        // the pointer, which is 3 pixels to the left of it.
        SxLight expected = lightAt(0.2f, 1.0f);
        geometry::setLightFromPoint(expected, centre + juce::Point<float>(c.moved, 0.0f), picture);
        EXPECT_NEAR(light.azimuth, 0.0f, 1e-6f) << c.moved;
        EXPECT_EQ(light.elevation, expected.elevation) << c.moved;
        EXPECT_LT(light.elevation, 1.0f) << c.moved;
    }
}

// Buttons are tried before bulbs. The edges of a button box belong to it, while a bulb is hit at
// less than 25 pixels. A click that hits nothing hides the handles, so the hidden column tells a
// miss from a hit that changes nothing.
TEST(SxLightTool, PressTargetsFollowTheOrderAndTheLightCount)
{
    // The selected bulb sits at the centre; the second one half way to the left edge.
    const SxBounds remove = geometry::handleBounds(centre, geometry::removeButton, true);
    const SxBounds add = geometry::handleBounds(centre, geometry::addButton, true);
    struct Case
    {
        const char* name;
        int lights;
        juce::Point<float> press;
        size_t lightsAfter;
        bool hidden;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        // With one light the remove box is no target: the click hits nothing.
        { "remove, one light", 1, boxCentre(remove), 1, true, {} },
        { "remove, two lights", 2, boxCentre(remove), 1, false, { "changed", "edited" } },
        { "remove, top left edge", 2, { remove.left, remove.top }, 1, false, { "changed", "edited" } },
        { "remove, bottom right edge", 2, { remove.right, remove.bottom }, 1, false, { "changed", "edited" } },
        { "just past the remove box", 2, { remove.right + 0.5f, remove.top }, 2, true, {} },
        { "add, one light", 1, boxCentre(add), 2, false, { "changed", "edited" } },
        { "add, bottom right edge", 2, { add.right, add.bottom }, 3, false, { "changed", "edited" } },
        // The add box lies within 25 pixels of the bulb, but the buttons come first.
        { "add box near the bulb", 1, { add.left, add.bottom }, 2, false, { "changed", "edited" } },
        { "bulb, 24.9 px away", 1, centre + juce::Point<float>(0.0f, 24.9f), 1, false, {} },
        { "25 px from the bulb", 1, centre + juce::Point<float>(0.0f, 25.0f), 1, true, {} },
    };
    for (const Case& c : cases)
    {
        LightRig rig;
        rig.add(0.2f, 1.0f, true);
        if (c.lights == 2)
            rig.add(0.5f, 0.75f);
        rig.click(c.press);
        EXPECT_EQ(rig.shading.lights.size(), c.lightsAfter) << c.name;
        EXPECT_EQ(rig.tool.areHandlesHidden(), c.hidden) << c.name;
        EXPECT_EQ(rig.owner.kinds(), c.reports) << c.name;
    }
}

// With locked handles the click on the add box meets no target and hides the handles, like a click
// on an empty place.
TEST(SxLightTool, LockedHandlesOnlyDragAndTheEditButtonNeedsItsFlag)
{
    LightRig rig;
    rig.add(0.2f, 1.0f, true);
    rig.add(0.5f, 0.75f);
    rig.tool.handlesLocked = true;
    EXPECT_FALSE(rig.tool.isHandleActive(*rig.shading.lights[0]));
    rig.click(boxCentre(geometry::handleBounds(centre, geometry::addButton, true)));
    EXPECT_EQ(rig.shading.lights.size(), 2u);
    EXPECT_TRUE(rig.tool.areHandlesHidden());

    // Without the edit button the remove button takes its place.
    rig.tool.handlesLocked = false;
    EXPECT_TRUE(rig.tool.isHandleActive(*rig.shading.lights[0]));
    EXPECT_FALSE(rig.tool.isHandleActive(*rig.shading.lights[1])) << "not selected";
    rig.tool.showEditButton = false;
    EXPECT_EQ(rig.tool.getHandleBounds(centre, geometry::removeButton),
              geometry::handleBounds(centre, geometry::editButton, true));
    // The handles are still hidden from the earlier click, and the button takes the press all the
    // same.
    rig.click(boxCentre(geometry::handleBounds(centre, geometry::editButton, true)));
    EXPECT_EQ(rig.shading.lights.size(), 1u);
}

// The selected light is the middle one of three. After it is gone the first one is selected, and
// this happens before the first report, which already names it.
TEST(SxLightTool, RemovingSelectsTheFirstAndKeepsTheLightUntilTheLayerRebound)
{
    LightRig rig;
    SxLight& first = rig.add(0.5f, 0.75f);
    rig.add(0.2f, 1.0f, true);
    rig.add(0.1f, 0.3f);
    rig.tool.removeSelectedLight();
    ASSERT_EQ(rig.shading.lights.size(), 2u);
    EXPECT_TRUE(first.selected);
    EXPECT_FALSE(rig.shading.lights[1]->selected);
    ASSERT_EQ(rig.owner.kinds(), (std::vector<std::string> { "changed", "edited" }));
    EXPECT_EQ(rig.owner.reports[0].selected, &first);

    // Down to one light nothing more goes.
    rig.tool.removeSelectedLight();
    // The first call goes from two lights to one and adds two reports, which makes four. The
    // second one finds a single light and neither removes nor reports.
    rig.tool.removeSelectedLight();
    EXPECT_EQ(rig.shading.lights.size(), 1u);
    EXPECT_EQ(rig.owner.reports.size(), 4u);

    // Without a selected light neither adding nor removing does anything.
    rig.shading.lights[0]->selected = false;
    rig.tool.addLight();
    rig.tool.removeSelectedLight();
    EXPECT_EQ(rig.shading.lights.size(), 1u);
    EXPECT_EQ(rig.owner.reports.size(), 4u);
}

// Adding copies the selected light, here the second one, and shifts both angles by a random draw x
// 0.05 - 0.0025. A draw of 0.5 gives 0.0225. The source is already overhead, so an elevation such
// as 1.0225 is cut to 1.
TEST(SxLightTool, AddedLightCopiesTheSelectedOneNudgedAndStaysAtMostOverhead)
{
    for (const int64_t seed : { 1, 2, 3, 42, 1234567 })
    {
        LightRig rig;
        rig.add(0.3f, 0.2f);
        SxLight& source = rig.add(0.1f, 1.0f, true);
        source.shadowHeight = 7.0f;
        source.lightColor = packColor(200, 10, 20, 30);

        // Draws the two numbers in advance and then sets the same seed again, so that the tool
        // gets the same ones. The test fixes their order too: first the azimuth, then the
        // elevation.
        seedSystemRandom(seed);
        const float turn = systemRandomFloat();
        const float rise = systemRandomFloat();
        seedSystemRandom(seed);
        rig.tool.addLight();

        ASSERT_EQ(rig.shading.lights.size(), 3u);
        const SxLight& added = *rig.shading.lights.back();
        EXPECT_TRUE(added.selected);
        EXPECT_FALSE(source.selected);
        EXPECT_EQ(added.shadowHeight, 7.0f);
        EXPECT_EQ(added.lightColor, source.lightColor);
        EXPECT_FLOAT_EQ(added.azimuth, 0.1f + turn * 0.05f - 0.0025f) << seed;
        EXPECT_FLOAT_EQ(added.elevation, std::min(1.0f, 1.0f + rise * 0.05f - 0.0025f)) << seed;
        EXPECT_LE(added.elevation, 1.0f) << seed;
        EXPECT_EQ(rig.owner.kinds(), (std::vector<std::string> { "changed", "edited" }));
        EXPECT_EQ(rig.owner.reports[0].selected, &added);
    }
}

// The press alone selects the other bulb and reports "edited"; the release in the same place adds
// nothing. The press is off by (10, 10), about 14 pixels, and within the bulb's reach of 25.
TEST(SxLightTool, PressOnAnotherBulbSelectsItAndEmptyClicksToggleTheHandles)
{
    LightRig rig;
    SxLight& first = rig.add(0.2f, 1.0f, true);
    SxLight& second = rig.add(0.5f, 0.5f);
    const juce::Point<float> secondBulb = rig.tool.lightToPoint(second);
    EXPECT_NEAR(secondBulb.x, 99.5f, 1e-3f);

    rig.press(secondBulb + juce::Point<float>(10.0f, 10.0f));
    EXPECT_TRUE(second.selected);
    EXPECT_FALSE(first.selected);
    EXPECT_EQ(rig.owner.kinds(), std::vector<std::string> { "edited" });
    rig.release(secondBulb + juce::Point<float>(10.0f, 10.0f));
    EXPECT_FALSE(rig.tool.areHandlesHidden());

    // Inside the view of 700 x 600 but outside the picture and away from both bulbs and their
    // buttons.
    const juce::Point<float> nowhere(650.0f, 550.0f);
    rig.click(nowhere);
    EXPECT_TRUE(rig.tool.areHandlesHidden());
    // Hidden bulbs still take presses.
    rig.click(secondBulb);
    EXPECT_TRUE(rig.tool.areHandlesHidden());
    rig.click(nowhere);
    EXPECT_FALSE(rig.tool.areHandlesHidden());
    rig.click(nowhere);
    EXPECT_TRUE(rig.tool.areHandlesHidden());

    // Selecting the tool shows them again and reports the selected light.
    rig.owner.reports.clear();
    rig.tool.setSelected(true);
    EXPECT_FALSE(rig.tool.areHandlesHidden());
    ASSERT_EQ(rig.owner.kinds(), std::vector<std::string> { "edited" });
    EXPECT_EQ(rig.owner.reports[0].selected, &second);
}

// While the bulb is dragged the light keeps its direction and the owner hears nothing. Both change
// at the release.
TEST(SxLightTool, DragRepaintsOnlyTheOldAndNewBulbAndTurnsAtRelease)
{
    LightRig rig;
    SxLight& light = rig.add(0.2f, 1.0f, true);
    rig.press(centre);
    rig.drag(centre + juce::Point<float>(40.0f, 30.0f));
    ASSERT_EQ(rig.document.repaintedAreas.size(), 1u);
    // The old box grown by 10, joined with the new one.
    EXPECT_EQ(rig.document.repaintedAreas[0], juce::Rectangle<int>(234, 181, 130 + 30, 136 + 20));
    EXPECT_EQ(rig.document.wholeRepaints, 1);
    EXPECT_EQ(light.elevation, 1.0f);
    EXPECT_TRUE(rig.owner.reports.empty());

    rig.release(centre + juce::Point<float>(40.0f, 30.0f));
    EXPECT_LT(light.elevation, 1.0f);
    EXPECT_EQ(rig.owner.kinds(), std::vector<std::string> { "changed" });
}

// The first pointer ends 50 pixels from its press, well over the 5 that turn a light. It still has
// no effect, because a second pointer was down during the gesture, even though that one went up
// first.
TEST(SxLightTool, TwoPointersNeverTurnALight)
{
    LightRig rig;
    SxLight& light = rig.add(0.2f, 1.0f, true);
    rig.press(centre);
    rig.document.pointers.push_back(toolPointer(1, { 400.0f, 300.0f }, { 400.0f, 300.0f }));
    rig.tool.documentMouseDown(rig.document.pointers.back());
    rig.document.pointers[0].position = centre + juce::Point<float>(50.0f, 0.0f);
    rig.tool.documentMouseDrag(rig.document.pointers[0]);
    PointerEvent second = rig.document.pointers.back();
    rig.document.pointers.pop_back();
    rig.tool.documentMouseUp(second);
    rig.release(centre + juce::Point<float>(50.0f, 0.0f));
    EXPECT_EQ(light.elevation, 1.0f);
    EXPECT_TRUE(rig.owner.reports.empty());

    // The next single-pointer gesture works again.
    rig.press(centre);
    rig.release(centre + juce::Point<float>(50.0f, 0.0f));
    EXPECT_LT(light.elevation, 1.0f);
}

// Runs the button's own click handler, so the path from the option panel to the shading is
// covered. The light that is left points up and to the left, and the reset reports "changed"
// without "edited".
TEST(SxLightTool, ResetLeavesOneDefaultLight)
{
    LightRig rig;
    rig.add(0.2f, 1.0f, true);
    rig.add(0.5f, 0.5f);
    // A tool's option panel is a kit component, which owns the controls put into it.
    SxComponent panel("toolUIComponent");
    rig.tool.buildOptionPanel(panel);
    auto* reset = dynamic_cast<juce::Button*>(panel.getChildComponent(0));
    ASSERT_NE(reset, nullptr);
    EXPECT_EQ(reset->getName(), "resetLightButton");
    reset->onClick();
    ASSERT_EQ(rig.shading.lights.size(), 1u);
    const SxLight& light = *rig.shading.lights[0];
    EXPECT_TRUE(light.selected);
    EXPECT_EQ(light.azimuth, -0.375f);
    EXPECT_EQ(light.elevation, 0.5f);
    EXPECT_EQ(light.lightColor, SxLight::defaultColor);
    EXPECT_EQ(rig.owner.kinds(), std::vector<std::string> { "changed" });
}

// The pictures are stretched over the places they are drawn in, so one pixel tells which picture
// lies on top at a spot.
TEST(SxLightTool, PaintsBulbsInTheirBoxesAndButtonsByFlags)
{
    // Solid pictures tell the parts apart. The tool keeps the pictures of its
    // first paint for the whole run, so every paint of this runner uses these.
    const juce::Colour bulbColour(0xffff0000), selectedColour(0xff00ff00), removeColour(0xff0000ff),
        addColour(0xffffff00), editColour(0xffff00ff), largeBulbColour(0xff00ffff), largeSelectedColour(0xff804000);
    const auto solid = [](juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
        image.clear(image.getBounds(), colour);
        return image;
    };
    testing_support::TestImageStore store;
    store.putUIImage("tool_light-bulb", solid(bulbColour));
    store.putUIImage("tool_light-bulb_active", solid(selectedColour));
    store.putUIImage("tool_M_light-bulb", solid(largeBulbColour));
    store.putUIImage("tool_M_light-bulb_active", solid(largeSelectedColour));
    store.putUIImage("butn_close", solid(removeColour));
    store.putUIImage("butn_clone", solid(addColour));
    store.putUIImage("butn_edit", solid(editColour));

    // The selected bulb at (299.5, 249.5), its box at (244, 191); the other
    // one at (99.5, 249.5), its box at (44, 191).
    const juce::Point<int> removeAt(299, 221), addAt(324, 237), editAt(274, 237);
    struct Case
    {
        const char* name;
        int lights;
        bool locked, editShown;
        juce::Colour atRemove, atAdd, atEdit;
    };
    // The selected bulb is drawn at 85 percent over an empty canvas, so the pixel itself stays
    // partly transparent.
    const juce::Colour selected = selectedColour.withMultipliedAlpha(0.85f);
    // The bulb's box covers all three button spots, so where a button is missing the bulb's own
    // colour shows. Without the edit button its spot shows the remove colour, and the usual remove
    // spot shows the bulb.
    const Case cases[] = {
        { "two lights", 2, false, true, removeColour, addColour, editColour },
        { "one light", 1, false, true, selected, addColour, editColour },
        { "locked", 2, true, true, selected, selected, selected },
        { "no edit button", 2, false, false, selected, addColour, removeColour },
    };
    for (const Case& c : cases)
    {
        LightRig rig;
        rig.add(0.2f, 1.0f, true);
        if (c.lights == 2)
            rig.add(0.5f, 0.5f);
        rig.tool.handlesLocked = c.locked;
        rig.tool.showEditButton = c.editShown;
        juce::Image canvas(juce::Image::ARGB, 600, 500, true, juce::SoftwareImageType());
        {
            juce::Graphics g(canvas);
            rig.tool.paintOverImage(g, picture);
        }
        // Allows a difference of 2 in each channel, as colours with transparency are rounded when
        // they are stored and read back.
        const auto near = [&](juce::Point<int> at, juce::Colour expected)
        {
            const juce::Colour found = canvas.getPixelAt(at.x, at.y);
            return std::abs(found.getRed() - expected.getRed()) <= 2 &&
                   std::abs(found.getGreen() - expected.getGreen()) <= 2 &&
                   std::abs(found.getBlue() - expected.getBlue()) <= 2 &&
                   std::abs(found.getAlpha() - expected.getAlpha()) <= 2;
        };
        EXPECT_TRUE(near(removeAt, c.atRemove)) << c.name;
        EXPECT_TRUE(near(addAt, c.atAdd)) << c.name;
        EXPECT_TRUE(near(editAt, c.atEdit)) << c.name;

        const juce::Rectangle<int> selectedBox(244, 191, 110, 116), otherBox(44, 191, 110, 116);
        // One pixel inside two opposite corners. The box runs from 244 to 353 and from 191 to 306,
        // so a bulb drawn smaller or shifted by more than a pixel or so would miss one of them.
        EXPECT_TRUE(near({ 245, 192 }, selected)) << c.name;
        EXPECT_TRUE(near({ 352, 305 }, selected)) << c.name;
        if (c.lights == 2)
        {
            EXPECT_TRUE(near({ 45, 192 }, bulbColour)) << c.name;
            EXPECT_TRUE(near({ 152, 305 }, bulbColour)) << c.name;
        }
        // Counts painted pixels outside the two boxes. The second box is left out of the count
        // even when there is one light.
        int strays = 0;
        for (int y = 0; y < canvas.getHeight(); ++y)
            for (int x = 0; x < canvas.getWidth(); ++x)
                if (!selectedBox.contains(x, y) && !otherBox.contains(x, y) && canvas.getPixelAt(x, y).getAlpha() != 0)
                    ++strays;
        EXPECT_EQ(strays, 0) << c.name;
    }

    // Large bulbs take the other two bulb pictures, in the same boxes.
    {
        LightRig rig;
        rig.add(0.2f, 1.0f, true);
        rig.add(0.5f, 0.5f);
        rig.tool.largeBulbs = true;
        juce::Image canvas(juce::Image::ARGB, 600, 500, true, juce::SoftwareImageType());
        {
            juce::Graphics g(canvas);
            rig.tool.paintOverImage(g, picture);
        }
        const auto within2 = [](juce::Colour found, juce::Colour expected)
        {
            return std::abs(found.getRed() - expected.getRed()) <= 2 &&
                   std::abs(found.getGreen() - expected.getGreen()) <= 2 &&
                   std::abs(found.getBlue() - expected.getBlue()) <= 2 &&
                   std::abs(found.getAlpha() - expected.getAlpha()) <= 2;
        };
        EXPECT_TRUE(within2(canvas.getPixelAt(245, 192), largeSelectedColour.withMultipliedAlpha(0.85f)));
        EXPECT_TRUE(within2(canvas.getPixelAt(45, 192), largeBulbColour));
        EXPECT_TRUE(within2(canvas.getPixelAt(addAt.x, addAt.y), addColour));
    }

    // Hidden handles and an empty list draw nothing.
    LightRig hidden, empty;
    hidden.add(0.2f, 1.0f, true);
    // A click on an empty place is what hides the handles; the tool is not set directly.
    hidden.click({ 650.0f, 550.0f });
    ASSERT_TRUE(hidden.tool.areHandlesHidden());
    juce::Image canvas(juce::Image::ARGB, 600, 500, true, juce::SoftwareImageType());
    {
        juce::Graphics g(canvas);
        hidden.tool.paintOverImage(g, picture);
        empty.tool.paintOverImage(g, picture);
    }
    // The middle of the hidden bulb. Both tools painted on this canvas, so a pixel drawn here by
    // either of them would show.
    EXPECT_EQ(canvas.getPixelAt(299, 249).getAlpha(), 0);
}

// controlChanged goes by the component's name, so plain components with the right names stand for
// the real controls.
TEST(SxLightTool, AColourChipsReportRendersAgainAndAResetWithoutShadingOnlyReports)
{
    LightRig rig;
    SxLight& light = rig.add(0.2f, 1.0f, true);
    juce::Component chip;
    chip.setName("shadowColorStrengthSlider");
    rig.tool.controlChanged(&chip);
    ASSERT_EQ(rig.owner.reports.size(), 1u);
    EXPECT_EQ(rig.owner.reports[0].kind, "changed");
    EXPECT_EQ(rig.owner.reports[0].selected, &light);

    // With no shading handed over nothing is reset, added or removed, and no light is named.
    rig.owner.reports.clear();
    // From here on the tool has no list. Of the calls below only the reset and the selecting of
    // the tool report, and both name no light. The rig's shading keeps its one light untouched.
    rig.tool.setLightList(nullptr);
    juce::Component reset;
    reset.setName("resetLightButton");
    rig.tool.controlChanged(&reset);
    rig.tool.addLight();
    rig.tool.removeSelectedLight();
    rig.tool.setSelected(true);
    rig.click(centre);
    ASSERT_EQ(rig.owner.kinds(), (std::vector<std::string> { "changed", "edited" }));
    EXPECT_EQ(rig.owner.reports[0].selected, nullptr);
    EXPECT_EQ(rig.owner.reports[1].selected, nullptr);
    ASSERT_EQ(rig.shading.lights.size(), 1u);
    EXPECT_EQ(light.azimuth, 0.2f);
}

// Handing over another shading moves every edit to it. The rig's own shading still has its light
// with the old azimuth at the end.
TEST(SxLightTool, AShadingHandedOverIsTheOneShownAndEdited)
{
    LightRig rig;
    rig.add(0.2f, 1.0f, true);
    SxShading other;
    // Emptied first, as in LightRig, so that the added light is at index 0.
    other.removeAllLights();
    other.addLight(std::make_unique<SxLight>(lightAt(0.0f, 0.0f, true)));
    rig.tool.setLightList(&other);
    EXPECT_EQ(rig.tool.getSelectedLight(), other.lights[0].get());

    // Its bulb sits on the right edge of the picture; a press there and a drop on the centre turn it.
    const juce::Point<float> bulb = rig.tool.lightToPoint(*other.lights[0]);
    // Azimuth 0 at the horizon is cut to one half width: 299.5 + 200 = 499.5.
    EXPECT_EQ(bulb.x, 499.5f);
    // The press takes the bulb at its exact middle, so the release at the centre puts the bulb
    // right there and the light overhead.
    rig.press(bulb);
    rig.release(centre);
    EXPECT_NEAR(other.lights[0]->elevation, 1.0f, 1e-6f);
    rig.tool.addLight();
    EXPECT_EQ(other.lights.size(), 2u);
    ASSERT_EQ(rig.shading.lights.size(), 1u);
    EXPECT_EQ(rig.shading.lights[0]->azimuth, 0.2f);
    // The other shading is destroyed before the rig, so the tool gets back the one that lives as
    // long as it needs it.
    rig.tool.setLightList(&rig.shading);
}
