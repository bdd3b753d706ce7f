/*
 * Turns the stored background settings into pixels, either in a whole target image or one row at a
 * time. Both ways share rowDrawer, which settles the style once and returns a function for a
 * single row, and both spread the rows over the render workers. A paper is the exception: render
 * scales it into the target first, and the row step then only tints it. If no usable paper is
 * found, the same style falls back to the fill colour.
 */
#include "BackgroundSettings.h"

#include "ColorKeys.h"
#include "ColourAdjustments.h"
#include "FloatToInt.h"
#include "LightingPersistence.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "ResourcePack.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <new>

SxRef<SxImageRgbaBytes> loadResourcePackRgbaImage(const juce::String& group, const juce::String& item)
{
    const juce::Image image = getResourcePackImage(group, item);
    if (!image.isValid())
        return {};
    // The reference adopts the new image, so it is the owner and no separate delete is needed.
    return SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(image));
}

void BackgroundSettings::saveToPropertySet(SxPropertySet& set) const
{
    set.setInt("backgroundStyleMode", styleMode);
    saveColorKeys(set, "backgroundColor", color);
    set.setFloat("backgroundStrength", strength);
    set.setString("backgroundPaper", paper);
    saveColorKeys(set, "backgroundPaperColor", paperColor);
    set.setFloat("backgroundPaperTintStrength", paperTintStrength);
}

void BackgroundSettings::loadFromPropertySet(const SxPropertySet& set)
{
    styleMode = set.getIntValue("backgroundStyleMode");
    color = loadColorKeys(set, "backgroundColor");
    strength = LightingPersistence::readFloat(set, "backgroundStrength");
    paper = set.getValue("backgroundPaper");
    paperColor = loadColorKeys(set, "backgroundPaperColor");
    paperTintStrength = LightingPersistence::readFloat(set, "backgroundPaperTintStrength");
}

PackedColor BackgroundSettings::fillColor() const
{
    // A strength of 0.5 gives 127.5, cut to 127. The clamp comes before the narrowing: 1.2 gives
    // 306, which would otherwise wrap to 50 instead of stopping at 255.
    const auto alpha = static_cast<uint8_t>(std::clamp(truncateToInt(strength * 255.0f), 0, 255));
    // Alpha sits in the lowest byte, so 0x336699FF with alpha 127 becomes 0x3366997F.
    return (color & ~static_cast<PackedColor>(0xFF)) | alpha;
}

SxRef<SxImageRgbaBytes> BackgroundSettings::shownPaper(const PackImageLoader& loader) const
{
    // The loader is called only for the paper style with a paper named and a loader set; other
    // cases cost no lookup.
    const SxRef<SxImageRgbaBytes> paperImage =
        needsWholePicture(loader) ? loader("ScrapbookPapers", paper) : SxRef<SxImageRgbaBytes>();
    // A paper without pixels counts as missing, so render takes the colour fill and never builds
    // source bounds that end at -1.
    return paperImage && paperImage->width > 0 && paperImage->height > 0 ? paperImage : SxRef<SxImageRgbaBytes>();
}

BackgroundSettings::RowDrawer BackgroundSettings::rowDrawer(const SxImageRgbaBytes* photo) const
{
    // The drawer keeps the bare photo pointer, so the photo must outlive it. Here y picks the row
    // of the photo and targetRow the place it goes: render passes the same number twice,
    // renderRows passes 0 and y.
    if (styleMode == imageStyle && photo != nullptr)
        return [photo](SxImageRgbaBytes& target, int targetRow, int y)
        {
            target.copyRegionFrom(
                *photo,
                SxBounds(0.0f, static_cast<float>(y), static_cast<float>(target.width - 1), static_cast<float>(y)),
                { 0.0f, static_cast<float>(targetRow) });
        };
    // The paper style is included for the case where no paper can be shown. The colour is worked
    // out once and captured by value.
    if (styleMode == colorStyle || styleMode == paperStyle)
        return [fill = fillColor()](SxImageRgbaBytes& target, int targetRow, int)
        {
            uint8_t* p = target.getRow(targetRow);
            for (int n = target.width; n > 0; --n, p += SxImageRgbaBytes::bytesPerPixel)
                storePixel(p, fill);
        };
    // A drawer that does nothing lets callers run it without a test; calling an empty
    // std::function would throw.
    return [](SxImageRgbaBytes&, int, int) {};
}

bool BackgroundSettings::needsWholePicture(const PackImageLoader& loader) const
{
    return styleMode == paperStyle && !paper.isEmpty() && loader;
}

void BackgroundSettings::renderRows(int width, int height, const SxImageRgbaBytes* photo,
                                    const std::function<void(int, const uint8_t*)>& finishRow) const
{
    // One drawer is shared by all bands, so it must not change any state of its own when called.
    const RowDrawer drawRow = rowDrawer(photo);
    RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                               [&](int firstRow, int lastRow)
                               {
                                   // Each band has its own line, so workers never write to the
                                   // same one. It is reused for the band's next row, so finishRow
                                   // has to use the pixels before it returns.
                                   SxImageRgbaBytes line(width, 1);
                                   // Throwing keeps a failed allocation from passing as a band
                                   // whose rows were simply never reported.
                                   if (line.isEmpty())
                                       throw std::bad_alloc();
                                   for (int y = firstRow; y <= lastRow; ++y)
                                   {
                                       drawRow(line, 0, y);
                                       finishRow(y, line.getRow(0));
                                   }
                               });
}

void BackgroundSettings::render(SxImageRgbaBytes& target, const SxImageRgbaBytes* photo, PaperFit fit,
                                const PackImageLoader& loader, const std::function<void(int)>& finishRow) const
{
    // Draws one row of the background; every style's row depends on nothing but its own row.
    std::function<void(int)> drawRow;
    if (const SxRef<SxImageRgbaBytes> paperImage = shownPaper(loader))
    {
        const SxBounds whole(0.0f, 0.0f, static_cast<float>(target.width - 1), static_cast<float>(target.height - 1));
        const SxBounds source(0.0f, 0.0f, static_cast<float>(paperImage->width - 1),
                              static_cast<float>(paperImage->height - 1));
        SxBounds destination = whole;
        // To cover, the paper keeps its proportions and may run past the target: a square paper on
        // a picture 200 by 100 is scaled to 200 by 200, and a quarter of it is lost at the top and
        // at the bottom.
        if (fit == PaperFit::cover)
        {
            destination = source;
            destination.fitAround(whole);
        }
        // The whole paper is scaled before the bands start, so the row step no longer needs
        // paperImage, which is released at the end of this block.
        target.drawScaled(*paperImage, source, destination, ScaleFilter::bilinear);
        drawRow = [this, &target](int y) { tintRowsByLuminance(target, paperColor, paperTintStrength, y, y); };
    }
    else
        drawRow = [&target, drawer = rowDrawer(photo)](int y) { drawer(target, y, y); };
    // With no pixels to draw into, finishRow is not called either.
    if (target.data == nullptr)
        return;
    RenderWorkers::forEachBand(PixelRegion::whole(target.width, target.height),
                               [&](int firstRow, int lastRow)
                               {
                                   for (int y = firstRow; y <= lastRow; ++y)
                                   {
                                       // Drawing and reporting happen on the same worker, so
                                       // finishRow finds its row complete, tint included, while
                                       // other rows may still be unfinished.
                                       drawRow(y);
                                       if (finishRow)
                                           finishRow(y);
                                   }
                               });
}
