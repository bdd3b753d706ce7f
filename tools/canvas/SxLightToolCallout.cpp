/*
 * Builds the controls that edit one light and places them either in a call-out box beside its bulb
 * or in a control host. showLightCallout makes the content, has buildLightCallout fill it and only
 * then shows the box; with a control host, buildLightCallout alone does the work. The controls
 * hold addresses of the light's own fields, so the light must outlive them. Slider moves and chip
 * changes arrive in sliderValueChanged and controlChanged, which both report lightChanged.
 */
#include "SxLightTool.h"

#include "SxAppHost.h"
#include "SxColorChipSliders.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxKitImages.h"
#include "SxShading.h"
#include "ToolDocument.h"

namespace
{
    constexpr int calloutWidth = 250;
    // A host this high or higher gets one control per row.
    constexpr int tallHost = 400;

    // Owns the new controls until buildControls moves them into rows. One that is not moved is
    // destroyed with this struct.
    struct LightControls
    {
        std::unique_ptr<SxColorChipSelectionSlider> light, shadow;
        std::unique_ptr<SxLabelSlider> height, softness;
    };

    // Binds by address and does not set the slider's position; that is left to
    // updateCalloutControls. The lower limit is 0 for all four controls.
    void setUp(SxSlider& control, float& value, double maximum, double step, const juce::String& tooltip)
    {
        control.innerSlider->setRange(0.0, maximum, step);
        control.innerSlider->boundFloat = &value;
        control.innerSlider->setTooltip(tooltip);
    }

    // The four controls bound to the light.
    LightControls makeControls(SxLight& light, bool hostTooltips)
    {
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
    // With a control host the controls already have a place, so no box opens.
    if (callout.usesControlHost() || main == nullptr || getDocument() == nullptr)
        return;

    // Starts 25 pixels below the bulb's centre, then converts from the document view's coordinates
    // to the main component's, where the box is placed.
    const juce::Point<float> below = lightToPoint(light) + juce::Point<float>(0.0f, 25.0f);
    const juce::Point<int> q =
        main->getLocalPoint(&getDocument()->getViewComponent(), juce::Point<int>((int)below.x, (int)below.y));

    // Both groups need 165, shadow controls alone 135, light controls alone 65. With both switched
    // off the first test wins and gives 135.
    int height = 165;
    if (!showLightControls)
        height = 135;
    else if (!showShadowControls)
        height = 65;
    // The content has to exist first: buildLightCallout returns at once without it.
    callout.makeContent(calloutWidth, height);
    buildLightCallout(&light);

    // If the box would reach the bottom edge, its target moves up. With a main height of 600 and
    // q.y at 430, y is 440; 440 + 165 reaches 600, so y becomes 370.
    int y = q.y + 10;
    if (height + y >= main->getHeight())
        y = q.y - 60;
    callout.show(*main, { q.x, y, 5, 5 }, "LightEditCalloutBox", *this);
}

void SxLightTool::setControlHost(SxLayoutComponent* host)
{
    callout.setControlHost(host);
}

void SxLightTool::buildLightCallout(SxLight* light)
{
    SxLayoutComponent* content = callout.getContent();
    if (content == nullptr)
        return;
    // The old controls are still bound to the light they were built for, so they go before new
    // ones are made.
    callout.clearControls();
    if (callout.usesControlHost())
        content->rebuild(5, 5);
    else
        content->rebuild(-5, 0);

    // A null light leaves the content without controls.
    if (light != nullptr)
        buildControls(*light);
    content->layoutItems();
    // The new sliders know only the address of their value, so they must read it once to show it.
    updateCalloutControls();
}

void SxLightTool::buildControls(SxLight& light)
{
    const bool usesControlHost = callout.usesControlHost();
    // A host 400 high counts as tall and one 399 high does not, which selects the two-column
    // layout below.
    const bool tallControlHost = usesControlHost && callout.getContent()->getHeight() >= tallHost;
    LightControls made = makeControls(light, tallControlHost);
    made.light->callback = this;
    made.shadow->callback = this;
    for (SxSlider* control : { static_cast<SxSlider*>(made.light.get()), static_cast<SxSlider*>(made.shadow.get()),
                               static_cast<SxSlider*>(made.height.get()), static_cast<SxSlider*>(made.softness.get()) })
        control->addListener(this);

    // A low host gets all four controls in two rows, whatever showLightControls and
    // showShadowControls say. Those flags matter only for the call-out box.
    if (usesControlHost && !tallControlHost)
    {
        callout.addTwoColumnRow(std::move(made.light), std::move(made.shadow));
        callout.addTwoColumnRow(std::move(made.height), std::move(made.softness));
        return;
    }
    if (usesControlHost || showLightControls)
        callout.addRow(std::move(made.light));
    if (usesControlHost || showShadowControls)
    {
        callout.addRow(std::move(made.shadow));
        callout.addRow(std::move(made.height));
        callout.addRow(std::move(made.softness));
    }
}

void SxLightTool::updateCalloutControls()
{
    callout.updateControls();
}

void SxLightTool::controlChanged(juce::Component* sender)
{
    // A dismissal is taken first, so closing the box is not reported as a changed light.
    if (sender == nullptr || callout.takeDismissal(sender))
        return;
    // The shading ends up with exactly one light, already selected, and takes ownership of it.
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
    callback.lightChanged(this);
}

void SxLightTool::buildOptionPanel(juce::Component& panel)
{
    // addAndMakeVisible does not take ownership, so the button's deletion falls to whoever tears
    // the panel down.
    auto* reset = new SxImageButton("resetLightButton");
    panel.addAndMakeVisible(reset);
    SxKitImages& images = SxKitImages::get();
    const juce::Colour none = juce::Colours::transparentBlack;
    sx::setButtonImages(*reset, false, true, true, images.getUIImage("tool_reset"), 0.9f, none,
                        images.getUIImage("tool_reset"), 1.0f, none, images.getUIImage("tool_reset-hover"), 1.0f, none);
    sx::setBounds(*reset, "0, 3, left + 38, top + 21");
    // The click goes through controlChanged, which recognises the button by its name. The lambda
    // keeps this tool's address, so the button must not be clicked after the tool is gone.
    reset->onClick = [this, reset] { controlChanged(reset); };
}
