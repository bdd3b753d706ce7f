#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The cut lines of one puzzle style as a path in sheet pixels.
//
// The grid styles are periodic: every edge takes its shape from a hash of its
// index reduced by the period, so the path drawn over any area continues the
// same pattern everywhere. The round style is one disc of rings.
class CutPattern
{
public:
    enum class Layout
    {
        grid,
        bricks,
        rings
    };

    // How a knob looks, in pixels of the sheet. The head is an ellipse of the
    // half-widths headRadius (along the edge) and headHeight (across) whose
    // centre stands headCentre off the edge; the neck leaves the edge
    // neckBase either side of the knob's centre and pinches in to neckWaist.
    struct Knob
    {
        float headRadius;
        float headHeight;
        float headCentre;
        float neckBase;
        float neckWaist;
    };

    struct Style
    {
        Layout layout;
        float pitchX;
        float pitchY;
        int cellsX; // pieces per period along x (grid and bricks)
        int cellsY; // rows of bricks per period: 1
        float lineWidth;
        Knob knob;
        float knobJitter;   // relative spread of the knob's size
        float centreJitter; // spread of the knob's place along the edge, in pixels
        float vertexJitter; // spread of the corners, in pixels
        float wave;         // height of the edges' gentle wave, in pixels
        uint32_t seed;
        bool knobsAligned; // every knob to the same side of its edge
    };

    // Style 0 to 5 of the cut templates.
    static const Style& getStyle(int style);

    // Period of a grid pattern. The brick pattern repeats with this step along
    // its rows, and one period further down shifted by getRowShift.
    static juce::Point<int> getPeriod(const Style& style);
    static int getRowShift(const Style& style);

    // The cut lines that may reach into the area, as open polylines.
    static juce::Path makeCuts(const Style& style, juce::Rectangle<float> area);

    // The round style's disc radius in a square of the given side; the disc is centred.
    static float discRadius(float side) { return side * 0.5f - 20.0f; }

private:
    using Point = juce::Point<float>;

    // A hash of the reduced index of one edge, the same for every copy of it.
    static uint32_t edgeHash(uint32_t seed, int kind, int i, int j);
    static float unitValue(uint32_t& state);

    // One edge of the given length, with a knob or plain: the curve in the
    // edge's own frame (u along, v across), mapped to the sheet by `map`.
    template <typename Map>
    static void addKnobEdge(juce::Path& path, float length, const Style& style, uint32_t hash, bool withKnob, Map map);
    static void addStraightEdge(juce::Path& path, const Style& style, Point a, Point b, uint32_t hash, bool withKnob);

    static void addGridCuts(juce::Path& path, const Style& style, juce::Rectangle<float> area);
    static void addBrickCuts(juce::Path& path, const Style& style, juce::Rectangle<float> area);
    static void addRingCuts(juce::Path& path, const Style& style, juce::Rectangle<float> area);
    static Point gridVertex(const Style& style, int i, int j);
};
