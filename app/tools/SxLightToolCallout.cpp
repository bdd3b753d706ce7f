/*
 * Builds the controls for one light, in a callout box near it or in a host panel, and passes
 * changes on through callback.lightChanged. With a host set, showLightCallout does nothing and
 * buildLightCallout fills the host; otherwise showLightCallout creates the content, fills it and
 * opens the box. The sliders are bound to the light's own fields, so no separate step copies
 * values back. The callout can end in two ways: closeCallout destroys it at once, while a report
 * from the box itself reaches controlChanged, which defers the deletion.
 */
#include "SxLightTool.h"

#include "SxAppHost.h"
#include "SxColorChipSliders.h"
#include "SxComponentTree.h"
#include "SxDeferredDelete.h"
#include "SxImageButton.h"
#include "SxKitImages.h"
#include "SxShading.h"
#include "ToolDocument.h"

namespace
{
    constexpr int calloutWidth = 250;
    // A host this high or higher gets one control per row.
    constexpr int tallHost = 400;

    // Owns the controls between making and placing. Those that buildControls does not place are
    // destroyed with this struct when it returns.
    struct LightControls
    {
        std::unique_ptr<SxColorChipSelectionSlider> light, shadow;
        std::unique_ptr<SxLabelSlider> height, softness;
    };

    // Every range starts at 0. The slider keeps the address of value, so the light has to outlive
    // the controls bound to it.
    void setUp(SxSlider& control, float& value, double maximum, double step, const juce::String& tooltip)
    {
        control.innerSlider->setRange(0.0, maximum, step);
        control.innerSlider->boundFloat = &value;
        control.innerSlider->setTooltip(tooltip);
    }

    // The four controls bound to the light.
    LightControls makeControls(SxLight& light, bool hostTooltips)
    {
        // hostTooltips changes the wording alone; bindings, ranges and steps are the same either
        // way.
        LightControls made;
        made.light = std::make_unique<SxColorChipSelectionSlider>("lightColorSlider", nullptr, "Light Strength",
                                                                  &light.lightColor);
        setUp(*made.light, light.lightStrength, 1.0, 0.01,
              "The overall strength of the light. Moving the slider right will show more details and left will "
              "show less details.");
        made.light->chip->setTooltip(hostTooltips ? "Changes light temperature and colorcast." : "Change light color.");

        made.shadow = std::make_unique<SxColorChipSelectionSlider>("shadowColorStrengthSlider", nullptr,
                                                                   "Shadow Strength", &light.shadowColor);
        setUp(*made.shadow, light.shadowStrength, 1.0, 0.01,
              hostTooltips ? "Adjusts the shadow darkness." : "Controls the overall strength of the shadow.");
        made.shadow->chip->setTooltip("Change shadow color.");

        made.height = std::make_unique<SxLabelSlider>("shadowHeightSlider", nullptr, "Shadow Height");
        setUp(*made.height, light.shadowHeight, 15.0, 1.0,
              hostTooltips ? "Increases the distance of the shadow off the paper." : "Change how high the shadow is.");

        made.softness = std::make_unique<SxLabelSlider>("shadowRadiusSlider", nullptr, "Shadow Softness");
        setUp(*made.softness, light.shadowRadius, 25.0, 1.0,
              hostTooltips ? "Softens the edge of the shadow making it translucent."
                           : "Change the softness of the shadow.");
        return made;
    }
} // namespace

void SxLightTool::showLightCallout(SxLight& light)
{
    SxAppHost* host = SxAppHost::getInstance();
    juce::Component* main = host != nullptr ? host->getMainComponent() : nullptr;
    if (usesControlHost || main == nullptr || getDocument() == nullptr)
        return;
    closeCallout();

    // The offset of 25 is added in the view's coordinates, before the conversion to the main
    // component's.
    const juce::Point<float> below = lightToPoint(light) + juce::Point<float>(0.0f, 25.0f);
    const juce::Point<int> q =
        main->getLocalPoint(&getDocument()->getViewComponent(), juce::Point<int>((int)below.x, (int)below.y));

    // The full height of 165 holds all four controls; 135 leaves out the light row, and 65 leaves
    // out the three shadow rows.
    int height = 165;
    if (!showLightControls)
        height = 135;
    else if (!showShadowControls)
        height = 65;
    ownContent = std::make_unique<SxLayoutComponent>(true);
    ownContent->setSize(calloutWidth, height);
    content = ownContent.get();
    // content must be set by now, since buildLightCallout returns at once when it is null.
    buildLightCallout(&light);

    int y = q.y + 10;
    // As q already lies 25 below the light, going up 60 puts the anchor 35 above it. With no
    // scaling or offset between the views, a light at 500 gives q.y 525 and y 535; 535 + 165
    // passes a main height of 600, so y becomes 465.
    if (height + y >= main->getHeight())
        y = q.y - 60;
    callout = std::make_unique<SxCallOutBox>(*ownContent, juce::Rectangle<int>(q.x, y, 5, 5), main, false);
    callout->callback = this;
    callout->fillAlpha = calloutAlpha;
    callout->setName("LightEditCalloutBox");
    host->beginModalPanel(callout.get(), false);
}

void SxLightTool::setControlHost(SxLayoutComponent* host)
{
    // The old callout is closed while usesControlHost still describes it, and before content is
    // replaced, because closeCallout may set content to null.
    closeCallout();
    content = host;
    usesControlHost = host != nullptr;
}

void SxLightTool::buildLightCallout(SxLight* light)
{
    if (content == nullptr)
        return;
    controls.clear();
    if (usesControlHost)
        content->rebuild(5, 5);
    else
        content->rebuild(-5, 0);

    // A null light leaves the rebuilt content without controls, which is how the panel is emptied.
    if (light != nullptr)
        buildControls(*light);
    content->layoutItems();
    updateCalloutControls();
}

void SxLightTool::buildControls(SxLight& light)
{
    // A host 400 high takes one control per row and the longer tooltips; at 399 the controls go in
    // pairs.
    const bool tallControlHost = usesControlHost && content->getHeight() >= tallHost;
    LightControls made = makeControls(light, tallControlHost);
    made.light->callback = this;
    made.shadow->callback = this;
    for (SxSlider* control : { static_cast<SxSlider*>(made.light.get()), static_cast<SxSlider*>(made.shadow.get()),
                               static_cast<SxSlider*>(made.height.get()), static_cast<SxSlider*>(made.softness.get()) })
        control->addListener(this);

    if (usesControlHost && !tallControlHost)
    {
        controls = { made.light.get(), made.shadow.get(), made.height.get(), made.softness.get() };
        content->addTwoColumnItem(made.light.release(), made.shadow.release(), false);
        content->addTwoColumnItem(made.height.release(), made.softness.release(), false);
        return;
    }
    // Takes the reference before release empties the pointer. The parameter is generic because the
    // chip sliders and the label sliders have different types.
    const auto place = [this](auto& control)
    {
        controls.emplace_back(control.get());
        content->addItem(control.release(), false);
    };
    // The two show flags thin out the callout only; a host gets all four controls.
    if (usesControlHost || showLightControls)
        place(made.light);
    if (usesControlHost || showShadowControls)
    {
        place(made.shadow);
        place(made.height);
        place(made.softness);
    }
}

void SxLightTool::updateCalloutControls()
{
    for (const auto& control : controls)
        if (control != nullptr)
            control->update();
}

void SxLightTool::closeCallout()
{
    controls.clear();
    if (callout != nullptr)
    {
        // With the callback cleared, ending the modal panel cannot lead back into controlChanged
        // while the callout is being torn down.
        callout->callback = nullptr;
        if (SxAppHost* host = SxAppHost::getInstance())
            host->endModalPanel(callout.get());
    }
    // The box goes before ownContent, which it was built on by reference.
    callout.reset();
    if (ownContent != nullptr)
        content = nullptr;
    ownContent.reset();
}

void SxLightTool::controlChanged(juce::Component* sender)
{
    // Without this check a null sender would equal a null callout below, and getName would be
    // called on it.
    if (sender == nullptr)
        return;
    if (sender == callout.get() && sender->getName() == "LightEditCalloutBox")
    {
        // The tool lets go of the controls and content now, although their deletion comes later,
        // so that nothing updates them in between. No light has changed, so this branch returns
        // without notifying.
        controls.clear();
        content = nullptr;
        // The box is still on its way out of the call that reported it; it and
        // its content go once that call has returned, the box first.
        sx::deleteAfterCurrentMessage(callout.release());
        sx::deleteAfterCurrentMessage(ownContent.release());
        return;
    }
    // Resetting swaps all lights for a single default one, already selected, and then falls
    // through to the notification below.
    if (sender->getName() == "resetLightButton" && shading != nullptr)
    {
        shading->removeAllLights();
        auto light = std::make_unique<SxLight>();
        light->selected = true;
        shading->addLight(std::move(light));
    }
    callback.lightChanged(this);
}

void SxLightTool::sliderValueChanged(juce::Slider*)
{
    // Which slider moved is not passed on; the receiver gets the tool and has to look at the light
    // itself.
    callback.lightChanged(this);
}

void SxLightTool::buildOptionPanel(juce::Component& panel)
{
    auto* reset = new SxImageButton("resetLightButton");
    panel.addAndMakeVisible(reset);
    SxKitImages& images = SxKitImages::get();
    const juce::Colour none = juce::Colours::transparentBlack;
    sx::setButtonImages(*reset, false, true, true, images.getUIImage("tool_reset"), 0.9f, none,
                        images.getUIImage("tool_reset"), 1.0f, none, images.getUIImage("tool_reset-hover"), 1.0f, none);
    sx::setBounds(*reset, "0, 3, left + 38, top + 21");
    // controlChanged recognises this button by its name, so the string given to the constructor
    // and the one compared there must stay equal.
    reset->onClick = [this, reset] { controlChanged(reset); };
}
