#pragma once

#include "PackedColor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class GenericImageList;
class SxImageRgbaBytes;
class SxMainTabComponent;
class SxPopoverComboBox;
class SxScroller;
class SxSlideInComponent;

// The interfaces through which kit controls report to their owners. The owner
// implements one and hands the control a pointer; the control never owns it.
// Every operation does nothing by default unless its comment says otherwise.
// A control reports after it has written its bound model variable and passes
// itself as the sender; owners tell senders apart by component name.
// Interfaces with a protected destructor are never deleted through the
// interface pointer.

// A named control, button, dialog or alert reports a change or a click.
class SxControlChangedCallback
{
public:
    virtual void controlChanged(juce::Component* sender) { juce::ignoreUnused(sender); }

protected:
    ~SxControlChangedCallback() = default;
};

// What an effect panel or a wizard tells its owner (SxUIComponent::uiCallback).
class SxUIComponentCallback
{
public:
    virtual ~SxUIComponentCallback() = default;
    virtual void controlChanged(juce::Component* control) { juce::ignoreUnused(control); }
    virtual void imageListItemChosen(GenericImageList* list, int index) { juce::ignoreUnused(list, index); }
};

class SxColorPickerCallback
{
public:
    virtual void colorChanged(juce::Component* sender, PackedColor color) { juce::ignoreUnused(sender, color); }

protected:
    ~SxColorPickerCallback() = default;
};

class SxPopoverComboBoxCallback
{
public:
    virtual void itemSelected(SxPopoverComboBox* sender, int index) { juce::ignoreUnused(sender, index); }
    virtual void popoverControlChanged(juce::Component* sender) { juce::ignoreUnused(sender); }

protected:
    ~SxPopoverComboBoxCallback() = default;
};

// The owner tells its dialogs apart by the sender's component name.
class SxNamingDialogCallback
{
public:
    virtual void nameEntered(juce::String name, juce::Component* sender) { juce::ignoreUnused(name, sender); }

protected:
    ~SxNamingDialogCallback() = default;
};

class SxScrollerCallback
{
public:
    virtual void scrolled(SxScroller* scroller, juce::Rectangle<int> visibleArea)
    {
        juce::ignoreUnused(scroller, visibleArea);
    }

protected:
    ~SxScrollerCallback() = default;
};

class GenericImageListCallback
{
public:
    virtual ~GenericImageListCallback() = default;
    virtual void imageListItemChosen(GenericImageList* list, int index) { juce::ignoreUnused(list, index); }
};

class SegmentControllerCallback
{
public:
    virtual void segmentChanged(int index, juce::Component* sender) { juce::ignoreUnused(index, sender); }

protected:
    ~SegmentControllerCallback() = default;
};

class SxSlideInComponentCallback
{
public:
    virtual ~SxSlideInComponentCallback() = default;
    // The panel closes itself; every implementer handles it.
    virtual void slideInClosing(SxSlideInComponent* panel) = 0;
    // A click outside closed the panel.
    virtual void slideInDismissed(SxSlideInComponent* panel) { juce::ignoreUnused(panel); }
};

class SxMainTabComponentCallback
{
public:
    virtual ~SxMainTabComponentCallback() = default;
    virtual void tabSelected(SxMainTabComponent* page) { juce::ignoreUnused(page); }
};

// The base of the tool tab row; its one hook is overridden nowhere.
class SxMainTabControllerCallback
{
public:
    virtual ~SxMainTabControllerCallback() = default;
    virtual void tabControllerChanged() {}
};

class SxScaleToFillImageButtonCallback
{
public:
    virtual ~SxScaleToFillImageButtonCallback() = default;
    // The first dropped path, made absolute.
    virtual void imageFileDropped(juce::File file) { juce::ignoreUnused(file); }
};

// The value is clamped to the editor's range.
class EditableNumberCallback
{
public:
    virtual ~EditableNumberCallback() = default;
    // Return in the number editor.
    virtual void numberEntered(juce::String text, int value) { juce::ignoreUnused(text, value); }
    // The number editor lost the keyboard focus.
    virtual void numberEditFinished(juce::String text, int value) { juce::ignoreUnused(text, value); }
};

class ColorHistoryChangedCallback
{
public:
    virtual ~ColorHistoryChangedCallback() = default;
    virtual void colorHistoryChanged(juce::Array<PackedColor> colors, bool changed)
    {
        juce::ignoreUnused(colors, changed);
    }
};

class SxColorPaletteListCallback
{
public:
    virtual ~SxColorPaletteListCallback() = default;
    virtual void paletteChosen(juce::String name, juce::Array<PackedColor> colors) { juce::ignoreUnused(name, colors); }
};

class SxCustomImageComponentCallback
{
public:
    virtual bool wantsCustomImage() { return false; }
    // The image is the caller's; the callee takes a reference if it keeps it.
    virtual void customImageChosen(SxImageRgbaBytes* image, juce::String path) { juce::ignoreUnused(image, path); }
    virtual void customImageChooserCancelled() {}
    virtual void customImageRemoved() {}

protected:
    ~SxCustomImageComponentCallback() = default;
};

class ColorHistoryComponentCallback
{
public:
    virtual ~ColorHistoryComponentCallback() = default;
    virtual void addColorClicked() {}
    virtual void removeColorClicked() {}
    virtual void historyColorChosen(PackedColor color) { juce::ignoreUnused(color); }
};
