/*
 * Picks one notification, the last queued reminder or, without reminders, the one at the server's
 * address, and shows it as a banner in a call-out box. startNotificationCheck fills current, a
 * worker thread fetches what is missing, and handleAsyncUpdate decides on the message thread
 * whether showBanner runs. Viewed flags and refused pictures share one property list keyed by
 * notificationID, which the worker reads too. A click on the picture or a dismissed box ends in
 * buttonClicked, which marks the notification viewed and puts off deleting the banner.
 */
#include "SxAdvertisementClass.h"

#include "OnlineFiles.h"
#include "SxAppHost.h"
#include "SxBounds.h"
#include "SxComponentTree.h"
#include "WebPicture.h"

SxSetupVoskNotifications::SxSetupVoskNotifications(SxVoskNotification& fetched, SxAdvertisementClass& controller,
                                                   WebFetcher& webFetcher, bool downloadFirst)
    : juce::Thread({}), notification(fetched), owner(controller), fetcher(webFetcher), download(downloadFirst)
{
}

void SxSetupVoskNotifications::run()
{
    if (download)
        notification.downloadNotification(fetcher);
    // Comes after the download because the test compares the notification's ID and imageURL with
    // the stored refusal.
    if (!owner.isPictureRefused(notification))
        notification.loadNotificationImage(fetcher, owner.getBundleIdentifier(),
                                           owner.isNotificationViewed(notification));
    owner.triggerAsyncUpdate();
}

namespace
{
    juce::String refusedPictureKey(const juce::String& notificationID)
    {
        // Keeps the refusal apart from the viewed flag, which is stored under the plain ID: "42"
        // is viewed, "42PictureRefused" holds an address.
        return notificationID + "PictureRefused";
    }
} // namespace

SxAdvertisementClass::SxAdvertisementClass(OnlineConfig onlineConfig)
    : juce::Component(juce::String()), config(std::move(onlineConfig))
{
}

SxAdvertisementClass::~SxAdvertisementClass()
{
    // Cancelling first keeps the wait short. The thread holds references to this object, its
    // fetcher and the notification, so it must end before they go; its last act triggers an
    // update, so that is cancelled only after the wait.
    fetcher.cancel();
    if (setupThread != nullptr)
        setupThread->waitForThreadToExit(-1);
    cancelPendingUpdate();
    hideBanner();
    deleteRetiredBanner();
}

juce::File SxAdvertisementClass::getNotificationsFolder() const
{
    return juce::File(juce::String(config.applicationData.string()))
        .getChildFile("Application Support")
        .getChildFile(config.productName)
        .getChildFile("Notifications");
}

juce::File SxAdvertisementClass::getReminderFolder() const
{
    return getNotificationsFolder().getSiblingFile("RemindNotifications");
}

juce::Array<juce::File> SxAdvertisementClass::listReminderFiles() const
{
    return OnlineFiles::listFiles(getReminderFolder(), "*.voskNotification");
}

void SxAdvertisementClass::loadReminderNotifications()
{
    for (const auto& file : listReminderFiles())
    {
        const auto set = OnlineFiles::readPropertyList(file);
        // An unreadable reminder is skipped and its file stays.
        if (!set)
            continue;
        auto reminder = std::make_unique<SxVoskNotification>(juce::String(), callback, this);
        reminder->loadFromSet(*set);
        reminder->reminderFile = file;
        reminders.push_back(std::move(reminder));
    }
}

juce::String SxAdvertisementClass::getNotificationURL() const
{
    return config.urlFor("/notify/WinOS.voskNotification");
}

void SxAdvertisementClass::startNotificationCheck()
{
    if (isChecking() || isBannerShowing())
        return;
    if (queueNeedsLoad)
    {
        // The folder is read once; later checks take the remaining reminders from the queue, one
        // per check.
        loadReminderNotifications();
        queueNeedsLoad = false;
    }
    const juce::String url = getNotificationURL();
    if (url.isEmpty())
        return;

    if (reminders.empty())
    {
        current = std::make_unique<SxVoskNotification>(url, callback, this);
        if (!isNotificationViewed(*current))
            startDownload(true);
        return;
    }

    current = std::move(reminders.back());
    reminders.pop_back();
    // The picture lies beside its reminder: "a.voskNotification" goes with "a.voskPicture".
    const juce::File picture = current->reminderFile.withFileExtension("voskPicture");
    if (picture.existsAsFile())
        current->image = WebPicture::decode(picture);
    // The reminder and any picture are in memory by now, so both files can go, and the next run
    // does not queue this reminder again.
    OnlineFiles::deleteFile(current->reminderFile);
    OnlineFiles::deleteFile(picture);
    // With a picture at hand no thread is needed, and handleAsyncUpdate runs with setupThread
    // null. With neither picture nor address nothing is shown.
    if (current->image.isValid())
        triggerAsyncUpdate();
    else if (current->imageURL.isNotEmpty())
        startDownload(false);
}

void SxAdvertisementClass::startDownload(bool download)
{
    // The thread works on *current by reference, so current must not be replaced until
    // handleAsyncUpdate has waited for it.
    setupThread = std::make_unique<SxSetupVoskNotifications>(*current, *this, fetcher, download);
    setupThread->startThread();
}

juce::File SxAdvertisementClass::flagsFile() const
{
    return getNotificationsFolder().getChildFile("notification.plist");
}

std::optional<SxPropertySet> SxAdvertisementClass::readFlags() const
{
    return OnlineFiles::readPropertyList(flagsFile());
}

void SxAdvertisementClass::writeFlag(const juce::String& key, const juce::String& value) const
{
    // The whole list is read back first so that the other flags survive; a missing or unreadable
    // one starts empty.
    SxPropertySet flags = readFlags().value_or(SxPropertySet());
    flags.setString(key, value);
    OnlineFiles::writePropertyList(flagsFile(), flags);
}

bool SxAdvertisementClass::isNotificationViewed(const SxVoskNotification& notification) const
{
    if (notification.notificationID.isEmpty())
        return false;
    const auto flags = readFlags();
    return flags && flags->getBoolValue(notification.notificationID, false);
}

bool SxAdvertisementClass::isPictureRefused(const SxVoskNotification& notification) const
{
    if (notification.notificationID.isEmpty() || notification.imageURL.isEmpty())
        return false;
    const auto flags = readFlags();
    // The stored value is the refused address, so a new imageURL under the same ID is tried again.
    return flags && flags->getValue(refusedPictureKey(notification.notificationID)) == notification.imageURL;
}

void SxAdvertisementClass::dismissNotification()
{
    if (current == nullptr)
        return;
    if (current->reminderFile != juce::File())
    {
        OnlineFiles::deleteFile(current->reminderFile);
        OnlineFiles::deleteFile(current->reminderFile.withFileExtension("voskPicture"));
    }
    if (current->notificationID.isNotEmpty())
        writeFlag(current->notificationID, "1");
}

juce::Point<int> SxAdvertisementClass::bannerSize(juce::Point<int> pictureSize)
{
    SxBounds box(0.0f, 0.0f, float(pictureSize.x), float(pictureSize.y));
    box.fitInside(SxBounds(0.0f, 0.0f, 512.0f, 512.0f));
    // The casts drop the fraction after 1 is added: a fitted width of 341.5 gives 342.
    return { int(box.right - box.left + 1.0f), int(box.bottom - box.top + 1.0f) };
}

void SxAdvertisementClass::handleAsyncUpdate()
{
    if (setupThread != nullptr)
    {
        // The update is triggered from inside run, so the thread may still be finishing; after the
        // wait current belongs to this thread alone.
        setupThread->waitForThreadToExit(-1);
        setupThread.reset();
    }
    if (current == nullptr)
        return;
    // Written before the viewed test returns, so that a later run does not fetch the same picture
    // again.
    if (current->pictureRefused && current->notificationID.isNotEmpty())
        writeFlag(refusedPictureKey(current->notificationID), current->imageURL);
    if (isNotificationViewed(*current))
        return;
    if (!current->image.isNull() && current->notificationID.isNotEmpty())
    {
        current->makeImageButton();
        showBanner(*current);
    }
}

void SxAdvertisementClass::hideBanner()
{
    if (callOutBox != nullptr)
    {
        // The modal panel ends while the box still exists, and the box goes before the banner it
        // was built around.
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(callOutBox.get());
        callOutBox.reset();
    }
    if (banner == nullptr)
        return;
    // The picture button belongs to the notification, so it leaves the banner before the banner is
    // deleted.
    banner->removeAllChildren();
    banner.reset();
}

void SxAdvertisementClass::closeBanner()
{
    buttonClicked(nullptr);
}

void SxAdvertisementClass::controlChanged(juce::Component* sender)
{
    if (sender != nullptr && sender == callOutBox.get())
        closeBanner();
}

void SxAdvertisementClass::showBanner(SxVoskNotification& notification)
{
    auto* host = SxAppHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    // Without a main component nothing is shown, and the notification stays unviewed.
    if (main == nullptr)
        return;
    const auto size = bannerSize({ notification.image.getWidth(), notification.image.getHeight() });
    banner = std::make_unique<SxComponent>(juce::String());
    banner->setSize(size.x, size.y);
    if (auto* button = notification.getImageButton())
    {
        banner->addAndMakeVisible(button);
        sx::setBounds(*button, "0, 0, left + parent.width, top + parent.height");
    }

    const auto* products = sx::findDescendantByName(*main, "productsButton");
    // Without the button the box points at a single pixel at the top centre: 400, 0 in a main
    // component 800 wide.
    const auto target = products != nullptr ? main->getLocalArea(products, products->getLocalBounds())
                                            : juce::Rectangle<int>(main->getWidth() / 2, 0, 1, 1);
    callOutBox = std::make_unique<SxCallOutBox>(*banner, target, main, false);
    callOutBox->callback = this;
    host->beginModalPanel(callOutBox.get(), false);
}

void SxAdvertisementClass::buttonClicked(juce::Button* button)
{
    juce::ignoreUnused(button);
    dismissNotification();
    if (callOutBox != nullptr)
    {
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(callOutBox.get());
        // Cleared before the box is hidden, so that hiding it cannot lead back here through
        // controlChanged and closeBanner.
        callOutBox->callback = nullptr;
        callOutBox->setVisible(false);
    }
    deleteRetiredBanner();
    // Retired instead of deleted, because the call may come from the banner's button or from the
    // box itself, which is then still running. A pair retired earlier was deleted just above.
    retiredBox = std::move(callOutBox);
    retiredBanner = std::move(banner);
    // Runs once the current event is done. The SafePointer is null if the controller has gone by
    // then; its destructor has already deleted the retired pair.
    juce::MessageManager::callAsync(
        [controller = juce::Component::SafePointer<SxAdvertisementClass>(this)]
        {
            if (controller != nullptr)
                controller->deleteRetiredBanner();
        });
}

void SxAdvertisementClass::deleteRetiredBanner()
{
    // Same order as in hideBanner: the box, then the button out of the banner, then the banner.
    // With nothing retired this does nothing, so repeated calls do no harm.
    retiredBox.reset();
    if (retiredBanner != nullptr)
        retiredBanner->removeAllChildren();
    retiredBanner.reset();
}
