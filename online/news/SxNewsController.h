#pragma once

#include "OnlineConfig.h"
#include "SxCallbacks.h"
#include "SxNewsObject.h"
#include "SxNewsPopoverComboBox.h"
#include "SxSetupNewsObjects.h"
#include "WebFetcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// What the news controller tells its owner (the main component).
class SxNewsControllerCallback
{
public:
    virtual ~SxNewsControllerCallback() = default;
    // The item list changed or was seen: the news button shows when total is
    // not 0, with unviewed as its badge.
    virtual void newsCountChanged(int total, int unviewed) { juce::ignoreUnused(total, unviewed); }
    // Opens a link in the user's browser.
    virtual void openURL(juce::String url) { juce::ignoreUnused(url); }
};

// The maker's news: the cache in "<application data>/<product name>/News"
// (one "<name>.newsObject" property list per item and "News.plist" with the
// viewed flags), one download per run on a worker thread, and the item list,
// newest (largest newsID) first. A zero-size child of the main component.
//
// startNewsCheck loads the cache and starts the download of
// "<server>/news_inapp/desktop.newslist"; back on the message thread
// (handleAsyncUpdate) the cache files of items that left the list are deleted,
// new items are written to the cache once, and the callback hears
// newsCountChanged(items, unviewed). A list that did not arrive (no network, a
// server error) lists nothing: every cached item goes and (0, 0) hides the news
// button; the viewed flags stay. Destroying the controller stops a running
// download (within about a second) and waits for it.
//
// Besides the news button's list, the controller can hold one popover of an
// owner's (setPopoverSlot): closePopover ends its modal panel and deletes it,
// and its report to controlChanged sets the badge to 0.
class SxNewsController : public juce::Component,
                         public juce::Button::Listener,
                         public juce::AsyncUpdater,
                         public SxControlChangedCallback,
                         public SxPopoverComboBoxCallback
{
public:
    // The newest items kept: the news list holds no more, however many the server lists.
    static constexpr size_t maxItems = 10;

    explicit SxNewsController(OnlineConfig config);
    ~SxNewsController() override;

    // Not owned; set right after construction. Reports are skipped while null.
    void setCallback(SxNewsControllerCallback* newCallback) { callback = newCallback; }
    SxNewsControllerCallback* getCallback() const { return callback; }
    const juce::String& getBundleIdentifier() const { return config.bundleIdentifier; }

    virtual juce::Array<juce::File> listCachedNewsFiles() const;
    virtual void loadCachedNews();
    // Whether this controller offers news at all: always. Whether it asks the
    // server is getNewsListURL's answer.
    virtual bool isNewsEnabled() const { return true; }
    // The one check of the run; later calls do nothing.
    virtual void startNewsCheck();
    // Closes the held popover (its modal panel ended, the popover deleted) and
    // the news list if it is open.
    virtual void closePopover();
    virtual bool isNewsCached(const juce::String& name) const;
    virtual void saveNewsObject(const SxNewsObject& item);
    // Empty while the online parts are off.
    virtual juce::String getNewsListURL() const;

    void deleteStaleNewsFiles(const std::vector<int>& listedNumbers) const;
    void markAllNewsViewed();
    bool isNewsViewed(const SxNewsObject& item) const;

    juce::File getNewsFolder() const;
    const std::vector<std::unique_ptr<SxNewsObject>>& getItems() const { return items; }
    // Whether a download thread exists (running, or finished and not merged yet).
    bool isChecking() const { return setupThread != nullptr; }

    // The news list of the last click on the news button; null before the first.
    SxNewsPopoverComboBox* getNewsPopover() const { return newsPopover.get(); }

    // Holds an owner's popover until closePopover; one held before is closed first.
    void setPopoverSlot(std::unique_ptr<juce::Component> popover);
    juce::Component* getPopoverSlot() const { return popoverSlot.get(); }

    void handleAsyncUpdate() override;
    void buttonClicked(juce::Button* button) override;
    // The main component passes on the click of its "newsButton": the items,
    // newest first, in a new news list under the button, every item marked
    // viewed. The held popover's report sets the badge to 0; other senders are
    // ignored.
    void controlChanged(juce::Component* sender) override;
    // A row was chosen: its link is opened and the badge drops to 0.
    void itemSelected(SxPopoverComboBox* box, int index) override;
    // The list was dismissed: the badge drops to 0.
    void popoverControlChanged(juce::Component* sender) override;

private:
    juce::File cacheFileOf(const juce::String& name) const;
    juce::File viewedFlagsFile() const;
    void sortItems();
    void reportCounts(int unviewed);
    void closePopoverSlot();

    const OnlineConfig config;
    SxNewsControllerCallback* callback = nullptr;
    WebFetcher fetcher;
    std::unique_ptr<SxSetupNewsObjects> setupThread;
    bool cacheNeedsLoad = true;
    bool checkStarted = false;
    std::vector<std::unique_ptr<SxNewsObject>> items;
    // Cached items that pass the filter but whose picture did not decode.
    std::vector<MissingPicture> missingPictures;
    // Pictures fetched again by the last download, used by loadCachedNews.
    std::map<juce::String, juce::Image> refetchedPictures;
    // Kept until the next click (or the controller's end): it may still be
    // reporting the choice that closed it.
    std::unique_ptr<SxNewsPopoverComboBox> newsPopover;
    std::unique_ptr<juce::Component> popoverSlot;

    JUCE_DECLARE_NON_COPYABLE(SxNewsController)
};
