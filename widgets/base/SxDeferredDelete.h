#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace sx
{
    // Hides the component and takes it off its parent now, and deletes it once
    // the message being handled has finished, so that a component may be let
    // go from inside its own callbacks (or those of a child). Null does
    // nothing. A component still waiting when the message queue is torn down
    // is deleted with the undelivered message. Message thread only.
    void deleteAfterCurrentMessage(juce::Component* component);
} // namespace sx
