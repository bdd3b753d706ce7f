#pragma once

#include "EaseComponentAnimator.h"
#include "SxComponent.h"
#include "SxScroller.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <map>
#include <memory>
#include <vector>

class PresetImageListButton;
class SxImageRgbaBytes;

class PresetImageListCallback
{
public:
    virtual ~PresetImageListCallback() = default;
    // A thumbnail was clicked: the preset's full path.
    virtual void presetChosen(const juce::String& path) { juce::ignoreUnused(path); }
    // A preset file was deleted.
    virtual void presetsChanged() {}
};

// The scrolling row of preset thumbnails: the presets of the effect preset
// folder and, where the program works on layers, of the layer preset folder
// (PresetLibrary), favourites first, each a square of side
// S = height - 37 with its name beneath, its picture (covering the square,
// cut on one axis) from a same-named ".jpg",
// else the picture inside the file, replaced by a rendered preview when one
// was given (setRenderedPreview). The row shows at once: pictures read from
// files are decoded on the kit's worker (SxKitWorker), in row order, each
// shown when it arrives, and kept across rebuilds while the file is unchanged.
// A picture read from a file is kept only at the size the strip draws it (covering
// the thumbnail's square in the display's pixels); a thumbnail's hover pop-up reads
// the file again on the kit's worker for its larger picture, kept at the size
// the pop-up draws it.
//
// A press held 1000 ms (timer 100) while the host has a photo, or the style
// browser's delete button, shows the badges: a delete badge on every
// thumbnail and, unless in delete mode, a favourite badge; the list is then a
// modal panel of the host. A click on a thumbnail hides them and reports the
// preset; a click elsewhere in the row or outside it hides them. Deleting a
// preset rebuilds the row after the click has returned, the badges kept;
// deleting the last one ends the modal state. Badges and layer markers fade in
// and out over fadeMilliseconds with the kit's animator (a rebuild sets them at
// once); the badges count as shown from the moment they start to fade in until
// they start to fade out. The selection border moves to the thumbnail last
// clicked and fades in; clearRenderedPreviews fades it out. Favourites are
// stored in the
// host's setting "presetFavString". Without a photo clicks do nothing.
// Message thread only.
class PresetImageList : public SxComponent, public juce::Button::Listener, public juce::MultiTimer
{
public:
    static constexpr int longPressTimer = 100;
    static constexpr int favouritesTimer = 200;
    static constexpr int labelHeight = 24;
    static constexpr int fadeMilliseconds = 300;

    PresetImageList();
    ~PresetImageList() override;

    // The folder the effect presets are listed from, with the sub-folder
    // (when not empty) inside it: the product's effect-preset folder here,
    // and inside it the folder named by the folder name when the main
    // component (PresetManagerCallback) works without layers.
    virtual juce::File getPresetFolder(const juce::String& subFolder) const;
    // The name of the group of presets shown; a variant of the list may list
    // the group's own folder.
    void setFolderName(const juce::String& name) { folderName = name; }
    const juce::String& getFolderName() const { return folderName; }

    // Lists the folders and builds every thumbnail.
    void rebuild();
    // Shows the badges when hidden, hides them when shown.
    void refreshThumbnails();
    void setDeleteMode(bool on) { deleteMode = on; }
    bool badgesShown() const;

    // Caches the rendered picture for the preset (path compared ignoring case)
    // and shows it on that preset's thumbnail without a rebuild.
    void setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image);
    void clearRenderedPreviews();
    // Forgets the rendered picture of that preset (path compared ignoring
    // case); the thumbnail keeps showing it until the next rebuild.
    void forgetRenderedPreview(const juce::String& path);
    // The presets whose rendered picture is cached.
    juce::StringArray getRenderedPreviewPaths() const;

    const juce::Array<juce::File>& getPresetFiles() const { return presetFiles; }
    const juce::StringArray& getFavourites() const { return favourites; }
    // The thumbnail of preset i of getPresetFiles; null when there is none.
    juce::ImageButton* getThumbnail(int index) const;
    juce::Button* getDeleteBadge(int index) const;
    juce::Button* getFavouriteBadge(int index) const;
    // The layer marker of preset i; null when it is no layer preset.
    juce::Component* getLayerMarker(int index) const;
    juce::Component* getInsideComponent() const { return inside; }
    // "borderImageComp": made with the first preset's thumbnail, null without presets.
    juce::Component* getSelectionBorder() const { return selectionBorder; }
    int getThumbnailSize() const { return thumbnailSize; }

    PresetImageListCallback* callback = nullptr;

    void resized() override;
    void paint(juce::Graphics&) override {}
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void inputAttemptOnMouseUpWhenModal() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

protected:
    // The product's effect-preset folder; none without a host.
    static juce::File presetBaseFolder();

private:
    struct Thumbnail
    {
        PresetImageListButton* button = nullptr;
        juce::Button* deleteBadge = nullptr;
        juce::ImageButton* favouriteBadge = nullptr;
        juce::Component* layerMarker = nullptr;
    };
    struct CachedPicture
    {
        juce::Time modified;
        // The longest side the picture was shrunk to.
        int side = 0;
        juce::Image picture;
    };
    // Where a preset's picture comes from: the same-named ".jpg" of either
    // folder, else the preset file itself.
    struct PictureSource
    {
        juce::File preset;
        juce::File file;
        juce::Time modified;
    };

    juce::File layerPresetFolder() const;
    // Whether the main component works on layers; so taken without one.
    static bool hostUsesLayers();
    bool hasPhoto() const;
    static PictureSource sourceFor(const juce::File& preset, const juce::Array<juce::File>& pictures);
    // The rendered preview of the preset (path compared ignoring case); null when there is none.
    juce::Image renderedPreviewOf(const juce::String& presetPath) const;
    // The strip's picture of the unchanged file, already decoded; null when it is still to be decoded.
    juce::Image decodedPicture(const PictureSource& source) const;
    // The ".jpg" picture, else (or when that fails) the one inside the
    // preset; null when neither decodes. Any thread.
    static juce::Image decodePicture(const PictureSource& source);
    // The longest side, in pixels, of a picture as the strip draws it.
    int stripPictureSide() const;
    // Decodes the pictures of these presets (indexes into presetFiles) on the kit's worker, in a job
    // the worker owns.
    void startFilling(const std::vector<int>& missing);
    // Tells the job to decode nothing more, without waiting for the file it may be reading; what it
    // still delivers belongs to an earlier generation and is dropped.
    void stopFilling();
    void pictureDecoded(int generation, int index, const juce::Image& picture);
    void addThumbnail(int index, int x, int y);
    // Shows the preset's rendered preview, else the strip's picture of its file (possibly still
    // null), whose pop-up then reads the file.
    void showKnownPicture(PresetImageListButton& button, int index);
    // Fades the delete badges, the favourite badges of presets that are no
    // favourites (all of them in delete mode) and the layer markers, the badges
    // in or out and the markers the other way; only shown badges take clicks.
    void fadeBadges(bool show);
    void fade(juce::Component& part, bool in);
    void showSelectionOn(const juce::Component& thumbnail);
    void deletePreset(int index);
    void toggleFavourite(int index);
    void saveFavourites();
    static void showPicture(PresetImageListButton& button, const juce::Image& picture);

    juce::String folderName;
    std::unique_ptr<SxScroller> scroller;
    juce::Component* inside = nullptr;
    juce::Component* selectionBorder = nullptr;
    EaseComponentAnimator animator;
    juce::Array<juce::File> presetFiles;
    juce::Array<juce::File> layerFolderPresets;
    std::vector<Thumbnail> thumbnails;
    juce::StringArray favourites;
    std::vector<std::pair<juce::String, juce::Image>> renderedPreviews;
    std::map<juce::String, CachedPicture> filePictures;
    // By preset index, for the row as last built.
    std::vector<PictureSource> pictureSources;
    std::shared_ptr<std::atomic<bool>> fillingStopped;
    int fillGeneration = 0;
    int thumbnailSize = 100;
    // stripPictureSide as of the last rebuild.
    int pictureSide = 100;
    bool clickSuppressed = false;
    bool pressArmed = false;
    bool keepBadges = false;
    bool badgesOn = false;
    bool favouritesChanged = false;
    bool favouriteToggled = false;
    bool deleteMode = false;
    juce::Point<int> pressPoint;
    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetImageList)
};
