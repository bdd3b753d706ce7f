#pragma once

#include "SxImageButton.h"
#include "SxPropertySet.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class SxNewsController;
class SxNewsControllerCallback;
class WebFetcher;

// One news item: the texts of its description, its picture and, once it is
// displayable, its picture button "mainImageButton". Its name is the part of
// newsURL after the last "/" or backslash and before the last "." after that;
// its number is that name read as a decimal integer (0 without leading digits).
// An item is made and filled on the download thread (data only); its button
// is made on the message thread.
class SxNewsObject : public juce::Button::Listener
{
public:
    SxNewsObject(const juce::String& newsURL, SxNewsControllerCallback* callback, SxNewsController* owner);
    ~SxNewsObject() override;

    static juce::String nameOf(const juce::String& url);
    static int numberOf(const juce::String& name);

    // A news picture is drawn stretched to the popover's row, 375 x 127.
    static constexpr int pictureWidth = 375, pictureHeight = 127;
    // The largest picture decoded; a larger one leaves its item out.
    static constexpr juce::int64 maxPicturePixels = 4 * 1024 * 1024;
    // The picture of the bytes as the popover shows it (WebPicture::decodeToShow).
    static juce::Image pictureOf(const juce::MemoryBlock& bytes);
    juce::String getName() const { return nameOf(newsURL); }

    // GETs newsURL and takes the description's keys (a reply that does not
    // arrive or parse leaves the item as it was). Addresses that are no web
    // addresses count as empty.
    void downloadNewsObject(WebFetcher& fetcher);
    // Fetches the picture from imageURL when the item passes the filter and
    // has none yet; a picture that arrives but is refused (too large, or not
    // decodable) marks the item pictureRefused.
    void loadNewsImage(WebFetcher& fetcher, const juce::String& identifier);

    bool isBlacklisted(const juce::String& identifier) const;
    bool isWhitelisted(const juce::String& identifier) const;
    bool passesNewsFilter(const juce::String& identifier) const;
    // Passes the filter and has a picture.
    bool isDisplayable(const juce::String& identifier) const;

    // The cache file's keys, in the cache file's order; "pictureRefused" last, for an item whose
    // picture was refused.
    void saveToSet(SxPropertySet& set) const;
    // Takes the cache file's keys; the picture is decoded only for an item that
    // passes the filter and has a newsID above 0.
    void loadFromSet(const SxPropertySet& set, const juce::String& identifier);

    // Makes the picture button (message thread) when the item is displayable.
    void makeImageButton(const juce::String& identifier);
    SxImageButton* getImageButton() const { return imageButton.get(); }

    // A click on the picture: opens navigateToURL, then closes the popover.
    void buttonClicked(juce::Button* button) override;

    SxNewsControllerCallback* callback;
    SxNewsController* owner;
    juce::String newsURL;
    int newsID = 0;
    juce::Image image;
    juce::String imageURL;
    juce::String navigateToURL;
    juce::String blacklistString;
    juce::String whitelistString;
    // The picture at imageURL was refused: the item is kept in the cache so that neither it nor its
    // picture is fetched again, and never shown.
    bool pictureRefused = false;

private:
    std::unique_ptr<SxImageButton> imageButton;

    JUCE_DECLARE_NON_COPYABLE(SxNewsObject)
};
