#include "BackgroundSettings.h"

#include "ColorKeys.h"
#include "ColourAdjustments.h"
#include "LightingPersistence.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "ResourcePack.h"
#include "SxPropertySet.h"

#include <algorithm>

SxRef<SxImageRgbaBytes> loadResourcePackRgbaImage(const juce::String& group, const juce::String& item)
{
    const juce::Image image = getResourcePackImage(group, item);
    if (!image.isValid())
        return {};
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
    const auto alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(strength * 255.0f), 0, 255));
    return (color & ~static_cast<PackedColor>(0xFF)) | alpha;
}

void BackgroundSettings::render(SxImageRgbaBytes& target, const SxImageRgbaBytes* photo, PaperFit fit,
                                const PackImageLoader& loader, const std::function<void(int)>& finishRow) const
{
    // Draws one row of the background; every style's row depends on nothing but its own row.
    std::function<void(int)> drawRow = [](int) {};
    const SxRef<SxImageRgbaBytes> paperImage = styleMode != paperStyle || paper.isEmpty() || !loader
                                                   ? SxRef<SxImageRgbaBytes>()
                                                   : loader("ScrapbookPapers", paper);
    const bool paperShown = paperImage && paperImage->width > 0 && paperImage->height > 0;
    if (styleMode == imageStyle && photo != nullptr)
    {
        drawRow = [&](int y)
        {
            const float row = static_cast<float>(y);
            target.copyRegionFrom(*photo, SxBounds(0.0f, row, static_cast<float>(target.width - 1), row),
                                  { 0.0f, row });
        };
    }
    else if (styleMode == colorStyle || (styleMode == paperStyle && !paperShown))
    {
        const PackedColor fill = fillColor();
        drawRow = [&target, fill](int y)
        {
            uint8_t* p = target.getRow(y);
            for (int n = target.width; n > 0; --n, p += SxImageRgbaBytes::bytesPerPixel)
                storePixel(p, fill);
        };
    }
    else if (styleMode == paperStyle)
    {
        const SxBounds whole(0.0f, 0.0f, static_cast<float>(target.width - 1), static_cast<float>(target.height - 1));
        const SxBounds source(0.0f, 0.0f, static_cast<float>(paperImage->width - 1),
                              static_cast<float>(paperImage->height - 1));
        SxBounds destination = whole;
        if (fit == PaperFit::cover)
        {
            destination = source;
            destination.fitAround(whole);
        }
        target.drawScaled(*paperImage, source, destination, ScaleFilter::bilinear);
        drawRow = [this, &target](int y) { tintRowsByLuminance(target, paperColor, paperTintStrength, y, y); };
    }
    if (target.data == nullptr)
        return;
    RenderWorkers::forEachBand(PixelRegion::whole(target.width, target.height),
                               [&](int firstRow, int lastRow)
                               {
                                   for (int y = firstRow; y <= lastRow; ++y)
                                   {
                                       drawRow(y);
                                       if (finishRow)
                                           finishRow(y);
                                   }
                               });
}
