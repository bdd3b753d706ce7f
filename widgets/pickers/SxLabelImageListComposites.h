#pragma once

#include "GenericImageList.h"
#include "MultiSelectionImageList.h"
#include "SxColorPickerImageList.h"
#include "SxComponent.h"
#include "SxSlider.h"

// Captioned picture choices that an effect panel places as one control: one
// or two image lists with a caption, a colour picker (inside a list's panel)
// or one or two sliders. Each composite makes its lists in the pop-up
// presentation (named componentName + "ImageList" and + "SecondImageList")
// and lays everything out in one 44-px row: the caption at the left (above the
// sliders when there are any), the sliders after it, the lists (40 x 40) at
// the right edge. The owner fills, binds and builds the lists (getList,
// getSecondList) and binds the sliders.
//
// The selection operations pass their argument unchanged to the list named and
// report nothing; update re-reads the model without reporting. The composites
// own their children.

// The caption a composite shows (captionLabel) and the lists it lays out.
class SxImageListRow
{
public:
    juce::Label& getCaption() const { return *caption; }

protected:
    SxImageListRow(juce::Component& row, const juce::String& name, const juce::String& captionText);
    ~SxImageListRow() = default;

    // Adds a pop-up list named `name` to the row (which owns it).
    template <typename List> List* addList(const juce::String& name)
    {
        auto* list = new List();
        addListComponent(*list, name);
        return list;
    }
    // Places the caption, the sliders and the lists added so far.
    void placeRow(const std::vector<juce::Component*>& sliders);

private:
    void addListComponent(GenericImageList& list, const juce::String& name);

    juce::Component& row;
    juce::Label* caption;
    std::vector<GenericImageList*> lists;
};

// A composite over Base (SxComponent or SxSlider, made with the component's
// name and the further arguments) with one list of type List, named
// componentName + "ImageList". The deriving class adds what else it shows and
// then places the row.
template <typename Base, typename List> class SxImageListComposite : public Base, public SxImageListRow
{
public:
    ~SxImageListComposite() override { deleteChildrenLastFirst(*this); }

    virtual void selectByName(const juce::String& name) { list->selectByName(name); }
    List* getList() const { return list; }

protected:
    template <typename... BaseArgs>
    SxImageListComposite(const juce::String& componentName, const juce::String& captionText, BaseArgs... baseArgs)
        : Base(componentName, baseArgs...), SxImageListRow(*this, componentName, captionText),
          list(addList<List>(componentName + "ImageList"))
    {
    }

private:
    List* list;
};

// The same with a second list of type SecondList beside the first, named
// componentName + "SecondImageList".
template <typename Base, typename List, typename SecondList>
class SxDualImageListComposite : public SxImageListComposite<Base, List>
{
public:
    virtual void selectByNameInSecondList(const juce::String& name) { secondList->selectByName(name); }
    SecondList* getSecondList() const { return secondList; }

protected:
    template <typename... BaseArgs>
    SxDualImageListComposite(const juce::String& componentName, const juce::String& captionText,
                             BaseArgs... baseArgs)
        : SxImageListComposite<Base, List>(componentName, captionText, baseArgs...),
          secondList(this->template addList<SecondList>(componentName + "SecondImageList"))
    {
    }

private:
    SecondList* secondList;
};

class SxLabelImageList : public SxImageListComposite<SxComponent, GenericImageList>
{
public:
    SxLabelImageList(const juce::String& componentName, const juce::String& captionText);

    virtual void setSelectedIndex(int index);
};

class SxLabelImageListWithColorPickerInImageList : public SxImageListComposite<SxComponent, SxColorPickerImageList>
{
public:
    SxLabelImageListWithColorPickerInImageList(const juce::String& componentName, const juce::String& captionText);

    // Whether the list's colour chip offers alpha.
    virtual void setAlphaShown(bool shown);
    virtual void setSelectedIndex(int index);
};

class SxLabelDualImageList : public SxDualImageListComposite<SxComponent, GenericImageList, GenericImageList>
{
public:
    SxLabelDualImageList(const juce::String& componentName, const juce::String& captionText);
};

// update: the second list's colour picker shows its bound colour again.
class SxMobileLabelDualImageListColorPicker
    : public SxDualImageListComposite<SxComponent, GenericImageList, SxColorPickerImageList>
{
public:
    SxMobileLabelDualImageListColorPicker(const juce::String& componentName, const juce::String& captionText);

    void update() override;
};

// update: the list's update, the slider's bound value, then, when boundName is
// set, the list selects that name.
class SxLabelImageListSlider : public SxImageListComposite<SxSlider, GenericImageList>
{
public:
    SxLabelImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                           const juce::String& captionText);

    void update() override;

    // The model's name of the chosen picture; not owned, may be null.
    juce::String* boundName = nullptr;
};

// update: the list's update and the slider's bound value.
class SxLabelMultiSelectionImageListSlider : public SxImageListComposite<SxSlider, MultiSelectionImageList>
{
public:
    SxLabelMultiSelectionImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                         const juce::String& captionText);

    void update() override;
};

// update: the list's update and the slider's bound value.
class SxLabelImageListSliderWithColorPickerInImageList
    : public SxImageListComposite<SxSlider, SxColorPickerImageList>
{
public:
    SxLabelImageListSliderWithColorPickerInImageList(const juce::String& componentName, juce::Component* popupParent,
                                                     const juce::String& captionText);

    // A hook for deriving rows; does nothing here.
    virtual void pickerHook() {}
    void update() override;
};

// update: the slider's bound value.
class SxLabelDualImageListSlider : public SxDualImageListComposite<SxSlider, GenericImageList, GenericImageList>,
                                   public SxColorPickerCallback
{
public:
    SxLabelDualImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                               const juce::String& captionText);
};

// Two sliders (innerSlider and secondSlider, which the owner binds) beside
// one list; update re-reads both; setEnabledWithLook reaches both sliders and
// leaves the list alone.
class SxLabelImageListTwoSliders : public SxImageListComposite<SxSlider, GenericImageList>
{
public:
    SxLabelImageListTwoSliders(const juce::String& componentName, juce::Component* popupParent,
                               const juce::String& captionText);

    void setEnabledWithLook(bool enabled) override;
    void update() override;

    SxSliderBase* secondSlider;
};
