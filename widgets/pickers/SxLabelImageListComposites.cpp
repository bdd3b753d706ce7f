#include "SxLabelImageListComposites.h"

#include "SxColorPickerRows.h"
#include "SxComponentTree.h"

namespace
{
    constexpr int listSide = 40;
    constexpr int listPitch = listSide + 2;
    constexpr int captionHeight = 23;
} // namespace

SxImageListRow::SxImageListRow(juce::Component& rowComponent, const juce::String& name, const juce::String& captionText)
    : row(rowComponent),
      caption(&addCaption(rowComponent, name + "Label", captionText, juce::Justification::centredLeft))
{
}

void SxImageListRow::addListComponent(GenericImageList& list, const juce::String& name)
{
    list.setName(name);
    list.popUp = true;
    row.addAndMakeVisible(list);
    lists.push_back(&list);
}

void SxImageListRow::placeRow(const std::vector<juce::Component*>& sliders)
{
    const int count = static_cast<int>(lists.size());
    for (int j = 0; j < count; ++j)
        sx::setBounds(*lists[static_cast<size_t>(j)],
                      juce::String::formatted("parent.width - %d, 2, left + %d, top + %d", listPitch * (count - j),
                                              listSide, listSide));
    const int reserved = listPitch * count + 5;
    if (sliders.empty())
    {
        sx::setBounds(*caption,
                      juce::String::formatted("0, 0, left + parent.width - %d, top + parent.height", reserved));
        return;
    }
    sx::setBounds(*caption,
                  juce::String::formatted("0, 0, left + parent.width - %d, top + %d", reserved, captionHeight));
    const int shown = static_cast<int>(sliders.size());
    for (int i = 0; i < shown; ++i)
        sx::setBounds(*sliders[static_cast<size_t>(i)],
                      juce::String::formatted("5 + (parent.width - %d) * %d / %d, 10, left + (parent.width - %d) / %d, "
                                              "top + 34",
                                              reserved + 5, i, shown, reserved + 5, shown));
}

SxLabelImageList::SxLabelImageList(const juce::String& componentName, const juce::String& captionText)
    : SxImageListComposite(componentName, captionText)
{
    placeRow({});
}

void SxLabelImageList::setSelectedIndex(int index)
{
    getList()->setSelectedIndex(index);
}

SxLabelImageListWithColorPickerInImageList::SxLabelImageListWithColorPickerInImageList(
    const juce::String& componentName, const juce::String& captionText)
    : SxImageListComposite(componentName, captionText)
{
    placeRow({});
}

void SxLabelImageListWithColorPickerInImageList::setAlphaShown(bool shown)
{
    getList()->setAlphaShown(shown);
}

void SxLabelImageListWithColorPickerInImageList::setSelectedIndex(int index)
{
    getList()->setSelectedIndex(index);
}

SxLabelDualImageList::SxLabelDualImageList(const juce::String& componentName, const juce::String& captionText)
    : SxDualImageListComposite(componentName, captionText)
{
    placeRow({});
}

SxMobileLabelDualImageListColorPicker::SxMobileLabelDualImageListColorPicker(const juce::String& componentName,
                                                                             const juce::String& captionText)
    : SxDualImageListComposite(componentName, captionText)
{
    placeRow({});
}

void SxMobileLabelDualImageListColorPicker::update()
{
    if (auto* picker = getSecondList()->getPicker())
        picker->update();
}

SxLabelImageListSlider::SxLabelImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                               const juce::String& captionText)
    : SxImageListComposite(componentName, captionText, popupParent)
{
    placeRow({ innerSlider });
}

void SxLabelImageListSlider::update()
{
    getList()->update();
    SxSlider::update();
    if (boundName != nullptr)
        selectByName(*boundName);
}

SxLabelMultiSelectionImageListSlider::SxLabelMultiSelectionImageListSlider(const juce::String& componentName,
                                                                           juce::Component* popupParent,
                                                                           const juce::String& captionText)
    : SxImageListComposite(componentName, captionText, popupParent)
{
    placeRow({ innerSlider });
}

void SxLabelMultiSelectionImageListSlider::update()
{
    getList()->update();
    SxSlider::update();
}

SxLabelImageListSliderWithColorPickerInImageList::SxLabelImageListSliderWithColorPickerInImageList(
    const juce::String& componentName, juce::Component* popupParent, const juce::String& captionText)
    : SxImageListComposite(componentName, captionText, popupParent)
{
    placeRow({ innerSlider });
}

void SxLabelImageListSliderWithColorPickerInImageList::update()
{
    getList()->update();
    SxSlider::update();
}

SxLabelDualImageListSlider::SxLabelDualImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                                       const juce::String& captionText)
    : SxDualImageListComposite(componentName, captionText, popupParent)
{
    placeRow({ innerSlider });
}

SxLabelImageListTwoSliders::SxLabelImageListTwoSliders(const juce::String& componentName, juce::Component* popupParent,
                                                       const juce::String& captionText)
    : SxImageListComposite(componentName, captionText, popupParent),
      secondSlider(new SxSliderBase(componentName + "Second"))
{
    addAndMakeVisible(secondSlider);
    configureRowSlider(*secondSlider, popupParentOrMain(popupParent));
    secondSlider->addListener(this);
    secondSlider->addReturnListener(this);
    placeRow({ innerSlider, secondSlider });
}

void SxLabelImageListTwoSliders::setEnabledWithLook(bool enabled)
{
    innerSlider->setEnabledWithLook(enabled);
    secondSlider->setEnabledWithLook(enabled);
}

void SxLabelImageListTwoSliders::update()
{
    innerSlider->update();
    secondSlider->update();
}
