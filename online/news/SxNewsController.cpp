/*
 * Keeps the list of news items for the popover, built from cached files and a background download.
 * startNewsCheck() loads the cache and starts the thread; handleAsyncUpdate() takes the thread's
 * result, drops files no longer listed, rebuilds the list and reports the counts. Opening the
 * popover marks the listed items as viewed in a property list beside the cached files.
 */
#include "SxNewsController.h"

#include "OnlineFiles.h"
#include "SxAppHost.h"

#include <algorithm>

SxNewsController::SxNewsController(OnlineConfig onlineConfig)
    : juce::Component(juce::String()), config(std::move(onlineConfig))
{
}

SxNewsController::~SxNewsController()
{
    // The order matters: cancelling makes a running fetch return, the wait keeps this object alive
    // for the thread that was given it, and only then can a pending update be dropped without the
    // thread adding another.
    fetcher.cancel();
    if (setupThread != nullptr)
        setupThread->waitForThreadToExit(-1);
    cancelPendingUpdate();
}

juce::File SxNewsController::getNewsFolder() const
{
    return juce::File(juce::String(config.applicationData.string()))
        .getChildFile(config.productName)
        .getChildFile("News");
}

juce::File SxNewsController::cacheFileOf(const juce::String& name) const
{
    return getNewsFolder().getChildFile(name + ".newsObject");
}

juce::File SxNewsController::viewedFlagsFile() const
{
    return getNewsFolder().getChildFile("News.plist");
}

juce::Array<juce::File> SxNewsController::listCachedNewsFiles() const
{
    return OnlineFiles::listFiles(getNewsFolder(), "*.newsObject");
}

void SxNewsController::loadCachedNews()
{
    // Rebuilt on each load, while items is only appended to; a reload must clear items first, as
    // handleAsyncUpdate() does.
    missingPictures.clear();
    for (const auto& file : listCachedNewsFiles())
    {
        const auto set = OnlineFiles::readPropertyList(file);
        if (!set)
            continue;
        auto item = std::make_unique<SxNewsObject>(juce::String(), callback, this);
        item->loadFromSet(*set, config.bundleIdentifier);
        // Skipped before the picture check, so that no picture is noted as missing for an item
        // that is not shown.
        if (!item->passesNewsFilter(config.bundleIdentifier) || item->pictureRefused)
            continue;
        if (!item->image.isValid())
        {
            // saveNewsObject() does not rewrite an existing cache file, so a picture refetched for
            // a cached item is looked up here instead.
            const auto refetched = refetchedPictures.find(item->getName());
            if (refetched != refetchedPictures.end())
                item->image = refetched->second;
            else
                missingPictures.push_back({ item->getName(), item->imageURL });
        }
        if (item->isDisplayable(config.bundleIdentifier))
            items.push_back(std::move(item));
    }
}

void SxNewsController::startNewsCheck()
{
    if (checkStarted)
        return;
    checkStarted = true;
    if (cacheNeedsLoad)
    {
        // Comes before the thread is made, because it fills missingPictures, which the thread is
        // given.
        loadCachedNews();
        cacheNeedsLoad = false;
    }
    const juce::String url = getNewsListURL();
    if (url.isEmpty())
        return;
    setupThread = std::make_unique<SxSetupNewsObjects>(url, *this, fetcher, missingPictures);
    setupThread->startThread();
}

void SxNewsController::closePopover()
{
    buttonClicked(nullptr);
}

void SxNewsController::setPopoverSlot(std::unique_ptr<juce::Component> popover)
{
    closePopoverSlot();
    popoverSlot = std::move(popover);
}

void SxNewsController::closePopoverSlot()
{
    if (popoverSlot == nullptr)
        return;
    // The modal state has to end while the component still exists; the reset below destroys it.
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(popoverSlot.get());
    popoverSlot.reset();
}

void SxNewsController::buttonClicked(juce::Button* button)
{
    juce::ignoreUnused(button);
    closePopoverSlot();
    if (newsPopover != nullptr)
        newsPopover->closePopover();
}

void SxNewsController::controlChanged(juce::Component* sender)
{
    if (sender == nullptr)
        return;
    if (sender->getName() != "newsButton")
    {
        if (sender == popoverSlot.get())
            reportCounts(0);
        return;
    }
    // Sorted before the rows are added, because itemSelected() uses the row number as an index
    // into items.
    sortItems();
    newsPopover = std::make_unique<SxNewsPopoverComboBox>("newsPopoverBox");
    newsPopover->callback = this;
    newsPopover->setRowHeight(127);
    for (const auto& item : items)
        newsPopover->addItem({}, item->image);
    markAllNewsViewed();
    newsPopover->showPopover(sender);
}

void SxNewsController::itemSelected(SxPopoverComboBox* box, int index)
{
    juce::ignoreUnused(box);
    if (index >= 0 && index < int(items.size()) && callback != nullptr)
        callback->openURL(items[size_t(index)]->navigateToURL);
    reportCounts(0);
}

void SxNewsController::popoverControlChanged(juce::Component* sender)
{
    juce::ignoreUnused(sender);
    reportCounts(0);
}

bool SxNewsController::isNewsCached(const juce::String& name) const
{
    return cacheFileOf(name).existsAsFile();
}

void SxNewsController::saveNewsObject(const SxNewsObject& item)
{
    const juce::String name = item.getName();
    // The name becomes a file name, so it is checked before isNewsCached() builds a path from it.
    // An item already cached keeps its existing file.
    if (!OnlineFiles::isSafeName(name) || isNewsCached(name))
        return;
    SxPropertySet set;
    item.saveToSet(set);
    OnlineFiles::writePropertyList(cacheFileOf(name), set);
}

juce::String SxNewsController::getNewsListURL() const
{
    return config.urlFor("/news_inapp/desktop.newslist");
}

void SxNewsController::deleteStaleNewsFiles(const std::vector<int>& listedNumbers) const
{
    for (const auto& file : OnlineFiles::listFiles(getNewsFolder(), "*.news*"))
    {
        // With an empty list every matching file is deleted. News.plist does not match "*.news*",
        // so the viewed flags stay.
        const int number = SxNewsObject::numberOf(file.getFileNameWithoutExtension());
        if (std::find(listedNumbers.begin(), listedNumbers.end(), number) == listedNumbers.end())
            OnlineFiles::deleteFile(file);
    }
}

void SxNewsController::markAllNewsViewed()
{
    // Starts from the stored flags, so that those of items no longer in the list are kept.
    SxPropertySet flags = OnlineFiles::readPropertyList(viewedFlagsFile()).value_or(SxPropertySet());
    for (const auto& item : items)
        flags.setBool(item->getName() + "Viewed", true);
    OnlineFiles::writePropertyList(viewedFlagsFile(), flags);
}

bool SxNewsController::isNewsViewed(const SxNewsObject& item) const
{
    const auto flags = OnlineFiles::readPropertyList(viewedFlagsFile());
    return flags && flags->getBoolValue(item.getName() + "Viewed", false);
}

void SxNewsController::sortItems()
{
    // Highest number first: 5, 9, 7 becomes 9, 7, 5. Equal numbers keep their order, so in
    // handleAsyncUpdate() a cached item stays ahead of a downloaded one.
    std::stable_sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a->newsID > b->newsID; });
}

void SxNewsController::reportCounts(int unviewed)
{
    if (callback != nullptr)
        callback->newsCountChanged(int(items.size()), unviewed);
}

void SxNewsController::handleAsyncUpdate()
{
    if (setupThread == nullptr)
        return;
    // The result lives in the thread object: the thread must have ended before it is read, and it
    // is moved out before the reset destroys it.
    setupThread->waitForThreadToExit(-1);
    NewsDownload download = std::move(setupThread->result);
    setupThread.reset();

    items.clear();
    // Stale files go before the reload so that they are not listed again; the refetched pictures
    // are set before it because loadCachedNews() looks them up.
    deleteStaleNewsFiles(download.listedNumbers);
    refetchedPictures = std::move(download.refetchedPictures);
    loadCachedNews();
    for (const auto& item : download.refusedItems)
        saveNewsObject(*item);
    for (auto& item : download.downloadedItems)
        items.push_back(std::move(item));
    sortItems();
    // Cut after sorting, so the highest numbers stay. A downloaded item cut here is not saved by
    // the loop below.
    if (items.size() > maxItems)
        items.resize(maxItems);

    int unviewed = 0;
    for (const auto& item : items)
    {
        saveNewsObject(*item);
        item->makeImageButton(config.bundleIdentifier);
        if (!isNewsViewed(*item))
            ++unviewed;
    }
    reportCounts(unviewed);
}
