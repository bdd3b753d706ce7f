#pragma once

#include "OnlineConfig.h"
#include "SxCallOutBox.h"
#include "SxCallbacks.h"
#include "SxComponent.h"
#include "SxVoskNotification.h"
#include "WebFetcher.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

// What the notification controller tells its owner (the main component).
class SxAdvertisementCallback
{
public:
    virtual ~SxAdvertisementCallback() = default;
    // Opens a link in the user's browser.
    virtual void openURL(juce::String url) { juce::ignoreUnused(url); }
};

// The download of one notification on a worker thread: the published one
// (download true) or a reminder's missing picture. It fills the notification
// with data only and triggers the controller's asynchronous update last.
class SxSetupVoskNotifications : public juce::Thread
{
public:
    SxSetupVoskNotifications(SxVoskNotification& notification, SxAdvertisementClass& owner, WebFetcher& fetcher,
                             bool download);
    void run() override;

private:
    SxVoskNotification& notification;
    SxAdvertisementClass& owner;
    WebFetcher& fetcher;
    const bool download;
};

// Notifications: one picture with a link shown once in a banner, a call-out
// box pointing at the main component's "productsButton". Each check shows the
// last queued reminder (read from
// "<application data>/Application Support/<product name>/RemindNotifications",
// "<id>.voskNotification" with an optional "<id>.voskPicture"; the listed
// files are deleted when the reminder is taken) or, with the queue empty,
// fetches "<server>/notify/WinOS.voskNotification" on a worker thread. Closing
// the banner in any way marks the notification viewed in
// "…/Notifications/notification.plist" (written through a temporary file).
// A picture from imageURL that is refused (too large, or not decodable) is noted
// there too, under "<id>PictureRefused" with its imageURL, so that it is not
// fetched again and the notification stays without a picture, unshown.
// A check while another runs or a banner shows is ignored. Destroying the
// controller stops a running download (within about a second) and waits for it.
class SxAdvertisementClass : public juce::Component,
                             public juce::Button::Listener,
                             public juce::AsyncUpdater,
                             public SxControlChangedCallback
{
public:
    explicit SxAdvertisementClass(OnlineConfig config);
    ~SxAdvertisementClass() override;

    void setCallback(SxAdvertisementCallback* newCallback) { callback = newCallback; }
    const juce::String& getBundleIdentifier() const { return config.bundleIdentifier; }

    virtual juce::Array<juce::File> listReminderFiles() const;
    virtual void loadReminderNotifications();
    virtual void showBanner(SxVoskNotification& notification);
    virtual void startNotificationCheck();
    virtual void hideBanner();
    virtual void closeBanner();
    virtual bool isNotificationViewed(const SxVoskNotification& notification) const;
    // Whether the notification's picture at its imageURL was refused before.
    bool isPictureRefused(const SxVoskNotification& notification) const;
    virtual void dismissNotification();
    // Empty while the online parts are off.
    virtual juce::String getNotificationURL() const;

    juce::File getNotificationsFolder() const;
    juce::File getReminderFolder() const;
    bool isChecking() const { return setupThread != nullptr; }
    bool isBannerShowing() const { return banner != nullptr; }
    juce::Component* getBanner() const { return banner.get(); }
    SxCallOutBox* getCallOutBox() const { return callOutBox.get(); }
    SxVoskNotification* getCurrentNotification() const { return current.get(); }
    size_t getQueueSize() const { return reminders.size(); }

    // The banner's size for a picture: the picture fitted into 512 x 512,
    // plus one pixel on each axis.
    static juce::Point<int> bannerSize(juce::Point<int> pictureSize);

    void handleAsyncUpdate() override;
    void buttonClicked(juce::Button* button) override;
    void controlChanged(juce::Component* sender) override;

private:
    void startDownload(bool download);
    // Deletes a closed banner's box, then the banner.
    void deleteRetiredBanner();
    juce::File flagsFile() const;
    std::optional<SxPropertySet> readFlags() const;
    // Sets one key of notification.plist, keeping the others.
    void writeFlag(const juce::String& key, const juce::String& value) const;

    const OnlineConfig config;
    SxAdvertisementCallback* callback = nullptr;
    std::unique_ptr<SxComponent> banner;
    std::unique_ptr<SxCallOutBox> callOutBox;
    // A closed banner and its box wait here for the next message: the box may
    // still be in the middle of reporting its dismissal.
    std::unique_ptr<SxComponent> retiredBanner;
    std::unique_ptr<SxCallOutBox> retiredBox;
    WebFetcher fetcher;
    std::unique_ptr<SxSetupVoskNotifications> setupThread;
    bool queueNeedsLoad = true;
    std::unique_ptr<SxVoskNotification> current;
    std::vector<std::unique_ptr<SxVoskNotification>> reminders;

    JUCE_DECLARE_NON_COPYABLE(SxAdvertisementClass)
};
