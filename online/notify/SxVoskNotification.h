#pragma once

#include "SxImageButton.h"
#include "SxPropertySet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxAdvertisementCallback;
class SxAdvertisementClass;
class WebFetcher;

// One notification: published on the maker's server or read from a reminder
// file. Filled on the download thread (data only); its picture button
// "mainImageButton", the banner's content, is made on the message thread.
class SxVoskNotification : public juce::Button::Listener
{
public:
    SxVoskNotification(const juce::String& notificationURL, SxAdvertisementCallback* callback,
                       SxAdvertisementClass* owner);
    ~SxVoskNotification() override;

    // GETs notificationURL and takes "notificationID", "imageURL",
    // "navigateToURL" and "blacklist" (a reply that does not arrive or parse
    // leaves the notification empty). Addresses that are no web addresses
    // count as empty.
    void downloadNotification(WebFetcher& fetcher);
    // Fetches the picture from imageURL unless the notification is
    // blacklisted, already viewed or holds a picture; a picture that arrives
    // but is refused (too large, or not decodable) marks it pictureRefused.
    void loadNotificationImage(WebFetcher& fetcher, const juce::String& identifier, bool viewed);
    bool isNotificationBlacklisted(const juce::String& identifier) const;
    // Takes a reminder file's keys; its blacklist stays empty.
    void loadFromSet(const SxPropertySet& set);

    // Makes the picture button (message thread) when there is a picture.
    void makeImageButton();
    SxImageButton* getImageButton() const { return imageButton.get(); }

    // A click on the picture: opens navigateToURL, then closes the banner.
    void buttonClicked(juce::Button* button) override;

    SxAdvertisementCallback* callback;
    SxAdvertisementClass* owner;
    juce::String notificationURL;
    juce::String notificationID;
    juce::Image image;
    juce::String imageURL;
    juce::String navigateToURL;
    juce::StringArray blacklist;
    juce::String blacklistString;
    // The reminder file it was read from (none for a published notification).
    juce::File reminderFile;
    // The picture at imageURL was refused; the controller remembers it so that
    // it is not fetched again.
    bool pictureRefused = false;

private:
    std::unique_ptr<SxImageButton> imageButton;

    JUCE_DECLARE_NON_COPYABLE(SxVoskNotification)
};
