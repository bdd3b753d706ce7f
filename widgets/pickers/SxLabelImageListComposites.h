#pragma once

#include "GenericImageList.h"
#include "MultiSelectionImageList.h"
#include "SxColorPickerImageList.h"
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

class SxLabelImageList : public SxComponent, public SxImageListRow
{
public:
    SxLabelImageList(const juce::String& componentName, const juce::String& captionText);
    ~SxLabelImageList() override;

    virtual void setSelectedIndex(int index);
    virtual void selectByName(const juce::String& name);
    GenericImageList* getList() const { return list; }

private:
    GenericImageList* list;
};

class SxLabelImageListWithColorPickerInImageList : public SxComponent, public SxImageListRow
{
public:
    SxLabelImageListWithColorPickerInImageList(const juce::String& componentName, const juce::String& captionText);
    ~SxLabelImageListWithColorPickerInImageList() override;

    // Whether the list's colour chip offers alpha.
    virtual void setAlphaShown(bool shown);
    virtual void setSelectedIndex(int index);
    virtual void selectByName(const juce::String& name);
    SxColorPickerImageList* getList() const { return list; }

private:
    SxColorPickerImageList* list;
};

class SxLabelDualImageList : public SxComponent, public SxImageListRow
{
public:
    SxLabelDualImageList(const juce::String& componentName, const juce::String& captionText);
    ~SxLabelDualImageList() override;

    virtual void selectByName(const juce::String& name);
    virtual void selectByNameInSecondList(const juce::String& name);
    GenericImageList* getList() const { return list; }
    GenericImageList* getSecondList() const { return secondList; }

private:
    GenericImageList* list;
    GenericImageList* secondList;
};

// update: the second list's colour picker shows its bound colour again.
class SxMobileLabelDualImageListColorPicker : public SxComponent, public SxImageListRow
{
public:
    SxMobileLabelDualImageListColorPicker(const juce::String& componentName, const juce::String& captionText);
    ~SxMobileLabelDualImageListColorPicker() override;

    void update() override;
    virtual void selectByName(const juce::String& name);
    virtual void selectByNameInSecondList(const juce::String& name);
    GenericImageList* getList() const { return list; }
    SxColorPickerImageList* getSecondList() const { return secondList; }

private:
    GenericImageList* list;
    SxColorPickerImageList* secondList;
};

// update: the list's update, the slider's bound value, then, when boundName is
// set, the list selects that name.
class SxLabelImageListSlider : public SxSlider, public SxImageListRow
{
public:
    SxLabelImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                           const juce::String& captionText);
    ~SxLabelImageListSlider() override;

    void update() override;
    virtual void selectByName(const juce::String& name);
    GenericImageList* getList() const { return list; }

    // The model's name of the chosen picture; not owned, may be null.
    juce::String* boundName = nullptr;

private:
    GenericImageList* list;
};

// update: the list's update and the slider's bound value.
class SxLabelMultiSelectionImageListSlider : public SxSlider, public SxImageListRow
{
public:
    SxLabelMultiSelectionImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                                         const juce::String& captionText);
    ~SxLabelMultiSelectionImageListSlider() override;

    void update() override;
    virtual void selectByName(const juce::String& name);
    MultiSelectionImageList* getList() const { return list; }

private:
    MultiSelectionImageList* list;
};

// update: the list's update and the slider's bound value.
class SxLabelImageListSliderWithColorPickerInImageList : public SxSlider, public SxImageListRow
{
public:
    SxLabelImageListSliderWithColorPickerInImageList(const juce::String& componentName, juce::Component* popupParent,
                                                     const juce::String& captionText);
    ~SxLabelImageListSliderWithColorPickerInImageList() override;

    void update() override;
    virtual void selectByName(const juce::String& name);
    SxColorPickerImageList* getList() const { return list; }

private:
    SxColorPickerImageList* list;
};

// update: the slider's bound value.
class SxLabelDualImageListSlider : public SxSlider, public SxImageListRow, public SxColorPickerCallback
{
public:
    SxLabelDualImageListSlider(const juce::String& componentName, juce::Component* popupParent,
                               const juce::String& captionText);
    ~SxLabelDualImageListSlider() override;

    virtual void selectByName(const juce::String& name);
    virtual void selectByNameInSecondList(const juce::String& name);
    GenericImageList* getList() const { return list; }
    GenericImageList* getSecondList() const { return secondList; }

private:
    GenericImageList* list;
    GenericImageList* secondList;
};

// Two sliders (innerSlider and secondSlider, which the owner binds) beside
// one list; update re-reads both; setEnabledWithLook reaches both sliders and
// leaves the list alone.
class SxLabelImageListTwoSliders : public SxSlider, public SxImageListRow
{
public:
    SxLabelImageListTwoSliders(const juce::String& componentName, juce::Component* popupParent,
                               const juce::String& captionText);
    ~SxLabelImageListTwoSliders() override;

    void setEnabledWithLook(bool enabled) override;
    void update() override;
    virtual void selectByName(const juce::String& name);
    GenericImageList* getList() const { return list; }

    SxSliderBase* secondSlider;

private:
    GenericImageList* list;
};
