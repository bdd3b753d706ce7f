/*
 * Keeps pictures in a map and reads their reference counts to see which are still in use. Adding
 * starts the timer; a tick that leaves the map empty stops it.
 */
#include "SxNamedImageCache.h"

namespace
{
    SxNamedImageCache* instance = nullptr;
}

SxNamedImageCache& SxNamedImageCache::getInstance()
{
    if (instance == nullptr)
        instance = new SxNamedImageCache();
    return *instance;
}

SxNamedImageCache::~SxNamedImageCache()
{
    stopTimer();
    instance = nullptr;
}

juce::Image SxNamedImageCache::get(const juce::String& key) const
{
    if (key.isEmpty())
        return {};
    const auto found = images.find(key);
    return found != images.end() ? found->second : juce::Image();
}

void SxNamedImageCache::add(const juce::Image& image, const juce::String& key)
{
    if (!image.isValid() || key.isEmpty())
        return;
    images[key] = image;
    // A running timer is left alone, since restarting it on each add would keep putting off the
    // sweep.
    if (!isTimerRunning())
        startTimer(releaseIntervalMs);
}

void SxNamedImageCache::releaseUnused()
{
    // A count of 1 is the map's own reference.
    for (auto it = images.begin(); it != images.end();)
        it = it->second.getReferenceCount() <= 1 ? images.erase(it) : std::next(it);
}

void SxNamedImageCache::timerCallback()
{
    releaseUnused();
    if (images.empty())
        stopTimer();
}
