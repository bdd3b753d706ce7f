/*
 * Builds the rows ahead of time as hidden buttons and separators, lays them out when the pop-over
 * is shown, and puts the scroller holding them into a fresh call-out box. A row is known by its
 * index, which is stored as its button's name and read back on a click. A click closes the box at
 * once, while a dismissal closes it later through the async update; both end in closePopup.
 */
#include "SxPopoverComboBox.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

SxPopoverComboBox::SxPopoverComboBox(const juce::String& componentName, int width, int maxHeight, bool onlyAboveOrBelow)
    : SxComponent({}), popupWidth(width), maxPopupHeight(maxHeight), verticalOnly(onlyAboveOrBelow),
      scroller(std::make_unique<SxScroller>("SxPopoverComponentScroller")),
      list(new SxComponent("SxLayoutComponentScrollerInsideComponent"))
{
    setName(componentName);
    scroller->setInterceptsMouseClicks(true, true);
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->dragsHorizontally = false;
    scroller->setViewedComponent(list, true);
    // The rows cover the list, so the scroller also listens to the list's nested children;
    // otherwise a drag that starts on a row would not reach it.
    list->addMouseListener(scroller.get(), true);
}

SxPopoverComboBox::~SxPopoverComboBox()
{
    deleteChildrenLastFirst(*this);
    closePopup();
}

void SxPopoverComboBox::setRowHeight(int height)
{
    rowHeight = height;
}

void SxPopoverComboBox::addItem(const juce::String& text)
{
    // Opacity 0 hides the picture at rest; the over and down states draw it at 1.
    appendRow(text, SxKitImages::get().getUIImage("ShareTableButton_Down"), 0.0f);
}

void SxPopoverComboBox::addItem(const juce::String& text, const juce::Image& image)
{
    appendRow(text, image, 0.9f);
}

void SxPopoverComboBox::appendRow(const juce::String& text, const juce::Image& image, float normalOpacity)
{
    // Taken before push_back, so it equals the position the row is about to get in items.
    const auto index = juce::String(static_cast<int>(items.size()));

    auto* button = new SxImageButton(index);
    sx::setButtonImages(*button, false, true, false, image, normalOpacity, {}, image, 1.0f, {}, image, 1.0f, {});
    button->addListener(this);
    button->setEnabled(true);
    list->addChildComponent(button);

    auto* label = new juce::Label("popovercomboBoxLabel" + index, text);
    label->setFont(juce::Font(14.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    button->addAndMakeVisible(label);
    sx::setBounds(*label, "0, 0, left + parent.width, top + parent.height");

    auto* separator = new SxImageComponent({});
    separator->setImage(SxKitImages::get().getUIImage("breaker-bar_share"), juce::RectanglePlacement::stretchToFit);
    separator->setInterceptsMouseClicks(false, false);
    list->addChildComponent(separator);

    items.push_back({ text, button, separator });
}

void SxPopoverComboBox::setItemEnabled(const juce::String& text, bool enabled)
{
    for (const auto& item : items)
        if (item.text == text)
            item.button->setEnabled(enabled);
}

void SxPopoverComboBox::showPopover(juce::Component* anchor)
{
    // Five rows of 32 give 35 x 5 = 175; with a maximum of 100 the scroller is 100 high and the
    // list 175.
    const int fullHeight = (rowHeight + 3) * static_cast<int>(items.size());
    scroller->setBounds(0, 0, popupWidth, juce::jmin(fullHeight, maxPopupHeight));
    list->setSize(popupWidth, fullHeight);

    int y = 0;
    for (const auto& item : items)
    {
        item.button->setBounds(0, y, list->getWidth(), rowHeight);
        item.button->setVisible(true);
        // With rowHeight 32 the first line sits at y 33 and the next row starts at 35, leaving one
        // pixel free on either side.
        item.separator->setBounds(3, y + rowHeight + 1, list->getWidth() - 6, 1);
        item.separator->setVisible(true);
        y += rowHeight + 3;
    }
    openPopup(*scroller, anchor);
}

void SxPopoverComboBox::openPopup(juce::Component& content, juce::Component* anchor)
{
    auto* host = SxAppHost::getInstance();
    auto* window = host != nullptr ? host->getMainWindow() : nullptr;
    // Returning before closePopup leaves an already open pop-over as it is.
    if (anchor == nullptr || window == nullptr)
        return;
    closePopup();
    popup = std::make_unique<SxCallOutBox>(content, window->getLocalArea(anchor, anchor->getLocalBounds()), window,
                                           verticalOnly);
    popup->callback = this;
    host->beginModalPanel(popup.get(), false);
}

void SxPopoverComboBox::buttonClicked(juce::Button* button)
{
    const int index = button->getName().getIntValue();
    closePopup();
    if (callback != nullptr)
        callback->itemSelected(this, index);
}

void SxPopoverComboBox::controlChanged(juce::Component*)
{
    // The box is still inside its own dismissal when it calls this, so its deletion is put off.
    triggerAsyncUpdate();
    if (callback != nullptr)
        callback->popoverControlChanged(this);
}

void SxPopoverComboBox::handleAsyncUpdate()
{
    closePopup();
}

void SxPopoverComboBox::closePopup()
{
    // Comes before the null check so that an update left from an earlier dismissal can't close a
    // box opened afterwards.
    cancelPendingUpdate();
    if (popup == nullptr)
        return;
    // The host was given a raw pointer, so the modal state ends while the box still exists.
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(popup.get());
    popup.reset();
}
