#pragma once

#include "PackedColor.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

#include <juce_core/juce_core.h>

#include <functional>

class SxPropertySet;

// Loads an image of the resource pack by group and item; null when there is none.
using PackImageLoader = std::function<SxRef<SxImageRgbaBytes>(const juce::String& group, const juce::String& item)>;

// The program's own resource pack.
SxRef<SxImageRgbaBytes> loadResourcePackRgbaImage(const juce::String& group, const juce::String& item);

// The names (without extension) of a resource-pack group's items, in pack order.
using PackItemNames = std::function<juce::StringArray(const juce::String& group)>;

// What lies behind a collage: the photo, a colour of adjustable opacity or a
// tinted paper from the pack group "ScrapbookPapers". Shared by the background
// layer and the tile effects, which store it under the same keys.
struct BackgroundSettings
{
    enum Style
    {
        imageStyle = 0,
        colorStyle = 1,
        paperStyle = 2,
    };

    // How a paper fills the picture: stretched over it, or scaled to cover it, centred.
    enum class PaperFit
    {
        stretch,
        cover,
    };

    int32_t styleMode = colorStyle;
    PackedColor color = packColor(255, 255, 255, 255);
    float strength = 1.0f;
    juce::String paper { "PaperTexture_01" };
    PackedColor paperColor = packColor(255, 255, 255, 255);
    float paperTintStrength = 0.0f;

    // Writes "backgroundStyleMode", "backgroundColor" (four keys), "backgroundStrength",
    // "backgroundPaper", "backgroundPaperColor" (four keys), "backgroundPaperTintStrength".
    void saveToPropertySet(SxPropertySet& set) const;
    // Missing numbers read as 0 and a missing paper as empty: an old set without
    // these keys shows the photo.
    void loadFromPropertySet(const SxPropertySet& set);

    // Draws the background into target, which has the picture's size. The image
    // style copies photo (when there is one); a paper that is empty or missing
    // from the pack gives the colour fill; an unknown style leaves target as it is.
    // The rows are drawn in bands on the render workers; finishRow(y), when
    // given, runs on each row of target right after that row is drawn.
    void render(SxImageRgbaBytes& target, const SxImageRgbaBytes* photo, PaperFit fit, const PackImageLoader& loader,
                const std::function<void(int)>& finishRow = {}) const;

    // Whether drawing the background needs a picture of the whole background:
    // only a paper does, which is scaled to the picture.
    bool needsWholePicture(const PackImageLoader& loader) const;

    // Draws the background's rows one by one, as render draws them into a target
    // of width x height, but each into a row of its band's own: finishRow(y, row)
    // runs on the render workers with row y's width pixels. Only for a
    // background that needs no whole picture: a paper would come out as its
    // fill colour.
    void renderRows(int width, int height, const SxImageRgbaBytes* photo,
                    const std::function<void(int, const uint8_t*)>& finishRow) const;

    // The colour with its alpha replaced by int(strength * 255): what the colour style fills with.
    PackedColor fillColor() const;

private:
    // Draws row y of the background of every style but a shown paper into row targetRow of target, which
    // has the picture's width; nothing for an unknown style, or the image style without a photo.
    using RowDrawer = std::function<void(SxImageRgbaBytes& target, int targetRow, int y)>;
    RowDrawer rowDrawer(const SxImageRgbaBytes* photo) const;
    // The paper to show: null for another style, or a paper that is empty or missing from the pack.
    SxRef<SxImageRgbaBytes> shownPaper(const PackImageLoader& loader) const;
};
