#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's helpers for component trees, visibility and placement: one place
// for each of the few things the kit needs beyond the stock framework.
namespace sx
{
    // Appends every descendant of `component` to `out`: first its children from
    // the last to the first, then, again from the last child to the first, each
    // child's own descendants collected the same way.
    void collectDescendants(const juce::Component& component, juce::Array<juce::Component*>& out);

    // The first descendant, in collectDescendants order, whose component name
    // equals `name`; null when none has it.
    juce::Component* findDescendantByName(const juce::Component& component, const juce::String& name);

    // Sets the component's alpha. A kit component (SxComponent,
    // SxDeleteChildrenComponent) at alpha 0 counts as hidden while its visible
    // flag stays set (no visibility notification): the framework does not
    // paint it, the kit's focus order (SxShownFocusTraverser) skips it and its
    // hit test passes the mouse on. Any other component has no such hit test,
    // so at alpha 0 it also loses its visible flag. Above 0 a component is
    // shown, its visible flag set when it was clear.
    void setAlphaAndShow(juce::Component& component, float alpha);

    // The component's own visibility as the kit counts it: its visible flag is
    // set and its alpha is above 0, whatever its ancestors show. Containers
    // use it for rows and pages that they hide by transparency.
    bool isVisible(const juce::Component& component);

    // The framework's isShowing, and no component on the way up to the desktop
    // is fully transparent.
    bool isShowing(const juce::Component& component);

    // The kit's hit-test rule: the mouse passes over a component that is
    // disabled (itself or through an ancestor) or fully transparent.
    bool takesMouseClicks(const juce::Component& component);

    // Places the component by a relative-rectangle text (x, y, right, bottom,
    // each an expression over parent.width, parent.height, left and top): keeps
    // the text as the component's bounds expression, then applies it, so that
    // the component is placed again whenever its parent is resized. Nothing else
    // changes the kept text: placing the component by numbers, resizing it or
    // removing its positioner leaves it as it was.
    void setBounds(juce::Component& component, const juce::String& expression);

    // The text last given to setBounds; empty when there was none.
    juce::String boundsExpression(const juce::Component& component);
} // namespace sx
