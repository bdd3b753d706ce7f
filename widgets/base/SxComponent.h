#pragma once

#include "SxModalMouseUp.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The bases every kit widget, panel and dialog derives from.
//
// Ownership: a kit component owns the children still attached to it. At the
// start of its destructor, before any of its members go, it removes and deletes
// them last child first (deleteChildrenLastFirst). A class of the family that
// has members of its own calls deleteChildrenLastFirst first thing in its own
// destructor; one without members may leave it to its base. A component that
// must outlive its parent has to be removed from it beforehand.

// Removes the children of `parent` one by one, the last first, each with the
// framework's parent and child notifications, and deletes each through its
// virtual destructor. Each child stops following its bounds expression first:
// one that names its parent could not be worked out once the child is detached.
void deleteChildrenLastFirst(juce::Component& parent);

// A control that re-reads its bound model variables when asked.
class SxUpdateComponent
{
public:
    virtual ~SxUpdateComponent() = default;
    // Re-reads every bound model variable into the control and repaints,
    // telling nobody. Does nothing by default.
    virtual void update() {}
};

// Lets a component's owner hear of a mouse button released outside that
// component while it is modal.
class SxModelInputCallback
{
public:
    virtual ~SxModelInputCallback() = default;
    virtual void onModelInput(juce::Component* sender) { juce::ignoreUnused(sender); }
};

// The common base of the kit's widgets.
// - Named at construction: owners tell controls apart by component name.
// - While modal, a mouse-up (or drop) it blocks arrives as
//   inputAttemptOnMouseUpWhenModal, which passes it to modelInputCallback's
//   onModelInput (when set) with this component as the sender.
// - The mouse passes over it (to whatever lies beneath) while it is disabled
//   or fully transparent (sx::takesMouseClicks); a subclass that overrides
//   hitTest keeps that rule by calling this class's version.
class SxComponent : public juce::Component,
                    public SxUpdateComponent,
                    public SxModelInputCallback,
                    public sx::SxModalMouseUpTarget
{
public:
    explicit SxComponent(const juce::String& componentName);
    ~SxComponent() override;

    bool hitTest(int x, int y) override;
    // Focus passes over the components the kit hides by transparency.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void inputAttemptWhenModal() override;
    void inputAttemptOnMouseUpWhenModal() override;

    // Not owned; null after construction.
    SxModelInputCallback* modelInputCallback = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE(SxComponent)
};

// A named plain container (no kit widget itself) that deletes its children,
// last first, when it is destroyed; the mouse passes over it while it is
// disabled or fully transparent, as over a kit component.
class SxDeleteChildrenComponent : public juce::Component
{
public:
    explicit SxDeleteChildrenComponent(const juce::String& componentName);
    ~SxDeleteChildrenComponent() override;

    bool hitTest(int x, int y) override;

private:
    JUCE_DECLARE_NON_COPYABLE(SxDeleteChildrenComponent)
};
