/*
 * Turns the server's list into news items: a line is checked, reduced to its number and, unless
 * cached, fetched as description and picture. Cancelling the shared fetcher ends the loops early,
 * and run triggers the owner's update even then.
 */
#include "SxSetupNewsObjects.h"

#include "OnlineFiles.h"
#include "SxNewsController.h"
#include "WebFetcher.h"
#include "WebUrls.h"

#include <algorithm>
#include <utility>
#include <vector>

SxSetupNewsObjects::SxSetupNewsObjects(const juce::String& url, SxNewsController& newsOwner, WebFetcher& webFetcher,
                                       std::vector<MissingPicture> missing)
    : juce::Thread({}), listURL(url), owner(newsOwner), fetcher(webFetcher), missingPictures(std::move(missing))
{
}

void SxSetupNewsObjects::run()
{
    downloadList();
    refetchPictures();
    owner.triggerAsyncUpdate();
}

juce::StringArray SxSetupNewsObjects::listLines(const juce::String& text)
{
    juce::StringArray lines;
    lines.addTokens(text.replace("\r\n", "\n").replace("\r", "\n"), "\n", "");
    lines.removeEmptyStrings(false);
    return lines;
}

void SxSetupNewsObjects::downloadList()
{
    if (listURL.isEmpty())
        return;
    const FetchResult reply = fetcher.get(listURL, FetchLimits::text());
    if (!reply.ok)
        return;

    const juce::String identifier = owner.getBundleIdentifier();
    std::vector<std::pair<int, juce::String>> uncached;
    for (const auto& line : listLines(reply.text()))
    {
        const juce::String name = SxNewsObject::nameOf(line);
        if (!WebUrls::isWebUrl(line) || !OnlineFiles::isSafeName(name))
            continue;
        const int number = SxNewsObject::numberOf(name);
        // Recorded before the cache test, so that cached items count as listed too and their files
        // are not taken for stale.
        result.listedNumbers.push_back(number);
        if (!owner.isNewsCached(name))
            uncached.emplace_back(number, line);
    }
    // Only the newest items are kept, so no more than those are fetched, newest first.
    std::stable_sort(uncached.begin(), uncached.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [number, line] : uncached)
    {
        auto& downloaded = result.downloadedItems;
        // The limit counts displayable items only; filtered or refused ones take no place, and the
        // loop goes on to older lines.
        if (fetcher.isCancelled() || downloaded.size() >= SxNewsController::maxItems)
            return;
        auto item = std::make_unique<SxNewsObject>(line, owner.getCallback(), &owner);
        item->downloadNewsObject(fetcher);
        item->loadNewsImage(fetcher, identifier);
        // Compares the newsIDs read from earlier descriptions with the number in this line's name,
        // so a repeated line yields one item when the two agree.
        const bool seen = std::any_of(downloaded.begin(), downloaded.end(),
                                      [number = number](const auto& other) { return other->newsID == number; });
        if (item->isDisplayable(identifier) && !seen)
            downloaded.push_back(std::move(item));
        else if (item->pictureRefused)
            result.refusedItems.push_back(std::move(item));
    }
}

void SxSetupNewsObjects::refetchPictures()
{
    for (const auto& missing : missingPictures)
    {
        if (fetcher.isCancelled())
            return;
        const FetchResult reply = fetcher.get(missing.imageURL, FetchLimits::picture());
        // Stored even when the bytes do not decode, so a name in the map means that the fetch
        // itself succeeded.
        if (reply.ok)
            result.refetchedPictures[missing.name] = SxNewsObject::pictureOf(reply.bytes);
    }
}
