#pragma once

#include "PointUtilities.h"
#include "SxBounds.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The walk of one brush stroke in target pixels, shared by the brush tools:
// where the stamps of a drag step fall, the box each stamp touches and the
// union of those boxes since the press. Message thread only.
class BrushStroke
{
public:
    // At most this many stamps in one step, so a tiny spacing cannot stall the program.
    static constexpr int maximumStampsPerStep = 4096;

    // boxMargin is added to half the dab width for a stamp's box.
    explicit BrushStroke(int boxMargin) : boxMargin(boxMargin) {}

    // The box a dab of that width touches centred on q.
    SxBounds stampBox(juce::Point<float> q, int dabWidth) const;

    // A new stroke at q: the last point is q and the dirty box its stamp box.
    void begin(juce::Point<float> q, int dabWidth);

    // The stamp positions of a step from the last point towards t: every
    // `spacing` along the way (n = int(distance / spacing)); t alone when the
    // spacing is not above 0 or not finite; none when the step is shorter
    // than the spacing.
    std::vector<juce::Point<float>> stepsTowards(juce::Point<float> t, float spacing) const;

    // One stamp at `at`; `previous` is the stamp before it (the last point for the first).
    using Stamp = std::function<void(juce::Point<float> at, juce::Point<float> previous)>;

    // Stamps along a step towards t (stepsTowards) and answers the box the
    // step touched: t's stamp box united with those of the stamps, or the
    // empty box when nothing was stamped. The dirty box grows by it; the last
    // point becomes the last stamp with carryRest, else t.
    SxBounds stampTowards(juce::Point<float> t, float spacing, int dabWidth, bool carryRest, const Stamp& stamp);

    juce::Point<float> lastPoint;
    SxBounds dirtyBounds = SxBounds::emptyValue();

private:
    const int boxMargin;
};
