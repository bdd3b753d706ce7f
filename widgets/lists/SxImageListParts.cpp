/*
 * Builds the child components that image lists are made of: pictures, stretched insets,
 * three-slice bands, labels and number badges. The builders work in layers: the named-picture
 * overload looks its picture up in the kit and passes it to the base overload, and insets and
 * badge circles go through that named overload. Pictures, insets and tiles are already children of
 * `parent` when returned, whereas a label from makeListLabel still has to be added by its caller.
 * JUCE parents don't own their children, so adding a component here doesn't arrange for its
 * deletion.
 */
#include "SxImageListParts.h"

#include "HorizontalTileComponent.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

SxImageComponent* sx::addListImage(juce::Component& parent, const juce::Image& picture,
                                   juce::RectanglePlacement placement)
{
    auto* component = new SxImageComponent({});
    component->setImage(picture, placement);
    // Neither the picture nor its children take clicks, so the mouse reaches the component
    // beneath, such as the list cell.
    component->setInterceptsMouseClicks(false, false);
    parent.addAndMakeVisible(component);
    return component;
}

SxImageComponent* sx::addListImage(juce::Component& parent, const juce::String& name,
                                   juce::RectanglePlacement placement)
{
    return addListImage(parent, SxKitImages::get().getUIImage(name), placement);
}

SxImageComponent* sx::addListInset(juce::Component& parent, const juce::String& name, const juce::String& picture,
                                   const juce::String& bounds)
{
    auto* inset = addListImage(parent, picture, juce::RectanglePlacement::stretchToFit);
    inset->setName(name);
    sx::setBounds(*inset, bounds);
    return inset;
}

HorizontalTileComponent* sx::addListTiles(juce::Component& parent, const juce::String& prefix,
                                          const juce::String& bounds)
{
    auto& images = SxKitImages::get();
    auto* tiles = new HorizontalTileComponent(images.getUIImage(prefix + "left"), images.getUIImage(prefix + "center"),
                                              images.getUIImage(prefix + "right"));
    parent.addAndMakeVisible(tiles);
    sx::setBounds(*tiles, bounds);
    return tiles;
}

juce::Label* sx::makeListLabel(const juce::String& name, const juce::String& text, float fontHeight)
{
    auto* label = new juce::Label(name, text);
    label->setFont(juce::Font(fontHeight));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    return label;
}

void sx::addNumberBadge(juce::Component& cell, int number, int cellSize)
{
    // Truncated to whole pixels: a cell of 64 gives 19.2, so a circle of 19.
    const int badge = static_cast<int>(cellSize * 0.3);
    auto* circle = addListImage(cell, "Thumbnail_Number-Circle", juce::RectanglePlacement::stretchToFit);
    // Size comes before centre, because setCentrePosition works out the top-left corner from the
    // current size.
    circle->setSize(badge, badge);
    circle->setCentrePosition(cellSize / 2, cellSize / 2);
    auto* label = makeListLabel("numberLabel", juce::String(number), 9.0f);
    label->setMinimumHorizontalScale(0.65f);
    // Four pixels wider than the circle, for longer numbers: 23 for a cell of 64.
    label->setSize(static_cast<int>(cellSize * 0.3 + 4), badge);
    // Added after the circle, so the number paints on top of it.
    cell.addAndMakeVisible(label);
    label->setCentrePosition(cellSize / 2, cellSize / 2);
}
