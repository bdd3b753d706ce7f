/*
 * Lays out the news list around the scroller and list inherited from the base and opens it as a
 * popup. The title, scroller and background are put together once, while sizes and row positions
 * are worked out again on each showPopover, so the box follows the current number of items.
 */
#include "SxNewsPopoverComboBox.h"

#include "SxComponentTree.h"

SxNewsPopoverComboBox::SxNewsPopoverComboBox(const juce::String& componentName)
    : SxPopoverComboBox(componentName, 375, 450, false)
{
    setName(componentName);
}

SxNewsPopoverComboBox::~SxNewsPopoverComboBox()
{
    // The open box shows container, a member, so it must close before the members go.
    closePopup();
    // The scroller is the base's; it leaves the container before either goes.
    container.removeAllChildren();
}

void SxNewsPopoverComboBox::showPopover(juce::Component* anchor)
{
    const int rows = int(getItems().size());
    // With rows 127 high, three need 381; four need 508 and are cut to 450, while the list below
    // keeps its full 508 and scrolls.
    const int listHeight = juce::jmin(getMaxPopupHeight(), getRowHeight() * rows);
    auto& scroller = getScroller();
    auto& list = getList();
    if (!frameBuilt)
    {
        frameBuilt = true;
        title.setFont(juce::Font(16.0f, juce::Font::bold));
        title.setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        title.setJustificationType(juce::Justification::centred);
        title.setInterceptsMouseClicks(false, false);
        container.addAndMakeVisible(title);
        sx::setBounds(title, "0, 0, left + parent.width, top + 20");
        container.addAndMakeVisible(scroller);

        auto* background = new ColorComponent();
        background->colour = juce::Colours::white;
        background->setInterceptsMouseClicks(false, false);
        // Index 0 puts the background behind the rows.
        list.addAndMakeVisible(background, 0);
        sx::setBounds(*background, "0, 0, left + parent.width, top + parent.height");
    }
    container.setSize(getPopupWidth(), listHeight + titleHeight);
    scroller.setBounds(0, titleHeight, getPopupWidth(), listHeight);
    list.setSize(getPopupWidth(), getRowHeight() * rows);
    int y = 0;
    for (const auto& item : getItems())
    {
        item.button->setBounds(0, y, list.getWidth(), getRowHeight());
        item.button->setVisible(true);
        y += getRowHeight();
    }
    openPopup(container, anchor);
}
