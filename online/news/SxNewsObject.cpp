/*
 * Fills one news item either from the web or from its cache file and decides whether it may be
 * shown. On the web path downloadNewsObject must run before loadNewsImage, which needs the filter
 * strings and imageURL it reads; on the cache path loadFromSet takes texts and picture in one go.
 * Either way isDisplayable combines the identifier filter with the picture, and a displayable item
 * can get a button whose click comes back to buttonClicked.
 */
#include "SxNewsObject.h"

#include "Base64Text.h"
#include "IdentifierFilter.h"
#include "PictureButton.h"
#include "SafeXml.h"
#include "SxJPEGImageFormat.h"
#include "SxNewsController.h"
#include "WebFetcher.h"
#include "WebPicture.h"
#include "WebUrls.h"

namespace
{
    juce::MemoryBlock jpegOf(const juce::Image& picture)
    {
        // Only a starting capacity of a quarter byte per pixel (375 x 127 gives 11906 bytes); the
        // stream grows when the JPEG needs more.
        juce::MemoryOutputStream stream(size_t(picture.getWidth()) * size_t(picture.getHeight()) / 4);
        SxJPEGImageFormat jpeg;
        jpeg.setQuality(0.8f);
        if (!jpeg.writeImageToStream(picture, stream))
            return {};
        return stream.getMemoryBlock();
    }
} // namespace

SxNewsObject::SxNewsObject(const juce::String& url, SxNewsControllerCallback* newsCallback, SxNewsController* newsOwner)
    : callback(newsCallback), owner(newsOwner), newsURL(url)
{
}

SxNewsObject::~SxNewsObject() = default;

juce::String SxNewsObject::nameOf(const juce::String& url)
{
    // Without a separator both searches give -1, so the whole text is the rest. "news/12.a.xml"
    // leaves "12.a.xml" and gives the name "12.a".
    const int slash = juce::jmax(url.lastIndexOfChar('/'), url.lastIndexOfChar('\\'));
    const juce::String rest = url.substring(slash + 1);
    const int dot = rest.lastIndexOfChar('.');
    return dot < 0 ? rest : rest.substring(0, dot);
}

juce::Image SxNewsObject::pictureOf(const juce::MemoryBlock& bytes)
{
    return WebPicture::decodeToShow(bytes, { pictureWidth, pictureHeight }, maxPicturePixels);
}

int SxNewsObject::numberOf(const juce::String& name)
{
    return name.getIntValue();
}

void SxNewsObject::downloadNewsObject(WebFetcher& fetcher)
{
    if (newsURL.isEmpty())
        return;
    const FetchResult reply = fetcher.get(newsURL, FetchLimits::text());
    if (!reply.ok)
        return;
    const auto root = SafeXml::parse(reply.text());
    if (root == nullptr)
        return;
    SxPropertySet set;
    set.restoreFromXml(*root);
    newsID = set.getIntValue("newsID", 0);
    // An imageURL emptied here makes passesNewsFilter fail, so the item is not shown; an empty
    // navigateToURL does not.
    imageURL = WebUrls::webUrlOrEmpty(set.getValue("imageURL"));
    navigateToURL = WebUrls::webUrlOrEmpty(set.getValue("navigateToURL"));
    blacklistString = set.getValue("blacklistString");
    whitelistString = set.getValue("whitelistString");
}

void SxNewsObject::loadNewsImage(WebFetcher& fetcher, const juce::String& identifier)
{
    if (!passesNewsFilter(identifier) || image.isValid())
        return;
    const FetchResult reply = fetcher.get(imageURL, FetchLimits::picture());
    if (reply.ok)
    {
        image = pictureOf(reply.bytes);
        // Set only when bytes did arrive. A failed request leaves the flag alone, so that a
        // network error is not remembered as a refusal.
        pictureRefused = !image.isValid();
    }
}

bool SxNewsObject::isBlacklisted(const juce::String& identifier) const
{
    return blacklistString.isNotEmpty() && IdentifierFilter::matches(blacklistString, identifier);
}

// Empty means the opposite of the blacklist's empty: no whitelist admits everybody, no blacklist
// blocks nobody. An identifier that matches both is out.
bool SxNewsObject::isWhitelisted(const juce::String& identifier) const
{
    return whitelistString.isEmpty() || IdentifierFilter::matches(whitelistString, identifier);
}

bool SxNewsObject::passesNewsFilter(const juce::String& identifier) const
{
    return !isBlacklisted(identifier) && isWhitelisted(identifier) && newsURL.isNotEmpty() && imageURL.isNotEmpty();
}

bool SxNewsObject::isDisplayable(const juce::String& identifier) const
{
    return passesNewsFilter(identifier) && image.isValid();
}

void SxNewsObject::saveToSet(SxPropertySet& set) const
{
    set.setInt("newsID", newsID);
    set.setString("blacklistString", blacklistString);
    set.setString("whitelistString", whitelistString);
    set.setString("newsURL", newsURL);
    set.setString("imageURL", imageURL);
    set.setString("navigateToURL", navigateToURL);
    if (image.getWidth() > 0 && image.getHeight() > 0)
    {
        // A picture that cannot be encoded is left out, and the item is saved with its texts
        // alone.
        const juce::MemoryBlock jpeg = jpegOf(image);
        if (jpeg.getSize() > 0)
            set.setString("image", jpeg.toBase64Encoding());
    }
    if (pictureRefused)
        set.setString("pictureRefused", "1");
}

void SxNewsObject::loadFromSet(const SxPropertySet& set, const juce::String& identifier)
{
    newsID = set.getIntValue("newsID", 0);
    blacklistString = set.getValue("blacklistString");
    whitelistString = set.getValue("whitelistString");
    newsURL = set.getValue("newsURL");
    imageURL = WebUrls::webUrlOrEmpty(set.getValue("imageURL"));
    navigateToURL = WebUrls::webUrlOrEmpty(set.getValue("navigateToURL"));
    pictureRefused = set.getValue("pictureRefused") == "1";

    juce::MemoryBlock bytes;
    // The filter reads the strings and addresses taken above, so the picture has to come last. If
    // it does not decode, the texts stay and isDisplayable is false.
    if (passesNewsFilter(identifier) && set.containsKey("image") && newsID > 0 &&
        decodeBase64Text(set.getValue("image"), bytes, WebPicture::maxBytes))
        image = pictureOf(bytes);
}

void SxNewsObject::makeImageButton(const juce::String& identifier)
{
    if (imageButton != nullptr || !isDisplayable(identifier))
        return;
    imageButton = makePictureButton(image, this);
}

void SxNewsObject::buttonClicked(juce::Button* button)
{
    juce::ignoreUnused(button);
    if (callback != nullptr)
        callback->openURL(navigateToURL);
    if (owner != nullptr)
        owner->closePopover();
}
