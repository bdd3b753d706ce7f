#pragma once

#include "SxNewsObject.h"

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <vector>

class WebFetcher;

// What one news download hands back to its controller.
struct NewsDownload
{
    // The number of every usable line of the list, in order; none when the
    // list did not arrive.
    std::vector<int> listedNumbers;
    // New displayable items, in list order, without buttons.
    std::vector<std::unique_ptr<SxNewsObject>> downloadedItems;
    // New items whose picture was refused, to be remembered in the cache.
    std::vector<std::unique_ptr<SxNewsObject>> refusedItems;
    // Pictures fetched again for cached items (by item name).
    std::map<juce::String, juce::Image> refetchedPictures;
};

// A cached item whose picture has to be fetched again.
struct MissingPicture
{
    juce::String name;
    juce::String imageURL;
};

// The news download thread: GETs the list, then every listed item that is
// not cached yet with its picture, then the missing pictures of cached items;
// it stops early once the fetcher is cancelled and triggers the controller's
// asynchronous update as its last action. It writes only into `result`, which
// the controller reads after the thread has ended.
//
// A list line counts when it is a web address whose item name is a safe file
// name (OnlineFiles::isSafeName); the trailing CR of a CR LF line is dropped.
class SxSetupNewsObjects : public juce::Thread
{
public:
    SxSetupNewsObjects(const juce::String& listURL, SxNewsController& owner, WebFetcher& fetcher,
                       std::vector<MissingPicture> missingPictures);

    void run() override;

    // Splits a list reply at LF, CR LF and CR, dropping empty lines.
    static juce::StringArray listLines(const juce::String& text);

    NewsDownload result;

private:
    void downloadList();
    void refetchPictures();

    const juce::String listURL;
    SxNewsController& owner;
    WebFetcher& fetcher;
    const std::vector<MissingPicture> missingPictures;
};
