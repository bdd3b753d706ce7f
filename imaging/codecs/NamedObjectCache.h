#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

// Objects kept under names, for code that loads something once and serves it
// again by name; nothing in the program makes one. The two lists are filled by
// their user and stay of equal length: names[i] names objects[i], which the
// cache owns. Its user may start timer 0; when timer 0 fires, the cache is
// cleared. Message thread only.
template <typename ObjectType> class NamedObjectCache : public juce::MultiTimer
{
public:
    NamedObjectCache() = default;

    // Stops timer 0, deletes every object and empties both lists.
    void clear()
    {
        stopTimer(0);
        objects.clear();
        names.clear();
    }

    void timerCallback(int timerID) override
    {
        if (timerID == 0)
            clear();
    }

    juce::StringArray names;
    juce::OwnedArray<ObjectType> objects;

    JUCE_DECLARE_NON_COPYABLE(NamedObjectCache)
};
