/*
 * Tests the light tool's edit callout: clicking the edit button beside a bulb opens a box of
 * sliders bound straight to the fields of the selected light. Every test builds a fresh rig that
 * wires tool, shading, owner, document and host window together, and drives it by synthetic
 * pointer and mouse events. The light's fields are the shared state: tests compare the addresses
 * the sliders are bound to as well as their values. Edits travel from slider to light to the
 * owner's report list, and the owner in turn makes the tool rebind its controls. Rows exist only
 * once the callout is built, so a test clicks the button or builds into a host before looking any
 * of them up.
 */
#include "CalloutChecks.h"
#include "FakeHost.h"
#include "FakeLightOwner.h"
#include "FakeToolDocument.h"
#include "GuiHarness.h"
#include "LightHandleGeometry.h"
#include "SxColorChipSliders.h"
#include "SxComponentTree.h"
#include "SxLightTool.h"
#include "SxShading.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace testing_support;

namespace
{
    // A light tool over a 400 x 300 picture on a canvas that covers the host's
    // 1280 x 800 main component, on a window; the owner rebinds the controls
    // on every lightsEdited, as the layer does.
    struct CalloutRig
    {
        CalloutRig()
        {
            // The view takes the main component's size, so the canvas and the window share one
            // coordinate range, which the expected box positions below rely on.
            document.view.setBounds(host.mainComponent.getLocalBounds());
            host.mainComponent.addAndMakeVisible(document.view);
            // Clearing the shading first makes the rig's own light the front one, which light()
            // depends on.
            shading.removeAllLights();
            addLight(0.2f, 1.0f, true);
            tool = std::make_unique<SxLightTool>("lightTool", juce::Image(), juce::Image(), juce::Image(), owner,
                                                 &shading);
            tool->setDocument(&document);
            owner.tool = tool.get();
            owner.rebinds = true;
        }
        ~CalloutRig()
        {
            // The tool goes first, while the host, window and document still exist; then whatever
            // messages are still queued run before those members are destroyed.
            tool.reset();
            dispatchPendingMessages();
        }

        // Shadow strength, height and radius get known values that the slider checks later compare
        // with. The returned reference refers to the light now owned by the shading, so it is
        // valid only until that light is removed.
        SxLight& addLight(float azimuth, float elevation, bool selected)
        {
            auto light = std::make_unique<SxLight>(azimuth, elevation, SxLight::defaultColor);
            light->selected = selected;
            light->shadowStrength = 0.5f;
            light->shadowHeight = 5.0f;
            light->shadowRadius = 4.0f;
            shading.addLight(std::move(light));
            return *shading.lights.back();
        }
        SxLight& light() { return *shading.lights.front(); }

        // Clicks the selected bulb's edit button through the canvas's events.
        void clickEditButton()
        {
            // Needs a selected light, since the result is dereferenced; the rig's constructor
            // supplies one.
            const juce::Point<float> bulb = tool->lightToPoint(*tool->getSelectedLight());
            const SxBounds box = tool->getHandleBounds(bulb, LightHandleGeometry::editButton);
            // Aims 11 units right and down from the corner of the button's bounds, so the press
            // does not land on its edge.
            const juce::Point<float> at(box.left + 11.0f, box.top + 11.0f);
            // The document must list the pointer as down while the tool handles the press.
            document.pointers = { toolPointer(0, at, at) };
            tool->documentMouseDown(document.pointers.back());
            // A copy is needed because clear() destroys the element, and the release has to arrive
            // when no pointer is down any more.
            const PointerEvent released = document.pointers.back();
            document.pointers.clear();
            tool->documentMouseUp(released);
        }

        // Searches the whole tree under the callout content and returns the first slider with that
        // name, or null if the row was not built. The content itself must exist, as it is
        // dereferenced. With a control host set, the host is the content, so the same lookup
        // serves both layouts.
        SxSlider* control(const juce::String& name) const
        {
            juce::Array<juce::Component*> all;
            sx::collectDescendants(*tool->getCalloutContent(), all);
            for (juce::Component* component : all)
                if (auto* slider = dynamic_cast<SxSlider*>(component); slider != nullptr && slider->getName() == name)
                    return slider;
            return nullptr;
        }

        FakeHost host;
        // Declared after host because it is constructed from the host's main component, and so is
        // destroyed before it.
        TestWindow window { host.mainComponent };
        FakeToolDocument document;
        SxShading shading;
        FakeLightOwner owner;
        std::unique_ptr<SxLightTool> tool;
        MouseDriver mouse;
    };

    // In top to bottom order: the first test pairs these by index with its expected rows and
    // checks that their y positions increase.
    const char* const rowNames[] = { "lightColorSlider", "shadowColorStrengthSlider", "shadowHeightSlider",
                                     "shadowRadiusSlider" };
} // namespace

TEST(LightCallout, EditButtonOpensFourBoundRowsBelowTheBulb)
{
    CalloutRig rig;
    rig.clickEditButton();
    SxCallOutBox* box = rig.tool->getCallout();
    ASSERT_TRUE(isOpenToolCallout(box, "LightEditCalloutBox", rig.host.mainComponent));
    EXPECT_EQ(rig.tool->getCalloutContent()->getWidth(), 250);
    EXPECT_EQ(rig.tool->getCalloutContent()->getHeight(), 165);
    EXPECT_TRUE(doesNotScroll(rig.tool->getCalloutContent()));
    // The bulb is at (199.5, 149.5): the box points at y = 149 + 25 + 10.
    EXPECT_GE(box->getY(), 184);

    SxLight& light = rig.light();
    struct Row
    {
        float* bound;
        double maximum, step;
        const char* label;
    };
    const Row rows[] = { { &light.lightStrength, 1.0, 0.01, "Light Strength" },
                         { &light.shadowStrength, 1.0, 0.01, "Shadow Strength" },
                         { &light.shadowHeight, 15.0, 1.0, "Shadow Height" },
                         { &light.shadowRadius, 25.0, 1.0, "Shadow Softness" } };
    ASSERT_EQ(rig.tool->getControlCount(), 4);
    // Starting at -1 lets the first row sit at y = 0 and still pass the strict comparison.
    int previousY = -1;
    for (int i = 0; i < 4; ++i)
    {
        SxSlider* control = rig.control(rowNames[i]);
        ASSERT_NE(control, nullptr) << rowNames[i];
        // Compares addresses, not values: the slider must edit the light's own field rather than a
        // copy.
        EXPECT_EQ(control->innerSlider->boundFloat, rows[i].bound) << rowNames[i];
        EXPECT_EQ(control->innerSlider->getMaximum(), rows[i].maximum) << rowNames[i];
        EXPECT_EQ(control->innerSlider->getInterval(), rows[i].step) << rowNames[i];
        EXPECT_EQ(control->innerSlider->getValue(), *rows[i].bound) << rowNames[i];
        EXPECT_GT(control->getY(), previousY) << rowNames[i];
        previousY = control->getY();
    }
    EXPECT_EQ(rig.control("lightColorSlider")->innerSlider->getTextFromValue(0.5), "50");
    // The two strength rows carry a second binding, the colour, next to the float checked in the
    // loop.
    EXPECT_EQ(dynamic_cast<SxColorChipSelectionSlider*>(rig.control("lightColorSlider"))->boundColor,
              &light.lightColor);
    EXPECT_EQ(dynamic_cast<SxColorChipSelectionSlider*>(rig.control("shadowColorStrengthSlider"))->boundColor,
              &light.shadowColor);
    // Opening the callout and filling the sliders must not count as an edit.
    EXPECT_TRUE(rig.owner.reports.empty());
}

TEST(LightCallout, TargetFlipsAboveTheBulbNearTheBottom)
{
    CalloutRig rig;
    // The bulb at y = 749.5: below it the content would run past 800.
    rig.document.offset = { 0.0f, 600.0f };
    rig.clickEditButton();
    ASSERT_NE(rig.tool->getCallout(), nullptr);
    // The limit is 749 + 25 - 60 + 5 = 719, so the whole box lies above the bulb. Placed below, as
    // in the previous test, content 165 high starting at about 749 + 35 = 784 would end near 949,
    // past the 800 of the window.
    EXPECT_LE(rig.tool->getCallout()->getBottom(), 749 + 25 - 60 + 5);
}

TEST(LightCallout, DraggingShadowHeightToItsEndWritesFifteenOnceAndEscapeClosesKeepingTheValues)
{
    CalloutRig rig;
    rig.clickEditButton();
    SxSlider* height = rig.control("shadowHeightSlider");
    ASSERT_NE(height, nullptr);
    juce::Slider& slider = *height->innerSlider;
    const juce::Point<int> end = dragPastTheEnd(rig.mouse, slider);
    // During the drag the light keeps its old height; the value is written on release, clamped to
    // the slider's maximum of 15.
    EXPECT_EQ(rig.light().shadowHeight, 5.0f);
    rig.mouse.release(slider, end);
    EXPECT_EQ(rig.light().shadowHeight, 15.0f);
    // The slider tells its listeners once, after the release.
    EXPECT_TRUE(pumpUntil([&] { return !rig.owner.reports.empty(); }));
    EXPECT_EQ(rig.owner.kinds(), std::vector<std::string> { "changed" });

    EXPECT_TRUE(escapeDeletesCallout(*rig.tool->getCallout(), *rig.tool->getCalloutContent()));
    EXPECT_EQ(rig.tool->getControlCount(), 0);
    EXPECT_EQ(rig.tool->getCallout(), nullptr);
    EXPECT_EQ(rig.light().shadowHeight, 15.0f);
    // Closing adds no second report, so the list still holds the single one from the drag.
    EXPECT_EQ(rig.owner.kinds(), std::vector<std::string> { "changed" });

    // The second click builds new sliders from the light, which shows the dragged 15 and the
    // untouched radius of 4 were kept there.
    rig.clickEditButton();
    ASSERT_NE(rig.tool->getCallout(), nullptr);
    EXPECT_EQ(rig.control("shadowHeightSlider")->innerSlider->getValue(), 15.0);
    EXPECT_EQ(rig.control("shadowRadiusSlider")->innerSlider->getValue(), 4.0);
}

TEST(LightCallout, AddingAndRemovingRebindTheOpenControls)
{
    CalloutRig rig;
    rig.clickEditButton();
    ASSERT_NE(rig.tool->getCallout(), nullptr);

    // The new light is appended and becomes the selected one, so the open sliders must move to its
    // fields without the callout being reopened.
    rig.tool->addLight();
    const SxLight& added = *rig.shading.lights.back();
    ASSERT_TRUE(added.selected);
    EXPECT_EQ(rig.control("shadowHeightSlider")->innerSlider->boundFloat, &added.shadowHeight);

    // The removed light goes only after the controls are bound to the first.
    rig.tool->removeSelectedLight();
    ASSERT_EQ(rig.shading.lights.size(), 1u);
    for (const char* name : rowNames)
    {
        SxSlider* control = rig.control(name);
        ASSERT_NE(control, nullptr) << name;
        // The rows bind different fields, so one check covers them all: the bound address must
        // fall within the bytes of the remaining light, from its start up to but not including
        // start + sizeof(SxLight).
        const auto* bound = reinterpret_cast<const char*>(control->innerSlider->boundFloat);
        const auto* first = reinterpret_cast<const char*>(&rig.light());
        EXPECT_TRUE(bound >= first && bound < first + sizeof(SxLight)) << name;
    }
    EXPECT_EQ(rig.tool->getControlCount(), 4);
}

TEST(LightCallout, DeletingTheToolClosesItsOpenCallout)
{
    CalloutRig rig;
    rig.clickEditButton();
    // A SafePointer turns null when its component is deleted, so the box can be tested after the
    // tool is gone.
    juce::Component::SafePointer<juce::Component> box(rig.tool->getCallout());
    ASSERT_NE(box, nullptr);
    rig.tool.reset();
    EXPECT_EQ(box, nullptr);
    // The callout must also give up its modal state and leave the toolbar usable.
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE(rig.host.isToolbarEnabled());
}

TEST(LightCallout, AControlHostGetsTheRowsAndTheEditButtonOpensNothing)
{
    struct Case
    {
        int hostHeight;
        const char* heightTooltip;
        bool sideBySide;
    };
    // The host's height decides the layout: at 300 the height and softness sliders share a line,
    // at 400 they do not, and the height tooltip differs too.
    for (const Case& c : { Case { 300, "Change how high the shadow is.", true },
                           Case { 400, "Increases the distance of the shadow off the paper.", false } })
    {
        CalloutRig rig;
        SxLayoutComponent host(true);
        host.setSize(500, c.hostHeight);
        rig.tool->setControlHost(&host);
        rig.tool->buildLightCallout(&rig.light());
        ASSERT_EQ(rig.tool->getControlCount(), 4) << c.hostHeight;
        SxSlider* height = rig.control("shadowHeightSlider");
        SxSlider* softness = rig.control("shadowRadiusSlider");
        ASSERT_NE(height, nullptr);
        ASSERT_NE(softness, nullptr);
        EXPECT_EQ(height->innerSlider->getTooltip(), c.heightTooltip);
        // Screen positions are compared because getY() is relative to the parent, and would
        // mislead if the two sliders had different parents.
        EXPECT_EQ(height->getScreenY() == softness->getScreenY(), c.sideBySide) << c.hostHeight;

        rig.clickEditButton();
        EXPECT_EQ(rig.tool->getCallout(), nullptr);
        EXPECT_EQ(rig.tool->getCalloutContent(), &host);
        // Building for a null light removes the rows and adds none.
        rig.tool->buildLightCallout(nullptr);
        EXPECT_EQ(rig.tool->getControlCount(), 0);
    }
}

TEST(LightCallout, TheShowFlagsChooseTheRowsAndTheBoxHeight)
{
    struct Case
    {
        bool lightControls, shadowControls;
        int height;
        std::vector<const char*> rows;
    };
    const Case cases[] = {
        { false, true, 135, { "shadowColorStrengthSlider", "shadowHeightSlider", "shadowRadiusSlider" } },
        { true, false, 65, { "lightColorSlider" } },
        { false, false, 135, {} },
    };
    for (const Case& c : cases)
    {
        CalloutRig rig;
        // The flags are set before the click, because that is when the rows are built.
        rig.tool->showLightControls = c.lightControls;
        rig.tool->showShadowControls = c.shadowControls;
        rig.clickEditButton();
        ASSERT_NE(rig.tool->getCallout(), nullptr) << c.height;
        EXPECT_EQ(rig.tool->getCalloutContent()->getWidth(), 250);
        EXPECT_EQ(rig.tool->getCalloutContent()->getHeight(), c.height);
        EXPECT_EQ(rig.tool->getControlCount(), static_cast<int>(c.rows.size()));
        for (const char* name : rowNames)
        {
            // Wrapping in juce::String compares the text; == on two char pointers would compare
            // addresses.
            const bool expected = std::find_if(c.rows.begin(), c.rows.end(), [name](const char* row)
                                               { return juce::String(row) == name; }) != c.rows.end();
            EXPECT_EQ(rig.control(name) != nullptr, expected) << c.height << " " << name;
        }
        EXPECT_TRUE(escapeDeletesCallout(*rig.tool->getCallout(), *rig.tool->getCalloutContent()));
    }

    // A control host gets all four rows whatever the flags say.
    CalloutRig rig;
    rig.tool->showLightControls = rig.tool->showShadowControls = false;
    SxLayoutComponent host(true);
    host.setSize(500, 400);
    rig.tool->setControlHost(&host);
    rig.tool->buildLightCallout(&rig.light());
    EXPECT_EQ(rig.tool->getControlCount(), 4);
}
