#pragma once

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <map>

// The process-wide cache of pictures under a text key, beside the framework's
// cache by hash code. Kit lists key their pictures group + "/" + item name,
// so that every list shares one decoded picture per item.
// - get answers the picture stored under the key, or a null image (always for
//   an empty key).
// - add stores a valid picture under a non-empty key (replacing the one there).
// - Every 2000 ms the cache drops the entries that only it still holds.
// Deleted at shutdown. Message thread only.
class SxNamedImageCache : private juce::Timer, private juce::DeletedAtShutdown
{
public:
    static constexpr int releaseIntervalMs = 2000;

    static SxNamedImageCache& getInstance();

    juce::Image get(const juce::String& key) const;
    void add(const juce::Image& image, const juce::String& key);
    // Drops the entries that nobody but the cache holds (what the timer does).
    void releaseUnused();
    int size() const { return static_cast<int>(images.size()); }

private:
    SxNamedImageCache() = default;
    ~SxNamedImageCache() override;
    void timerCallback() override;

    std::map<juce::String, juce::Image> images;
};
