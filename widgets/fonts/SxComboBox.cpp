/*
 * Opens a font list of limited height inside its own area of the top-level component, and wraps a
 * plain combo box as a kit row. Opening copies the menu, ticks the selected item, places the area
 * and shows the menu without blocking. The result comes back to popupClosed, which gives up the
 * area and selects the pick. The row forwards items and selection to its box and hands changes to
 * its callback.
 */
#include "SxComboBox.h"

namespace
{
    const juce::Colour boxGrey(65, 65, 65);
    const juce::Colour highlightGrey(119, 119, 119);
    const juce::Colour arrowGrey(180, 180, 180);

    // What the framework keeps off the items of a menu inside a parent area:
    // 24 pixels, besides the menu's border on each side.
    constexpr int popupAreaAllowance = 24;
} // namespace

// The transparent stretch of the top-level component that the list opens in:
// the framework lays the items out for its height less the allowance, so its
// height is what limits the list. Clicks pass through it.
class SxComboBox::PopupArea : public juce::Component
{
public:
    PopupArea() { setInterceptsMouseClicks(false, true); }
};

SxComboBox::SxComboBox(const juce::String& componentName)
    : juce::ComboBox(componentName), lookAndFeel(std::make_unique<SxComboBoxLookAndFeel>())
{
    lookAndFeel->fontPreview = true;
    lookAndFeel->setColour(juce::PopupMenu::backgroundColourId, boxGrey);
    lookAndFeel->setColour(juce::PopupMenu::highlightedBackgroundColourId, highlightGrey);
    lookAndFeel->setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    lookAndFeel->setColour(juce::ComboBox::arrowColourId, arrowGrey);

    setColour(juce::ComboBox::backgroundColourId, boxGrey);
    setColour(juce::ComboBox::textColourId, juce::Colours::white);
    setColour(juce::BubbleComponent::backgroundColourId, boxGrey);
    setLookAndFeel(lookAndFeel.get());
}

SxComboBox::~SxComboBox()
{
    // Order matters: the open list is a child of the area and uses the look, so it closes first,
    // and the box lets go of the look before that member is destroyed.
    hidePopup();
    popupArea.reset();
    setLookAndFeel(nullptr);
}

void SxComboBox::showPopup()
{
    auto* top = getTopLevelComponent();
    auto* label = getNumChildComponents() > 0 ? dynamic_cast<juce::Label*>(getChildComponent(0)) : nullptr;
    // The area needs a parent other than the box, and the look's options need the framework's text
    // label; without them the framework opens the list its own way.
    if (top == nullptr || top == this || label == nullptr || !isShowing())
    {
        juce::ComboBox::showPopup();
        return;
    }

    // A copy, so the ticks and the placeholder entry stay out of the box's own menu.
    auto menu = *getRootMenu();
    if (menu.getNumItems() > 0)
    {
        for (juce::PopupMenu::MenuItemIterator iterator(menu, true); iterator.next();)
        {
            auto& item = iterator.getItem();
            if (item.itemID != 0)
                item.isTicked = item.itemID == getSelectedId();
        }
    }
    else
    {
        menu.addItem(1, getTextWhenNoChoicesAvailable(), false, false);
    }

    auto& lf = getLookAndFeel();
    auto options = lf.getOptionsForComboBoxPopupMenu(*this, *label);
    const int border = lf.getPopupMenuBorderSizeWithOptions(options);
    // With a border of 2 this is 250 + 24 + 4 = 278, or the whole height of a shorter top-level
    // component.
    const int areaHeight = juce::jmin(top->getHeight(), maximumPopupHeight + popupAreaAllowance + 2 * border);
    const int boxCentre = top->getLocalPoint(this, getLocalBounds().getCentre()).y;
    // Centres the area on the box but keeps it inside: for 278 of 600 pixels, a box centred at 300
    // gives 161, at 100 gives 0 and at 580 gives 322.
    const int areaTop = juce::jlimit(0, juce::jmax(0, top->getHeight() - areaHeight), boxCentre - areaHeight / 2);

    popupArea = std::make_unique<PopupArea>();
    top->addAndMakeVisible(*popupArea);
    popupArea->setBounds(0, areaTop, top->getWidth(), areaHeight);
    popupArea->toFront(false);

    menu.setLookAndFeel(&lf);
    // The callback gets null when the box was deleted while the list was open.
    menu.showMenuAsync(options.withParentComponent(popupArea.get()), juce::ModalCallbackFunction::forComponent(
                                                                         +[](int result, SxComboBox* box)
                                                                         {
                                                                             if (box != nullptr)
                                                                                 box->popupClosed(result);
                                                                         },
                                                                         this));
}

juce::Component* SxComboBox::getPopupArea() const
{
    return popupArea.get();
}

void SxComboBox::popupClosed(int result)
{
    hidePopup();
    // The area is deleted with a later message, since the list inside it may still be closing;
    // popupArea is null at once.
    juce::MessageManager::callAsync([area = std::shared_ptr<PopupArea>(popupArea.release())] {});
    // 0 means the list was dismissed without a pick, and the selection stays.
    if (result != 0)
        setSelectedId(result);
}

SxLabelComboBox::SxLabelComboBox(const juce::String& componentName)
    : SxComponent(componentName), comboBox(new juce::ComboBox(componentName))
{
    addAndMakeVisible(comboBox);
    comboBox->addListener(this);
}

SxLabelComboBox::~SxLabelComboBox()
{
    deleteChildrenLastFirst(*this);
    comboBox = nullptr;
}

void SxLabelComboBox::addItem(const juce::String& text, int itemId)
{
    comboBox->addItem(text, itemId);
}

void SxLabelComboBox::selectItem(int itemId)
{
    comboBox->setSelectedId(itemId, juce::sendNotificationAsync);
}

int SxLabelComboBox::getSelectedId() const
{
    return comboBox->getSelectedId();
}

void SxLabelComboBox::resized()
{
    comboBox->setBounds(getLocalBounds());
}

void SxLabelComboBox::comboBoxChanged(juce::ComboBox* box)
{
    if (callback != nullptr)
        callback->controlChanged(box);
}
