/*
 * Fills one notification from a published XML reply or a reminder's property set, fetches its
 * picture and answers a click on it. The fields come first, from downloadNotification or
 * loadFromSet, because loadNotificationImage depends on the imageURL and blacklist they leave.
 * makeImageButton comes last, since it does nothing until the image is valid.
 */
#include "SxVoskNotification.h"

#include "IdentifierFilter.h"
#include "PictureButton.h"
#include "SafeXml.h"
#include "SxAdvertisementClass.h"
#include "WebFetcher.h"
#include "WebPicture.h"
#include "WebUrls.h"

SxVoskNotification::SxVoskNotification(const juce::String& url, SxAdvertisementCallback* notificationCallback,
                                       SxAdvertisementClass* notificationOwner)
    : callback(notificationCallback), owner(notificationOwner), notificationURL(url)
{
}

SxVoskNotification::~SxVoskNotification() = default;

void SxVoskNotification::downloadNotification(WebFetcher& fetcher)
{
    if (notificationURL.isEmpty())
        return;
    const FetchResult reply = fetcher.get(notificationURL, FetchLimits::text());
    const auto root = reply.ok ? SafeXml::parse(reply.text()) : nullptr;
    if (root == nullptr)
        return;
    SxPropertySet set;
    set.restoreFromXml(*root);
    // These values replace the old ones even when a key is missing; the early returns above leave
    // the object untouched.
    notificationID = set.getValue("notificationID");
    imageURL = WebUrls::webUrlOrEmpty(set.getValue("imageURL"));
    navigateToURL = WebUrls::webUrlOrEmpty(set.getValue("navigateToURL"));
    blacklistString = set.getValue("blacklist");
    if (blacklistString.isNotEmpty())
        blacklist = IdentifierFilter::tokens(blacklistString);
}

bool SxVoskNotification::isNotificationBlacklisted(const juce::String& identifier) const
{
    return IdentifierFilter::anyTokenMatches(blacklist, identifier);
}

void SxVoskNotification::loadNotificationImage(WebFetcher& fetcher, const juce::String& identifier, bool viewed)
{
    // The cheap tests come first, so a reminder that brought its own picture causes no request.
    if (isNotificationBlacklisted(identifier) || viewed || image.isValid() || imageURL.isEmpty())
        return;
    const FetchResult reply = fetcher.get(imageURL, FetchLimits::picture());
    if (reply.ok)
    {
        image = WebPicture::decode(reply.bytes);
        // Set only when a reply arrived: a failed fetch leaves the flag alone, so a network error
        // is not remembered as a bad picture.
        pictureRefused = !image.isValid();
    }
}

void SxVoskNotification::loadFromSet(const SxPropertySet& set)
{
    notificationID = set.getValue("notificationID");
    // An embedded picture is decoded only for a set that names an ID.
    if (set.containsKey("image") && notificationID.isNotEmpty())
        image = WebPicture::decodeText(set.getValue("image"));
    blacklistString = set.getValue("blacklistString");
    notificationURL = set.getValue("notificationURL");
    imageURL = WebUrls::webUrlOrEmpty(set.getValue("imageURL"));
    navigateToURL = WebUrls::webUrlOrEmpty(set.getValue("navigateToURL"));
}

void SxVoskNotification::makeImageButton()
{
    if (imageButton != nullptr || !image.isValid())
        return;
    imageButton = makePictureButton(image, this);
}

void SxVoskNotification::buttonClicked(juce::Button* button)
{
    juce::ignoreUnused(button);
    if (callback != nullptr)
        callback->openURL(navigateToURL);
    // Closing comes last, after navigateToURL has been read; nothing of this object is touched
    // afterwards.
    if (owner != nullptr)
        owner->closeBanner();
}
