/*
 * Turns the steps of a drag into evenly spaced stamps and collects the area they touch. begin sets
 * the starting point and must come before the first stampTowards, which takes its positions from
 * stepsTowards, passes them to the caller's function and then moves lastPoint on.
 */
#include "BrushStroke.h"

#include <cmath>

SxBounds BrushStroke::stampBox(juce::Point<float> q, int dabWidth) const
{
    // Whole-number division: width 7 with margin 1 gives 3 + 1 = 4 on each side.
    const float h = static_cast<float>(dabWidth / 2 + boxMargin);
    return { q.x - h, q.y - h, q.x + h, q.y + h };
}

void BrushStroke::begin(juce::Point<float> q, int dabWidth)
{
    lastPoint = q;
    dirtyBounds = stampBox(q, dabWidth);
}

std::vector<juce::Point<float>> BrushStroke::stepsTowards(juce::Point<float> t, float spacing) const
{
    const juce::Point<float> v = t - lastPoint;
    const float distance = v.getDistanceFromOrigin();
    if (!std::isfinite(spacing) || spacing <= 0.0f)
        return { t };
    // Written as a negation so that a NaN distance also ends here. Past this line the distance is
    // above 0 and can be divided by.
    if (!(distance >= spacing))
        return {};
    const juce::Point<float> step = v / distance * spacing;
    // The cap is applied before the cast, so a huge quotient cannot overflow the int.
    const int count = static_cast<int>(std::fmin(distance / spacing, static_cast<float>(maximumStampsPerStep)));
    std::vector<juce::Point<float>> steps;
    steps.reserve(static_cast<size_t>(count));
    for (int i = 1; i <= count; ++i)
        steps.push_back(lastPoint + step * static_cast<float>(i));
    return steps;
}

SxBounds BrushStroke::stampTowards(juce::Point<float> t, float spacing, int dabWidth, bool carryRest,
                                   const Stamp& stamp)
{
    const std::vector<juce::Point<float>> steps = stepsTowards(t, spacing);
    // lastPoint stays put on a short step, so small moves add up until they reach the spacing.
    if (steps.empty())
        return SxBounds::emptyValue();
    SxBounds touched = stampBox(t, dabWidth);
    juce::Point<float> previous = lastPoint;
    for (const juce::Point<float> q : steps)
    {
        stamp(q, previous);
        touched.addBounds(stampBox(q, dabWidth));
        previous = q;
    }
    // From x 0 to 25 with spacing 10 the stamps fall at 10 and 20. With carryRest the next step
    // starts at 20 and the spacing stays even across steps; without it, at 25.
    lastPoint = carryRest ? steps.back() : t;
    dirtyBounds.addBounds(touched);
    return touched;
}
