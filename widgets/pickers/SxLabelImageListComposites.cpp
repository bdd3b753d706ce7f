/*
 * Assembles one-row controls from a caption, one or two pop-up image lists and up to two sliders.
 * Each constructor first lets its component base come into being, then the row part adds the
 * caption, then the lists are added, and placeRow lays out what is there. Positions are
 * expressions relative to the parent's width, so the row follows its size. Selection calls are
 * forwarded to a list, while update differs between the composites in what it re-reads.
 */
#include "SxLabelImageListComposites.h"

#include "SxColorPickerRows.h"
#include "SxComponentTree.h"

namespace
{
    constexpr int listSide = 40;
    // The 2 px beyond the list's side separate neighbouring lists and keep the last one off the
    // right edge.
    constexpr int listPitch = listSide + 2;
    constexpr int captionHeight = 23;
} // namespace

// The row component must already be constructed, as the caption is added to it here; for that
// reason the composites name their component base before this one. A composite called "Blur" gets
// a caption called "BlurLabel".
SxImageListRow::SxImageListRow(juce::Component& rowComponent, const juce::String& name, const juce::String& captionText)
    : row(rowComponent),
      caption(&addCaption(rowComponent, name + "Label", captionText, juce::Justification::centredLeft))
{
}

void SxImageListRow::addListComponent(GenericImageList& list, const juce::String& name)
{
    list.setName(name);
    // Has to be set before the owner builds the list, since the presentation is chosen at that
    // point.
    list.popUp = true;
    row.addAndMakeVisible(list);
    // Kept for the layout alone, in order of adding; the component tree holds the list itself.
    lists.push_back(&list);
}

// Call it after the last addList: a list added later gets no position and is not counted in the
// reserved width. The order of the sliders given is their order from left to right.
void SxImageListRow::placeRow(const std::vector<juce::Component*>& sliders)
{
    const int count = static_cast<int>(lists.size());
    // The first list added ends up leftmost: with two lists they start 84 and 42 px from the right
    // edge.
    for (int j = 0; j < count; ++j)
        sx::setBounds(*lists[static_cast<size_t>(j)],
                      juce::String::formatted("parent.width - %d, 2, left + %d, top + %d", listPitch * (count - j),
                                              listSide, listSide));
    // Width taken by the lists plus a 5 px gap: 47 for one list, 89 for two.
    const int reserved = listPitch * count + 5;
    // Without sliders the caption takes the full height of the row.
    if (sliders.empty())
    {
        sx::setBounds(*caption,
                      juce::String::formatted("0, 0, left + parent.width - %d, top + parent.height", reserved));
        return;
    }
    sx::setBounds(*caption,
                  juce::String::formatted("0, 0, left + parent.width - %d, top + %d", reserved, captionHeight));
    const int shown = static_cast<int>(sliders.size());
    // The sliders share what is left after the lists and a 5 px left margin. In a 300 px row with
    // one list that is 300 - 52 = 248 px: one slider takes it all, two start at 5 and 129 and are
    // 124 px wide. They begin at y = 10 and so reach under the caption's 23 px.
    for (int i = 0; i < shown; ++i)
        sx::setBounds(*sliders[static_cast<size_t>(i)],
                      juce::String::formatted("5 + (parent.width - %d) * %d / %d, 10, left + (parent.width - %d) / %d, "
                                              "top + 34",
                                              reserved + 5, i, shown, reserved + 5, shown));
}

SxLabelImageList::SxLabelImageList(const juce::String& componentName, const juce::String& captionText)
    : SxComponent(componentName), SxImageListRow(*this, componentName, captionText),
      list(addList<GenericImageList>(componentName + "ImageList"))
{
    // Runs in the constructor body because the list is created in the initialisers above.
    placeRow({});
}

SxLabelImageList::~SxLabelImageList()
{
    // A JUCE component does not delete its children by itself. Doing it here, in the most derived
    // destructor, means the children go while the composite and its bases are still whole.
    deleteChildrenLastFirst(*this);
}

void SxLabelImageList::setSelectedIndex(int index)
{
    list->setSelectedIndex(index);
}

void SxLabelImageList::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

// Differs from the plain labelled list in the list type, which brings its own colour picker; the
// layout is the same.
SxLabelImageListWithColorPickerInImageList::SxLabelImageListWithColorPickerInImageList(
    const juce::String& componentName, const juce::String& captionText)
    : SxComponent(componentName), SxImageListRow(*this, componentName, captionText),
      list(addList<SxColorPickerImageList>(componentName + "ImageList"))
{
    placeRow({});
}

SxLabelImageListWithColorPickerInImageList::~SxLabelImageListWithColorPickerInImageList()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelImageListWithColorPickerInImageList::setAlphaShown(bool shown)
{
    list->setAlphaShown(shown);
}

void SxLabelImageListWithColorPickerInImageList::setSelectedIndex(int index)
{
    list->setSelectedIndex(index);
}

void SxLabelImageListWithColorPickerInImageList::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

// The first list lies left of the second because the initialisers add them in that order.
SxLabelDualImageList::SxLabelDualImageList(const juce::String& componentName, const juce::String& captionText)
    : SxComponent(componentName), SxImageListRow(*this, componentName, captionText),
      list(addList<GenericImageList>(componentName + "ImageList")),
      secondList(addList<GenericImageList>(componentName + "SecondImageList"))
{
    placeRow({});
}

SxLabelDualImageList::~SxLabelDualImageList()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelDualImageList::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

// Leaves the first list's selection as it is; the two lists are set independently.
void SxLabelDualImageList::selectByNameInSecondList(const juce::String& name)
{
    secondList->selectByName(name);
}

SxMobileLabelDualImageListColorPicker::SxMobileLabelDualImageListColorPicker(const juce::String& componentName,
                                                                             const juce::String& captionText)
    : SxComponent(componentName), SxImageListRow(*this, componentName, captionText),
      list(addList<GenericImageList>(componentName + "ImageList")),
      secondList(addList<SxColorPickerImageList>(componentName + "SecondImageList"))
{
    placeRow({});
}

SxMobileLabelDualImageListColorPicker::~SxMobileLabelDualImageListColorPicker()
{
    deleteChildrenLastFirst(*this);
}

// Touches just the colour picker; neither list is re-read.
void SxMobileLabelDualImageListColorPicker::update()
{
    // Without a picker there is nothing to refresh, and the call does nothing.
    if (auto* picker = secondList->getPicker())
        picker->update();
}

void SxMobileLabelDualImageListColorPicker::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

void SxMobileLabelDualImageListColorPicker::selectByNameInSecondList(const juce::String& name)
{
    secondList->selectByName(name);
}

// SxSlider provides innerSlider, so its constructor has to run before placeRow is given that
// pointer.
SxLabelImageListSlider::SxLabelImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                               const juce::String& captionText)
    : SxSlider(componentName, popupParent), SxImageListRow(*this, componentName, captionText),
      list(addList<GenericImageList>(componentName + "ImageList"))
{
    placeRow({ innerSlider });
}

SxLabelImageListSlider::~SxLabelImageListSlider()
{
    deleteChildrenLastFirst(*this);
}

// The selection by name comes last, so the bound name has the final say over what the list's own
// update selected.
void SxLabelImageListSlider::update()
{
    list->update();
    SxSlider::update();
    // The string is read afresh on each update, so the owner must keep it alive as long as the
    // pointer is set. Null leaves the selection to the list. The call is virtual and reaches an
    // override.
    if (boundName != nullptr)
        selectByName(*boundName);
}

void SxLabelImageListSlider::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

SxLabelMultiSelectionImageListSlider::SxLabelMultiSelectionImageListSlider(const juce::String& componentName,
                                                                           juce::Component* popupParent,
                                                                           const juce::String& captionText)
    : SxSlider(componentName, popupParent), SxImageListRow(*this, componentName, captionText),
      list(addList<MultiSelectionImageList>(componentName + "ImageList"))
{
    placeRow({ innerSlider });
}

SxLabelMultiSelectionImageListSlider::~SxLabelMultiSelectionImageListSlider()
{
    deleteChildrenLastFirst(*this);
}

// There is no bound name here; the selection rests with the list's own update.
void SxLabelMultiSelectionImageListSlider::update()
{
    list->update();
    SxSlider::update();
}

void SxLabelMultiSelectionImageListSlider::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

SxLabelImageListSliderWithColorPickerInImageList::SxLabelImageListSliderWithColorPickerInImageList(
    const juce::String& componentName, juce::Component* popupParent, const juce::String& captionText)
    : SxSlider(componentName, popupParent), SxImageListRow(*this, componentName, captionText),
      list(addList<SxColorPickerImageList>(componentName + "ImageList"))
{
    placeRow({ innerSlider });
}

SxLabelImageListSliderWithColorPickerInImageList::~SxLabelImageListSliderWithColorPickerInImageList()
{
    deleteChildrenLastFirst(*this);
}

// The list goes first, then the slider, as in the other composites that refresh both.
void SxLabelImageListSliderWithColorPickerInImageList::update()
{
    list->update();
    SxSlider::update();
}

void SxLabelImageListSliderWithColorPickerInImageList::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

// Two lists reserve 89 px, so in a 300 px row the slider gets 300 - 94 = 206 px.
SxLabelDualImageListSlider::SxLabelDualImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                                       const juce::String& captionText)
    : SxSlider(componentName, popupParent), SxImageListRow(*this, componentName, captionText),
      list(addList<GenericImageList>(componentName + "ImageList")),
      secondList(addList<GenericImageList>(componentName + "SecondImageList"))
{
    placeRow({ innerSlider });
}

SxLabelDualImageListSlider::~SxLabelDualImageListSlider()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelDualImageListSlider::selectByName(const juce::String& name)
{
    list->selectByName(name);
}

void SxLabelDualImageListSlider::selectByNameInSecondList(const juce::String& name)
{
    secondList->selectByName(name);
}

// The second slider is named after the composite with "Second" appended, which keeps it distinct
// from the inner one.
SxLabelImageListTwoSliders::SxLabelImageListTwoSliders(const juce::String& componentName, juce::Component* popupParent,
                                                       const juce::String& captionText)
    : SxSlider(componentName, popupParent), SxImageListRow(*this, componentName, captionText),
      secondSlider(new SxSliderBase(componentName + "Second")),
      list(addList<GenericImageList>(componentName + "ImageList"))
{
    // Adding it to the row also puts it among the children that the destructor deletes.
    addAndMakeVisible(secondSlider);
    configureRowSlider(*secondSlider, popupParentOrMain(popupParent));
    // The composite itself listens to the second slider, both for value changes and for the return
    // key, so these reach the handlers it inherits.
    secondSlider->addListener(this);
    secondSlider->addReturnListener(this);
    placeRow({ innerSlider, secondSlider });
}

SxLabelImageListTwoSliders::~SxLabelImageListTwoSliders()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelImageListTwoSliders::setEnabledWithLook(bool enabled)
{
    innerSlider->setEnabledWithLook(enabled);
    secondSlider->setEnabledWithLook(enabled);
}

// Goes to both sliders directly instead of through SxSlider::update, and does not refresh the
// list; an owner that needs that has to ask the list itself.
void SxLabelImageListTwoSliders::update()
{
    innerSlider->update();
    secondSlider->update();
}

void SxLabelImageListTwoSliders::selectByName(const juce::String& name)
{
    list->selectByName(name);
}
