#include "BackgroundSettings.h"

#include "ColorKeys.h"
#include "ColourAdjustments.h"
#include "LightingPersistence.h"
#include "ResourcePack.h"
#include "Resampling.h"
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

void BackgroundSettings::fillWithColor(SxImageRgbaBytes& target) const
{
    const auto alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(strength * 255.0f), 0, 255));
    target.fill((color & ~static_cast<PackedColor>(0xFF)) | alpha);
}

void BackgroundSettings::render(SxImageRgbaBytes& target, const SxImageRgbaBytes* photo, PaperFit fit,
                                const PackImageLoader& loader) const
{
    switch (styleMode)
    {
    case imageStyle:
        if (photo != nullptr)
            target.copyFrom(*photo);
        return;
    case colorStyle:
        fillWithColor(target);
        return;
    case paperStyle:
        break;
    default:
        return;
    }

    const SxRef<SxImageRgbaBytes> paperImage =
        paper.isEmpty() || !loader ? SxRef<SxImageRgbaBytes>() : loader("ScrapbookPapers", paper);
    if (!paperImage || paperImage->width <= 0 || paperImage->height <= 0)
    {
        fillWithColor(target);
        return;
    }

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
    tintByLuminance(target, paperColor, paperTintStrength);
}
