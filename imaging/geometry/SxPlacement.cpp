/*
 * Keeps a placement, meaning centre, size and angle, in step with the image or transform it sits
 * on. Saving writes either thousandths of the image size or raw pixels along with that size,
 * depending on the mode, and loading must undo the same choice. Loading and remapping both compute
 * complete new values, pass them to takeUsableValues and then refresh the corners.
 */
#include "SxPlacement.h"

#include "LightingPersistence.h"
#include "PointUtilities.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <cmath>

namespace
{
    const juce::Point<float> normalisedSpace { 1000.0f, 1000.0f };

    bool isPositiveSize(juce::Point<float> s)
    {
        // Comparisons with NaN are false, but infinity would pass them, hence the finite tests.
        return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0.0f && s.y > 0.0f;
    }

    juce::Point<float> readPoint(const SxPropertySet& set, const char* xKey, const char* yKey)
    {
        return { LightingPersistence::readFloat(set, xKey), LightingPersistence::readFloat(set, yKey) };
    }
} // namespace

SxPlacement::SxPlacement(juce::Point<float> centre, juce::Point<float> extent, double angle)
{
    center = centre;
    size = extent;
    orientation = angle;
    // The qualified name runs the SxTransform version directly, without virtual dispatch.
    SxTransform::updateCorners();
}

void SxPlacement::remapPlacement(const SxTransform& to, const SxTransform& from)
{
    // The size follows the ratio per axis: going from 100 x 100 to 200 x 50, a 10 x 10 placement
    // becomes 20 x 5.
    const juce::Point<float> newSize { size.x * (to.size.x / from.size.x), size.y * (to.size.y / from.size.y) };
    float u = center.x;
    float v = center.y;
    // The centre travels through unit coordinates, so it keeps its relative position inside the
    // transform; the angle changes by the difference of the two orientations.
    from.pointToUnit(u, v);
    to.unitToPoint(u, v);
    takeUsableValues({ u, v }, newSize, to.orientation - from.orientation + orientation);
    updateCorners();
}

void SxPlacement::save(SxPropertySet& set, const juce::String& key, juce::Point<float> imageSize, int mode) const
{
    juce::Point<float> savedCenter = center;
    juce::Point<float> savedSize = size;
    // In stretch mode 320 in an image 640 wide is stored as 500. The other modes keep pixels and
    // depend on origImageSize to be read back.
    if (mode == rescaleStretch)
    {
        rescalePoint(savedCenter, normalisedSpace, imageSize, rescaleStretch);
        rescalePoint(savedSize, normalisedSpace, imageSize, rescaleStretch);
    }

    SxPropertySet nested;
    nested.setValue("origImageSize.x", static_cast<double>(imageSize.x));
    nested.setValue("origImageSize.y", static_cast<double>(imageSize.y));
    nested.setValue("transform.center.x", static_cast<double>(savedCenter.x));
    nested.setValue("transform.center.y", static_cast<double>(savedCenter.y));
    nested.setValue("transform.scale.x", static_cast<double>(savedSize.x));
    nested.setValue("transform.scale.y", static_cast<double>(savedSize.y));
    nested.setValue("transform.orientation", static_cast<double>(static_cast<float>(orientation)));
    nested.setInt("isSelected", isSelected ? 1 : 0);
    set.setValue(key, nested.createXml().get());
}

void SxPlacement::load(const SxPropertySet& set, const juce::String& key, juce::Point<float> imageSize, int mode)
{
    SxPropertySet nested;
    if (const std::unique_ptr<juce::XmlElement> xml = set.getXmlValue(key))
        nested.restoreFromXml(*xml);

    isSelected = nested.getIntValue("isSelected") != 0;
    const juce::Point<float> origSize = readPoint(nested, "origImageSize.x", "origImageSize.y");
    juce::Point<float> newCenter = readPoint(nested, "transform.center.x", "transform.center.y");
    juce::Point<float> newSize = readPoint(nested, "transform.scale.x", "transform.scale.y");

    // Without a usable original size the numbers can only be read as thousandths, whatever the
    // mode.
    if (mode == rescaleStretch || !isPositiveSize(origSize))
    {
        rescalePoint(newCenter, imageSize, normalisedSpace, mode);
        rescaleSize(newSize, imageSize, normalisedSpace, mode);
    }
    else
    {
        // Every mode but stretch fits and centres here. From 100 x 50 to 300 x 300, k is 3 and the
        // centre (10, 10) goes to (30, 105), as 75 pixels are added above.
        const float k = std::min(imageSize.x / origSize.x, imageSize.y / origSize.y);
        newSize = { static_cast<float>(static_cast<double>(newSize.x) * k),
                    static_cast<float>(static_cast<double>(newSize.y) * k) };
        newCenter = { static_cast<float>((imageSize.x - static_cast<double>(origSize.x) * k) * 0.5 +
                                         static_cast<double>(newCenter.x) * k),
                      static_cast<float>((imageSize.y - static_cast<double>(origSize.y) * k) * 0.5 +
                                         static_cast<double>(newCenter.y) * k) };
    }
    takeUsableValues(newCenter, newSize, nested.getDoubleValue("transform.orientation"));
    updateCorners();
}
