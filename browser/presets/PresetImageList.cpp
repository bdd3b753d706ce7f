/*
 * Builds the row of preset thumbnails and turns presses on it into choosing, deleting and
 * favouring. rebuild lists the folders and makes the components by preset index; that index,
 * written into the button names, leads buttonClicked back to the file. A thumbnail's picture comes
 * from the rendered previews, else the file cache, else a worker job whose results return through
 * pictureDecoded, tagged with a generation. Clicks, releases and the long-press timer share a few
 * flags (clickSuppressed, pressArmed, favouriteToggled) that keep one press from acting twice.
 */
#include "PresetImageList.h"

#include "ImageRGBAPixelData.h"
#include "PresetFiles.h"
#include "PresetImageListButton.h"
#include "PresetLibrary.h"
#include "PresetManager.h"
#include "SxAppHost.h"
#include "SxBorderComponents.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxImageRgbaBytes.h"
#include "SxKitImages.h"
#include "SxKitWorker.h"
#include "SxSmartPtr.h"
#include "SxThumbnailFiller.h"

namespace
{
    const char* const favouritesKey = "presetFavString";
    constexpr int gap = 5;
    // How far a press may move before it counts as a drag.
    constexpr int dragDistance = 8;

    juce::Image uiImage(const char* name)
    {
        return SxKitImages::get().getUIImage(name);
    }

    // Drawn fitted to the badge's bounds: the badge pictures are stored larger than they show.
    void setBadgeImage(juce::ImageButton& badge, const juce::Image& image)
    {
        sx::setButtonImages(badge, false, false, true, image, 1.0f, {}, image, 1.0f, {}, image, 1.0f, {});
    }

    // Sets the state at once, where fadeBadges animates it. Clickable is separate from shown
    // because a favourite's star stays visible while the badges are hidden and must then let
    // presses through to the thumbnail.
    void showBadge(juce::Component& badge, bool shown, bool clickable)
    {
        badge.setAlpha(shown ? 1.0f : 0.0f);
        badge.setVisible(shown);
        badge.setInterceptsMouseClicks(clickable, false);
    }

    bool samePath(const juce::String& a, const juce::String& b)
    {
        return a.equalsIgnoreCase(b);
    }

    // The picture shrunk (box average) so that its longer side is at most `side`, proportions
    // kept; a picture that fits already is returned as it is. Null when the copy cannot be made.
    // Any thread.
    juce::Image shrunkToFit(const juce::Image& picture, int side)
    {
        const int longer = std::max(picture.getWidth(), picture.getHeight());
        if (!picture.isValid() || longer <= side)
            return picture;
        // A 4000 x 3000 picture with side 1000 gets scale 0.25 and becomes 1000 x 750. The floor
        // of 1 matters for very thin pictures: 5000 x 2 with side 100 would otherwise round to a
        // height of 0.
        const double scale = (double)side / longer;
        const int width = std::max(1, juce::roundToInt(picture.getWidth() * scale));
        const int height = std::max(1, juce::roundToInt(picture.getHeight() * scale));
        const auto pixels = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(picture));
        juce::Image shrunk;
        if (!pixels->isEmpty() && pixels->resize(width, height))
            pixels->wrapAsImage(shrunk);
        return shrunk;
    }

    // The picture shrunk (shrunkToFit) only so far that it still covers width x height; any thread.
    juce::Image shrunkToCover(const juce::Image& picture, int width, int height)
    {
        if (!picture.isValid())
            return picture;
        // The larger ratio makes both sides cover: 4000 x 3000 over 200 x 200 gives max(0.05,
        // 0.0667), so the longer side becomes 266.7, rounded up to 267, and the result is 267 x
        // 200. Rounding up keeps the shorter side from falling below its target. A picture smaller
        // than the area yields a side above its own and comes back unenlarged.
        const double scale = std::max((double)width / picture.getWidth(), (double)height / picture.getHeight());
        return shrunkToFit(picture, (int)std::ceil(std::max(picture.getWidth(), picture.getHeight()) * scale));
    }

    // Display pixels per point on the densest display.
    double densestScale()
    {
        // Taking the densest display keeps the pictures sharp on whichever one the window is moved
        // to. The global scale factor is multiplied in because it enlarges points on top of the
        // display's own scale.
        const juce::Desktop& desktop = juce::Desktop::getInstance();
        double densest = 1.0;
        for (const juce::Displays::Display& display : desktop.getDisplays().displays)
            densest = std::max(densest, display.scale);
        return densest * desktop.getGlobalScaleFactor();
    }
} // namespace

PresetImageList::PresetImageList() : SxComponent("presetImageList")
{
    // Read once here; from then on this copy is the one that is changed and written back by
    // saveFavourites.
    if (auto* host = SxAppHost::getInstance())
        favourites = PresetLibrary::parseFavourites(host->getSettings().getValue(favouritesKey));
}

PresetImageList::~PresetImageList()
{
    // The job is told to stop first, then the animator lets go of the components, and the raw
    // pointers in thumbnails are dropped before the scroller that holds the row goes.
    stopFilling();
    animator.cancelAllAnimations();
    thumbnails.clear();
    scroller.reset();
}

juce::File PresetImageList::presetBaseFolder()
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? PresetLibrary::effectFolder(host->getProductName()) : juce::File();
}

juce::File PresetImageList::getPresetFolder(const juce::String& subFolder) const
{
    juce::File folder = presetBaseFolder();
    // Checked before any name is joined on, so that without a host the result stays an empty file
    // instead of a path made of the child's name alone.
    if (folder == juce::File())
        return {};
    if (!hostUsesLayers())
        folder = folder.getChildFile(folderName);
    return subFolder.isEmpty() ? folder : folder.getChildFile(subFolder);
}

bool PresetImageList::hostUsesLayers()
{
    const auto* app = dynamic_cast<const PresetManagerCallback*>(SxAppHost::getInstance());
    return app == nullptr || app->usesLayers();
}

juce::File PresetImageList::layerPresetFolder() const
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? PresetLibrary::layerFolder(host->getProductName()) : juce::File();
}

bool PresetImageList::hasPhoto() const
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr && host->getPreviewImage() != nullptr;
}

// Replaces the whole row. keepBadges is a one-time request from deletePreset: it is read here and
// in addThumbnail and cleared on both ways out, so any other rebuild comes up with the badges
// hidden.
void PresetImageList::rebuild()
{
    // Comes before the lists change, because a late picture is addressed by an index into the old
    // pictureSources.
    stopFilling();
    if (scroller != nullptr)
    {
        animator.cancelAllAnimations();
        thumbnails.clear();
        // Cleared with the row they point into; resized and showSelectionOn take null to mean that
        // there is no row, which also holds after the early return for empty folders.
        inside = nullptr;
        selectionBorder = nullptr;
        scroller.reset();
    }

    // The layer presets are listed only where the program works on layers.
    const juce::File effects = getPresetFolder({});
    const juce::File layers = hostUsesLayers() ? layerPresetFolder() : juce::File();
    presetFiles = PresetLibrary::listPresets(effects, layers, true);
    // Kept apart from presetFiles so that addThumbnail can mark a preset as a layer preset by its
    // folder, even when its kind does not say so.
    layerFolderPresets = PresetLibrary::listPresets({}, layers, true);
    juce::Array<juce::File> pictures = PresetLibrary::listPictures(effects);
    // The layer pictures go behind the effect pictures, and sourceFor takes the first match, so
    // the effect folder's picture wins when both folders hold one of the same name.
    pictures.addArray(PresetLibrary::listPictures(layers));
    badgesOn = keepBadges && !presetFiles.isEmpty();

    scroller = std::make_unique<SxScroller>("ImageListScroller");
    scroller->setComponentID("scrollerComponent");
    // Listening to nested children too brings presses on thumbnails and badges to mouseDown,
    // mouseDrag and mouseUp here, besides the clicks the buttons report themselves.
    scroller->addMouseListener(this, true);
    addAndMakeVisible(*scroller);
    sx::setBounds(*scroller, "0, 0, parent.width, parent.height");
    if (presetFiles.isEmpty())
    {
        keepBadges = false;
        return;
    }

    // A list 137 high gives 137 - 24 - 13 = 100. This must precede stripPictureSide, which reads
    // thumbnailSize.
    thumbnailSize = getHeight() - labelHeight - 13;
    pictureSide = stripPictureSide();
    const int count = presetFiles.size();
    const int step = thumbnailSize + gap;
    auto* content = new juce::ImageComponent("insideComponent");
    // Ten presets of size 100 take 10 * 105 + 5 = 1055: a gap before the first thumbnail and one
    // after each.
    content->setSize(count * step + gap, getHeight());
    inside = content;
    thumbnails.resize((size_t)count);
    pictureSources.clear();
    for (const juce::File& preset : presetFiles)
        pictureSources.push_back(sourceFor(preset, pictures));

    int x = gap;
    int y = gap;
    std::vector<int> missing;
    // displayOrder decides just the position. The index stays that of presetFiles, so thumbnails,
    // pictureSources and the button names agree whatever the favourites are.
    for (const int index : PresetLibrary::displayOrder(presetFiles, favourites))
    {
        addThumbnail(index, x, y);
        // Null means neither a rendered preview nor a usable cache entry was found. A file that
        // failed to decode is cached as null as well, so it is tried again at the next rebuild.
        if (thumbnails[(size_t)index].button->getNormalImage().isNull())
            missing.push_back(index);
        x += step;
        if (x + thumbnailSize > inside->getWidth())
        {
            x = gap;
            y += step;
        }
    }

    scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(10);
    scroller->setViewedComponent(content, true);
    // Called by hand because resized returns early until inside is set; now it can place the
    // scroller for the new content width.
    resized();
    if (inside->getWidth() < getWidth() - 60)
        sx::setBounds(*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(inside->getWidth()) +
                                     ", top + " + juce::String(scroller->getHeight()));
    // Cleared after the loop, since addThumbnail reads it for each thumbnail's badges.
    keepBadges = false;
    startFilling(missing);
}

// Makes one thumbnail's components at the given place. The order of adding is the stacking order:
// the shadow lies beneath the button, the badges and the marker above it.
void PresetImageList::addThumbnail(int index, int x, int y)
{
    const juce::File& preset = presetFiles.getReference(index);
    const juce::String name = PresetLibrary::nameOf(preset);
    const juce::String indexText(index);
    const int size = thumbnailSize;
    const bool favourite = favourites.contains(name);

    auto* shadow = new juce::ImageComponent();
    shadow->setImage(uiImage("shadow-preset"), juce::RectanglePlacement::stretchToFit);
    shadow->setBounds(x, y, size + 6, size + 6);
    shadow->setInterceptsMouseClicks(false, false);
    inside->addAndMakeVisible(shadow);

    auto* button = new PresetImageListButton(indexText, name);
    // Lets setRenderedPreview find the button by path, without going through the index.
    button->getProperties().set("presetPath", preset.getFullPathName());
    showKnownPicture(*button, index);
    button->setBounds(x, y, size, size);
    button->addListener(this);
    button->setBufferedToImage(true);

    auto* label = new juce::Label("presetLabel", name);
    label->setFont(juce::Font(9.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setMinimumHorizontalScale(1.0f);
    label->setJustificationType(juce::Justification::centred);
    label->setSize(75, labelHeight);
    label->setCentrePosition(x + size / 2, y + size + labelHeight / 2);
    label->setInterceptsMouseClicks(false, false);
    inside->addAndMakeVisible(label);
    inside->addAndMakeVisible(button);
    // One border serves the whole row. It starts transparent and showSelectionOn moves it, so
    // where it is first placed does not show.
    if (index == 0)
    {
        auto* border = new WhiteTurquoiseThickBorderComponent("borderImageComp");
        border->setBounds(x, y, size, size);
        border->setInterceptsMouseClicks(false, false);
        border->setAlpha(0.0f);
        inside->addAndMakeVisible(border);
        selectionBorder = border;
    }

    Thumbnail thumbnail;
    thumbnail.button = button;

    auto* deleteBadge = new juce::ImageButton(indexText);
    setBadgeImage(*deleteBadge, uiImage("butn_close"));
    // For size 100 the delete badge starts 5 from the left edge and the star 65 from it, which
    // leaves the two 31 apart.
    deleteBadge->setBounds((int)((float)x + (float)size * 0.05f), y + 2, 29, 29);
    deleteBadge->addListener(this);
    deleteBadge->setTooltip("Permanently deletes this preset");
    inside->addChildComponent(deleteBadge);
    showBadge(*deleteBadge, keepBadges, keepBadges);
    thumbnail.deleteBadge = deleteBadge;

    auto* favouriteBadge = new juce::ImageButton(indexText);
    setBadgeImage(*favouriteBadge, uiImage(favourite ? "butn_favorite_active" : "butn_favorite"));
    favouriteBadge->setBounds((int)((float)x + (float)size * 0.65f), y + 5, 23, 23);
    favouriteBadge->addListener(this);
    favouriteBadge->setTooltip("Moves this preset to the beginning");
    inside->addChildComponent(favouriteBadge);
    // A favourite keeps its star while the badges show in delete mode too.
    showBadge(*favouriteBadge, favourite || (!deleteMode && keepBadges), !deleteMode && keepBadges);
    thumbnail.favouriteBadge = favouriteBadge;

    const bool layerPreset =
        PresetFiles::kindOf(preset) == PresetFiles::Kind::layer || layerFolderPresets.contains(preset);
    if (layerPreset)
    {
        auto* marker = new juce::ImageComponent(indexText);
        marker->setImage(uiImage("icon_Mtab_append_preset_active"));
        // Shares the top left corner with the delete badge, which is why the two are shown in turn
        // and not together.
        marker->setBounds((int)((float)x + (float)size * 0.05f + 2.0f), y + 5, 23, 23);
        marker->setInterceptsMouseClicks(false, false);
        inside->addChildComponent(marker);
        showBadge(*marker, !keepBadges, false);
        thumbnail.layerMarker = marker;
    }
    thumbnails[(size_t)index] = thumbnail;
}

// Matches names without extension, case included, and stops at the first hit. With no match file
// equals preset, which decodePicture reads as "use the embedded picture". The modification time
// taken here later decides whether a cached picture is still good.
PresetImageList::PictureSource PresetImageList::sourceFor(const juce::File& preset,
                                                          const juce::Array<juce::File>& pictures)
{
    juce::File file = preset;
    for (const juce::File& picture : pictures)
        if (picture.getFileNameWithoutExtension() == preset.getFileNameWithoutExtension())
        {
            file = picture;
            break;
        }
    return { preset, file, file.getLastModificationTime() };
}

juce::Image PresetImageList::renderedPreviewOf(const juce::String& presetPath) const
{
    for (const auto& [path, picture] : renderedPreviews)
        if (samePath(path, presetPath))
            return picture;
    return {};
}

juce::Image PresetImageList::decodedPicture(const PictureSource& source) const
{
    // Path, time and side must all agree. If the row grows so that pictureSide goes from 100 to
    // 150, the entry is passed over, the file is decoded again and pictureDecoded overwrites the
    // entry.
    const auto cached = filePictures.find(source.file.getFullPathName());
    return cached != filePictures.end() && cached->second.modified == source.modified &&
                   cached->second.side == pictureSide
               ? cached->second.picture
               : juce::Image();
}

void PresetImageList::showKnownPicture(PresetImageListButton& button, int index)
{
    const PictureSource& source = pictureSources[(size_t)index];
    const juce::Image rendered = renderedPreviewOf(source.preset.getFullPathName());
    if (rendered.isValid())
    {
        // An empty source keeps the pop-up from reading the file, whose picture the rendered
        // preview replaces.
        button.setPopUpPicture({});
        showPicture(button, rendered);
        return;
    }
    // The pop-up draws the picture stretched to its area: it is kept at that size in the display's pixels.
    const int width = juce::roundToInt(PresetImageListButton::popUpPictureWidth * densestScale());
    const int height = juce::roundToInt(PresetImageListButton::popUpPictureHeight * densestScale());
    // The source is captured by value, so the function does not depend on pictureSources, which a
    // rebuild refills.
    button.setPopUpPicture([source, width, height] { return shrunkToCover(decodePicture(source), width, height); });
    showPicture(button, decodedPicture(source));
}

int PresetImageList::stripPictureSide() const
{
    // A 100 point thumbnail on a display of scale 2 needs 200 pixels. The floor of 1 covers a list
    // too low to leave room for a thumbnail.
    return std::max(1, juce::roundToInt(thumbnailSize * densestScale()));
}

juce::Image PresetImageList::decodePicture(const PictureSource& source)
{
    if (source.file == source.preset)
        return PresetFiles::readEmbeddedPicture(source.preset);
    const juce::Image picture = PresetFiles::readPictureFile(source.file);
    return picture.isValid() ? picture : PresetFiles::readEmbeddedPicture(source.preset);
}

void PresetImageList::startFilling(const std::vector<int>& missing)
{
    if (missing.empty())
        return;
    std::vector<SxThumbnailFiller::Item> order;
    std::vector<PictureSource> sources;
    for (const int index : missing)
    {
        // Items are numbered by their place in missing, not by preset. With missing = {4, 0, 7},
        // item 1 decodes sources[1] and is delivered as preset 0.
        order.push_back({ (int)sources.size(), {} });
        sources.push_back(pictureSources[(size_t)index]);
    }
    const int generation = ++fillGeneration;
    // A new flag per job: an earlier job holds its own, already set, and cannot be revived by this
    // one.
    fillingStopped = std::make_shared<std::atomic<bool>>(false);
    auto* filler = new SxThumbnailFiller(
        [sources, stopped = fillingStopped, side = pictureSide](const SxThumbnailFiller::Item& item)
        {
            // Runs on the worker and touches nothing but captured copies, so it needs neither the
            // list nor a lock. After a stop the remaining items cost no file reading.
            return stopped->load() ? juce::Image()
                                   : shrunkToCover(decodePicture(sources[(size_t)item.index]), side, side);
        },
        std::move(order),
        [list = juce::WeakReference<PresetImageList>(this), generation, missing](int item, juce::Image picture)
        {
            // The job can outlive the list; the weak reference then turns its deliveries into
            // nothing.
            if (list != nullptr)
                list->pictureDecoded(generation, missing[(size_t)item], picture);
        });
    sx::kitWorker().addJob(filler, true);
}

void PresetImageList::stopFilling()
{
    if (fillingStopped == nullptr)
        return;
    fillingStopped->store(true);
    fillingStopped.reset();
    // The first job runs as generation 1, stopping it makes the counter 2 and the next job gets 3,
    // so a picture still tagged 1 matches neither.
    ++fillGeneration;
}

void PresetImageList::pictureDecoded(int generation, int index, const juce::Image& picture)
{
    // The generation is compared first because the index has a meaning just for the row that
    // started the job.
    if (generation != fillGeneration || index < 0 || index >= (int)pictureSources.size())
        return;
    const PictureSource& source = pictureSources[(size_t)index];
    // Stored even while a rendered preview covers it, so that a rebuild after the preview is
    // forgotten finds the picture ready.
    filePictures[source.file.getFullPathName()] = { source.modified, pictureSide, picture };
    PresetImageListButton* button = thumbnails[(size_t)index].button;
    if (button != nullptr && renderedPreviewOf(source.preset.getFullPathName()).isNull())
    {
        showKnownPicture(*button, index);
        button->repaint();
    }
}

void PresetImageList::showPicture(PresetImageListButton& button, const juce::Image& picture)
{
    // The picture is drawn at 0.9 opacity at rest and at full opacity under the pointer or
    // pressed.
    sx::setButtonImages(button, false, true, true, picture, 0.9f, {}, picture, 1.0f, {}, picture, 1.0f, {}, 0.0f);
}

juce::ImageButton* PresetImageList::getThumbnail(int index) const
{
    return index >= 0 && index < (int)thumbnails.size() ? thumbnails[(size_t)index].button : nullptr;
}

juce::Button* PresetImageList::getDeleteBadge(int index) const
{
    return index >= 0 && index < (int)thumbnails.size() ? thumbnails[(size_t)index].deleteBadge : nullptr;
}

juce::Button* PresetImageList::getFavouriteBadge(int index) const
{
    return index >= 0 && index < (int)thumbnails.size() ? thumbnails[(size_t)index].favouriteBadge : nullptr;
}

juce::Component* PresetImageList::getLayerMarker(int index) const
{
    return index >= 0 && index < (int)thumbnails.size() ? thumbnails[(size_t)index].layerMarker : nullptr;
}

bool PresetImageList::badgesShown() const
{
    return badgesOn;
}

// Toggles between shown and hidden, so callers that mean one direction check badgesShown first or
// run in a state that settles it. With no thumbnails it does nothing, not even end the modal
// state.
void PresetImageList::refreshThumbnails()
{
    if (thumbnails.empty())
        return;
    const bool shown = badgesShown();
    // The press that brought the badges up is still to be released; without this mouseUp would
    // hide them again. The next mouseDown clears it.
    clickSuppressed = true;
    if (auto* host = SxAppHost::getInstance())
    {
        if (shown)
            host->endModalPanel(this);
        else
            host->beginModalPanel(this, false);
    }
    fadeBadges(!shown);
    if (shown)
    {
        // Delete mode lasts for one showing: the next long press brings up both kinds of badge
        // again.
        deleteMode = false;
        // 350 ms lets the 300 ms fade finish before a changed order of favourites rebuilds the row
        // and removes the fading components.
        startTimer(favouritesTimer, 350);
    }
}

void PresetImageList::fadeBadges(bool show)
{
    badgesOn = show;
    for (const Thumbnail& thumbnail : thumbnails)
    {
        fade(*thumbnail.deleteBadge, show);
        thumbnail.deleteBadge->setInterceptsMouseClicks(show, false);
        if (thumbnail.layerMarker != nullptr)
            fade(*thumbnail.layerMarker, !show);
        // In delete mode the stars are left as they are: favourites keep theirs, the others stay
        // hidden, and none starts taking clicks.
        if (show && deleteMode)
            continue;
        // Hiding leaves the badges of favourites showing, and brings back any that do not.
        fade(*thumbnail.favouriteBadge,
             show || favourites.contains(PresetLibrary::nameOf(presetFiles[thumbnail.button->getName().getIntValue()])));
        thumbnail.favouriteBadge->setInterceptsMouseClicks(show, false);
    }
}

void PresetImageList::fade(juce::Component& part, bool in)
{
    if (in)
        animator.fadeIn(&part, fadeMilliseconds);
    else
        animator.fadeOut(&part, fadeMilliseconds);
}

void PresetImageList::setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image)
{
    // Works from a clone, so the cached picture does not hang on the caller's image. If cloning
    // fails, the cache and the thumbnail stay as they were.
    const auto copy = SxRef<SxImageRgbaBytes>::adopt(image.clone());
    if (!copy)
        return;
    const juce::Image picture(new ImageRGBAPixelData(*copy));
    bool replaced = false;
    for (auto& [cachedPath, cachedPicture] : renderedPreviews)
        if (samePath(cachedPath, path))
        {
            cachedPicture = picture;
            replaced = true;
        }
    if (!replaced)
        renderedPreviews.emplace_back(path, picture);

    // A path that is not in the row is cached all the same; showKnownPicture picks it up when a
    // rebuild adds that preset.
    for (const Thumbnail& thumbnail : thumbnails)
        if (samePath(thumbnail.button->getProperties()["presetPath"].toString(), path))
        {
            thumbnail.button->setPopUpPicture({});
            showPicture(*thumbnail.button, picture);
            thumbnail.button->repaint();
        }
}

void PresetImageList::forgetRenderedPreview(const juce::String& path)
{
    renderedPreviews.erase(std::remove_if(renderedPreviews.begin(), renderedPreviews.end(),
                                          [&](const auto& entry) { return samePath(entry.first, path); }),
                           renderedPreviews.end());
}

juce::StringArray PresetImageList::getRenderedPreviewPaths() const
{
    juce::StringArray paths;
    for (const auto& entry : renderedPreviews)
        paths.add(entry.first);
    return paths;
}

void PresetImageList::clearRenderedPreviews()
{
    // Thumbnails are not touched, so they go on showing their rendered pictures until the row is
    // rebuilt.
    renderedPreviews.clear();
    if (selectionBorder != nullptr && selectionBorder->isVisible())
        animator.fadeOut(selectionBorder, fadeMilliseconds);
}

void PresetImageList::showSelectionOn(const juce::Component& thumbnail)
{
    if (selectionBorder == nullptr)
        return;
    // All thumbnails have the border's size, so moving it is enough. In front it may cover the
    // badges, but it takes no clicks and does not block them.
    selectionBorder->setTopLeftPosition(thumbnail.getPosition());
    selectionBorder->toFront(false);
    animator.fadeIn(selectionBorder, fadeMilliseconds);
}

void PresetImageList::resized()
{
    if (scroller == nullptr || inside == nullptr)
        return;
    // Three thumbnails of 100 make the content 320 wide; in a list 800 wide the scroller sits at
    // 400 - 160 = 240. Thumbnail sizes are not recomputed here: a new height takes effect with the
    // next rebuild.
    if (inside->getWidth() < getWidth())
        sx::setBounds(*scroller, "(parent.width / 2) - (width / 2), 0, left + " + juce::String(inside->getWidth()) +
                                     ", top + " + juce::String(scroller->getHeight()));
    else
        sx::setBounds(*scroller, "0, 0, parent.width, parent.height");
}

// Starts each press afresh: a suppression left over from the previous press ends here, and the
// long-press timer runs until it fires or a toggled star stops it.
void PresetImageList::mouseDown(const juce::MouseEvent& e)
{
    clickSuppressed = false;
    pressArmed = true;
    // Measured in the list's own coordinates, because the thumbnail under the pointer moves along
    // when the row scrolls.
    pressPoint = e.getEventRelativeTo(this).getMouseDownPosition();
    startTimer(longPressTimer, 1000);
}

void PresetImageList::mouseDrag(const juce::MouseEvent& e)
{
    // The distance is cut to a whole number: a move of (6, 6) is 8.49, counts as 8 and is still a
    // press, while (9, 0) is a drag. The timer keeps running after a drag but finds pressArmed
    // false.
    if ((int)pressPoint.getDistanceFrom(e.getEventRelativeTo(this).getPosition()) > dragDistance)
    {
        clickSuppressed = true;
        pressArmed = false;
    }
}

// Runs after the clicked button has reported its click, so the flags set in buttonClicked are
// already in place. A release that nothing has claimed counts as a click elsewhere in the row and
// hides the badges.
void PresetImageList::mouseUp(const juce::MouseEvent&)
{
    if (favouriteToggled)
    {
        // pressArmed is still true on this path, so a timer left running would fire and hide the
        // badges the user is working with.
        stopTimer(longPressTimer);
        favouriteToggled = false;
    }
    else if (clickSuppressed)
    {
        clickSuppressed = false;
        pressArmed = false;
    }
    else
    {
        pressArmed = false;
        // A release that ends a scroll by dragging is no click and leaves the badges showing.
        if (hasPhoto() && badgesShown() && scroller != nullptr && !scroller->isDragScrolling)
            refreshThumbnails();
    }
}

void PresetImageList::inputAttemptOnMouseUpWhenModal()
{
    refreshThumbnails();
}

void PresetImageList::timerCallback(int timerId)
{
    // Timers repeat until stopped; stopping first makes both of them fire once per start.
    stopTimer(timerId);
    if (timerId == longPressTimer && hasPhoto() && pressArmed)
    {
        // Keeps the release of this long press from choosing the preset beneath it.
        clickSuppressed = true;
        pressArmed = false;
        refreshThumbnails();
    }
    else if (timerId == favouritesTimer && favouritesChanged)
    {
        favouritesChanged = false;
        rebuild();
    }
}

void PresetImageList::buttonClicked(juce::Button* button)
{
    if (!hasPhoto() || clickSuppressed)
        return;
    const int index = button->getName().getIntValue();
    if (index < 0 || index >= (int)thumbnails.size())
        return;
    const Thumbnail& thumbnail = thumbnails[(size_t)index];
    // Thumbnail and badges carry the same index as their name, so the pointer tells which of them
    // was clicked.
    if (button == thumbnail.deleteBadge)
        deletePreset(index);
    else if (button == thumbnail.favouriteBadge)
    {
        if (badgesShown())
            toggleFavourite(index);
    }
    else if (button == thumbnail.button)
    {
        // Choosing a preset leaves the badge state first, which also gives up the modal panel
        // before the callback runs.
        if (badgesShown())
            refreshThumbnails();
        showSelectionOn(*thumbnail.button);
        if (callback != nullptr)
            callback->presetChosen(presetFiles[index].getFullPathName());
    }
}

void PresetImageList::deletePreset(int index)
{
    // A copy, because presetFiles is refilled by a rebuild, which the presetsChanged callback may
    // ask for.
    const juce::File preset = presetFiles[index];
    if (!PresetLibrary::deletePreset(preset, getPresetFolder({}), layerPresetFolder()))
        return;
    // Stored at once: a preset saved later under the name is no favourite.
    if (favourites.contains(PresetLibrary::nameOf(preset)))
    {
        favourites.removeString(PresetLibrary::nameOf(preset));
        saveFavourites();
    }
    // Otherwise a preset saved later under the same path would come up with the deleted one's
    // picture.
    forgetRenderedPreview(preset.getFullPathName());
    if (callback != nullptr)
        callback->presetsChanged();
    // Set after presetsChanged, since a rebuild made inside that callback would use the request up
    // before the one queued below.
    keepBadges = true;
    // Disarms the long-press timer, which would otherwise toggle the badges off a second after the
    // press.
    pressArmed = false;
    // The release that made this click must not hide the badges; the badge
    // that was clicked goes with the rebuild, which therefore runs once its
    // click has returned.
    clickSuppressed = true;
    juce::MessageManager::callAsync(
        [list = juce::WeakReference<PresetImageList>(this)]
        {
            if (list == nullptr)
                return;
            list->rebuild();
            // With no presets left refreshThumbnails returns at once and cannot end the modal
            // state, so it is ended here.
            if (list->thumbnails.empty())
                if (auto* host = SxAppHost::getInstance())
                    host->endModalPanel(list.get());
        });
}

// Swaps the star and stores the choice at once, but leaves the order alone until the badges are
// hidden, so thumbnails do not move under the pointer. Favourites go by name: a preset of the same
// name in the other folder shares the state and shows it after the rebuild.
void PresetImageList::toggleFavourite(int index)
{
    const juce::String name = PresetLibrary::nameOf(presetFiles[index]);
    const bool nowFavourite = !favourites.contains(name);
    if (nowFavourite)
        favourites.add(name);
    else
        favourites.removeString(name);
    setBadgeImage(*thumbnails[(size_t)index].favouriteBadge,
                  uiImage(nowFavourite ? "butn_favorite_active" : "butn_favorite"));
    favouritesChanged = true;
    // Tells mouseUp that this release belongs to the star, so the badges stay up for further
    // choices.
    favouriteToggled = true;
    saveFavourites();
}

void PresetImageList::saveFavourites()
{
    // Writes the whole list as one setting. Without a host the change lasts as long as this
    // object.
    if (auto* host = SxAppHost::getInstance())
    {
        host->getSettings().setValue(favouritesKey, PresetLibrary::formatFavourites(favourites));
        host->saveSettings();
    }
}
