/*
 * Converts between a light's direction and the place of its bulb over the picture, and lays out
 * the boxes of the bulb's handles. The two conversions share horizonScale and the box's centre, so
 * a change to the scaling of one has to be made in the other too, or a dragged bulb would not stay
 * under the pointer.
 */
#include "LightHandleGeometry.h"

#include "SxLight.h"

#include <algorithm>
#include <cmath>

namespace LightHandleGeometry
{
    namespace
    {
        constexpr double halfPi = juce::MathConstants<double>::halfPi;
        constexpr double twoPi = juce::MathConstants<double>::twoPi;
        constexpr double longestOffset = 0.99999;

        juce::Point<float> centreOf(const SxBounds& box)
        {
            return { (box.left + box.right) * 0.5f, (box.top + box.bottom) * 0.5f };
        }
    } // namespace

    juce::Point<float> lightToPoint(const SxLight& light, const SxBounds& box)
    {
        const double e = light.elevation * halfPi;
        const double a = light.azimuth * twoPi;
        // On the horizon at azimuth 0 in a box from 0 to 99, x is cut from 1.414 to 1 and the bulb
        // sits at 49.5 + 50 = 99.5; at azimuth 0.5 it stays -1.414 and gives about -21.2.
        const float x = std::min(static_cast<float>(std::cos(a) * std::cos(e)) * horizonScale, 1.0f);
        const float y = std::min(static_cast<float>(std::sin(a) * std::cos(e)) * horizonScale, 1.0f);
        const juce::Point<float> centre = centreOf(box);
        const auto width = static_cast<float>(static_cast<int>(box.right - box.left + 1.0f));
        const auto height = static_cast<float>(static_cast<int>(box.bottom - box.top + 1.0f));
        return { width * 0.5f * x + centre.x, height * 0.5f * y + centre.y };
    }

    void setLightFromPoint(SxLight& light, juce::Point<float> point, const SxBounds& box)
    {
        const int halfWidth = static_cast<int>(box.right - box.left + 1.0f) / 2;
        const int halfHeight = static_cast<int>(box.bottom - box.top + 1.0f) / 2;
        // The half sizes are divisors below.
        if (halfWidth <= 0 || halfHeight <= 0)
            return;
        const juce::Point<float> centre = centreOf(box);
        const double x = (point.x - centre.x) / static_cast<float>(halfWidth) / horizonScale;
        const double y = (point.y - centre.y) / static_cast<float>(halfHeight) / horizonScale;
        const double length = std::sqrt(x * x + y * y);
        if (!std::isfinite(length))
            return;
        // acos takes nothing above 1, so a drop beyond the horizon is shortened to the longest
        // offset.
        light.elevation = static_cast<float>(std::acos(std::min(length, longestOffset)) / halfPi);
        // atan2 answers between -pi and pi, so the azimuth is stored between -0.5 and 0.5; a bulb
        // straight above the centre gives -0.25.
        if (length > 0.0)
            light.azimuth = static_cast<float>(std::atan2(y / length, x / length) / twoPi);
    }

    SxBounds handleBounds(juce::Point<float> point, int kind, bool editButtonShown)
    {
        juce::Point<float> centre = point;
        if (kind == removeButton)
            centre += editButtonShown ? juce::Point<float>(0.0f, -28.0f) : juce::Point<float>(-25.0f, -12.0f);
        else if (kind == editButton)
            centre += { -25.0f, -12.0f };
        else if (kind == addButton)
            centre += { 25.0f, -12.0f };
        return { centre.x - 11.0f, centre.y - 11.0f, centre.x + 10.0f, centre.y + 10.0f };
    }
} // namespace LightHandleGeometry
