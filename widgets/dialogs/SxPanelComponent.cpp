/*
 * Builds a panel's frame as a stack of child components, where each later child is painted over
 * the earlier ones. Pictures and fills go into one container that covers the panel, while the
 * title label is a child of the panel itself and so lies above that container. Positions are
 * strings in which the right and bottom edges are usually written relative to left and top. The
 * title text is kept apart from its label, so it can be set before the label exists.
 */
#include "SxPanelComponent.h"
#include "HorizontalTileComponent.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"

namespace
{
    juce::Image uiImage(const juce::String& name)
    {
        return SxKitImages::get().getUIImage(name);
    }

    // A strip of the three pictures whose names start with `prefix`.
    std::unique_ptr<HorizontalTileComponent> tiles(const juce::String& prefix)
    {
        // The prefix must carry its own trailing dash: "ui_bpanel-" leads to "ui_bpanel-left",
        // "ui_bpanel-center" and "ui_bpanel-right".
        return std::make_unique<HorizontalTileComponent>(uiImage(prefix + "left"), uiImage(prefix + "center"),
                                                         uiImage(prefix + "right"));
    }

    juce::Component& place(juce::Component& parent, std::unique_ptr<juce::Component> child,
                           const juce::String& expression)
    {
        // The reference is taken before release() empties the pointer. From then on the parent
        // holds a raw pointer, and the child lives until someone deletes it explicitly.
        auto& placed = *child;
        parent.addAndMakeVisible(child.release());
        sx::setBounds(placed, expression);
        return placed;
    }

    std::unique_ptr<SxImageComponent> inset(const juce::String& componentName, const juce::String& imageName)
    {
        auto view = std::make_unique<SxImageComponent>(componentName);
        view->setImage(uiImage(imageName), juce::RectanglePlacement::stretchToFit);
        return view;
    }
} // namespace

SxPanelComponent::SxPanelComponent(bool isShortBody) : SxComponent({}), shortBody(isShortBody)
{
}

SxPanelComponent::~SxPanelComponent()
{
    // juce::Component's own destructor only detaches children, so they have to be deleted here.
    deleteChildrenLastFirst(*this);
}

void SxPanelComponent::buildFrame()
{
    auto& container = place(*this, std::make_unique<SxDeleteChildrenComponent>("mainContainer"),
                            "0,0, left + parent.width, top + parent.height");
    buildTitleBar(container);

    auto body = tiles("ui_bpanel-");
    body->setOpaque(true);
    // In a panel 150 high the body runs from 27 to 27 + 150 - 54 = 123, exactly where the bottom
    // bar begins.
    place(container, std::move(body), "0, 27, left + parent.width, top + parent.height - 27 - 27");

    auto bottomBar = tiles("ui_rpanel-bottom-");
    bottomBar->setOpaque(true);
    place(container, std::move(bottomBar), "0, parent.height - 27, left + parent.width, top+27");

    place(container, inset("topInsetImgComp", "ui_inset-rpanel-top"), "3, 30, left+parent.width - 6, top+27");

    // The suffix is appended to the bottom edge of both the inset and the fill, so they stay
    // level. At a height of 150 they end at 113 instead of 123.
    const juce::String shortening = shortBody ? " - 10" : "";
    place(container, inset("centerInsetImgComp", "ui_inset-rpanel-center"),
          "3, 27, left+parent.width - 6, top+parent.height - 27 - 27" + shortening);

    // Added after the inset and 2 px narrower on either side: at a width of 400 the inset spans 3
    // to 397 and the fill 5 to 395, which leaves the inset visible as a thin border.
    auto fill = std::make_unique<ColorComponent>();
    fill->colour = juce::Colour(32, 32, 32);
    fill->setOpaque(true);
    place(container, std::move(fill), "5, 27, left+parent.width - 10, top+parent.height - 27 - 27" + shortening);
}

void SxPanelComponent::buildTitleBar(juce::Component& container)
{
    place(container, tiles("ui_rpanel-top-"), "0, 0, left+parent.width, top+27");

    auto label = std::make_unique<juce::Label>("SxPanelComponentTitleLabel", title);
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setSize(190, 23);
    titleLabel = label.get();
    place(*this, std::move(label), "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

void SxPanelComponent::setTitle(const juce::String& text)
{
    title = text;
    // The SafePointer is null before the frame is built and again after the label has been deleted
    // with the other children; the text is then only stored.
    if (titleLabel != nullptr)
        titleLabel->setText(title, juce::sendNotification);
}

SxDialogPanelComponent::SxDialogPanelComponent() : SxPanelComponent(false)
{
}

void SxDialogPanelComponent::addTitleStrip()
{
    const auto strip = uiImage("ui_inset-rpanel-center");
    place(*this, std::make_unique<HorizontalTileComponent>(strip, strip, strip), "0, 0, left+parent.width, top+27");
}
