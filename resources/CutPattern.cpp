#include "CutPattern.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float kappa = 0.5523f; // cubic control distance of a quarter ellipse
    constexpr float twoPi = 6.28318531f;

    // Ring radii of the round style for a disc of radius 1480; scaled for others.
    constexpr float ringRadii[] = { 210.0f, 464.0f, 718.0f, 972.0f, 1226.0f, 1480.0f };
    constexpr int ringCount = 5;

    int reduce(int value, int period)
    {
        const int r = value % period;
        return r < 0 ? r + period : r;
    }

    using Point = juce::Point<float>;

    Point cubicAt(Point p0, Point p1, Point p2, Point p3, float t)
    {
        const float s = 1.0f - t;
        return p0 * (s * s * s) + p1 * (3.0f * s * s * t) + p2 * (3.0f * s * t * t) + p3 * (t * t * t);
    }

    // Appends the cubic's points after its start, sampled evenly in t.
    void sampleCubic(std::vector<Point>& out, Point p0, Point p1, Point p2, Point p3, int steps)
    {
        for (int k = 1; k <= steps; ++k)
            out.push_back(cubicAt(p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(steps)));
    }

    // clang-format off
    const CutPattern::Style styles[] = {
        // layout, pitch x, y, cells x, y, line width, knob (head radius, head height, head centre, neck base,
        // neck waist), knob jitter, centre jitter, vertex jitter, wave, seed, knobs aligned

        // Classic square pieces with round knobs.
        { CutPattern::Layout::grid, 480.0f, 480.0f, 4, 4, 16.0f, { 64.0f, 62.0f, 78.0f, 50.0f, 14.0f },
          0.10f, 18.0f, 0.0f, 6.0f, 0x51a7u, false },
        // Oblong pieces with large bulbous heads on narrow necks.
        { CutPattern::Layout::grid, 540.0f, 450.0f, 4, 4, 16.0f, { 74.0f, 70.0f, 90.0f, 46.0f, 6.0f },
          0.12f, 24.0f, 0.0f, 8.0f, 0x2c31u, false },
        // Offset rows of bricks.
        { CutPattern::Layout::bricks, 520.0f, 440.0f, 3, 1, 16.0f, { 56.0f, 54.0f, 68.0f, 44.0f, 12.0f },
          0.10f, 10.0f, 0.0f, 5.0f, 0x7e03u, false },
        // Large pieces with wide, flat mushroom heads and wavy sides, every knob
        // turned the same way, so that all pieces have the same area.
        { CutPattern::Layout::grid, 640.0f, 640.0f, 3, 3, 20.0f, { 92.0f, 56.0f, 88.0f, 56.0f, 18.0f },
          0.10f, 30.0f, 0.0f, 16.0f, 0x9b45u, true },
        // Rings of pieces around a round centre piece.
        { CutPattern::Layout::rings, 0.0f, 0.0f, 0, 0, 16.0f, { 36.0f, 34.0f, 44.0f, 28.0f, 8.0f },
          0.08f, 0.0f, 0.0f, 3.0f, 0x3d19u, false },
        // Free-form pieces: irregular corners, knobs of varied size and place.
        { CutPattern::Layout::grid, 500.0f, 450.0f, 4, 4, 16.0f, { 64.0f, 60.0f, 76.0f, 48.0f, 12.0f },
          0.25f, 25.0f, 45.0f, 26.0f, 0xe6b7u, false },
    };
    // clang-format on
} // namespace

const CutPattern::Style& CutPattern::getStyle(int style)
{
    return styles[std::clamp(style, 0, 5)];
}

juce::Point<int> CutPattern::getPeriod(const Style& style)
{
    return { juce::roundToInt(style.pitchX * static_cast<float>(style.cellsX)),
             juce::roundToInt(style.pitchY * static_cast<float>(style.cellsY)) };
}

int CutPattern::getRowShift(const Style& style)
{
    return style.layout == Layout::bricks ? getPeriod(style).x / 2 : 0;
}

uint32_t CutPattern::edgeHash(uint32_t seed, int kind, int i, int j)
{
    uint32_t h = seed * 0x9e3779b1u;
    h ^= static_cast<uint32_t>(kind) * 0x85ebca77u + 0x165667b1u;
    h = (h ^ (h >> 15)) * 0x2c1b3c6du;
    h ^= static_cast<uint32_t>(i) * 0xc2b2ae3du;
    h = (h ^ (h >> 13)) * 0x297a2d39u;
    h ^= static_cast<uint32_t>(j) * 0x27d4eb2fu;
    h = (h ^ (h >> 16)) * 0x85ebca6bu;
    return h ^ (h >> 13);
}

float CutPattern::unitValue(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    uint32_t x = state ^ (state >> 16);
    x *= 0x7feb352du;
    x ^= x >> 15;
    return static_cast<float>(x >> 8) / 16777216.0f;
}

template <typename Map>
void CutPattern::addKnobEdge(juce::Path& path, float length, const Style& style, uint32_t hash, bool withKnob, Map map)
{
    uint32_t state = hash;
    const float side = (unitValue(state) < 0.5f || style.knobsAligned) ? 1.0f : -1.0f;
    const float size = 1.0f + style.knobJitter * (unitValue(state) * 2.0f - 1.0f);
    const float shift = style.centreJitter * (unitValue(state) * 2.0f - 1.0f);
    const float tilt = 0.12f * (unitValue(state) * 2.0f - 1.0f);
    const float wave1 = style.wave * (unitValue(state) * 2.0f - 1.0f);
    const float wave2 = style.wave * 0.5f * (unitValue(state) * 2.0f - 1.0f);

    std::vector<Point> points { { 0.0f, 0.0f } };
    const Knob& k = style.knob;
    const float fit = std::min(1.0f, length / (2.8f * (k.headRadius + k.neckBase)));
    const float s = size * fit;
    const float radius = k.headRadius * s;
    const float height = k.headHeight * s;
    const float centreV = k.headCentre * s;
    const float base = k.neckBase * s;
    const float waist = k.neckWaist * s;
    const float c = length * 0.5f + std::clamp(shift * fit, -length * 0.1f, length * 0.1f);
    const float t = 0.8f * base;
    const float rise = 0.7f;

    if (withKnob)
    {
        const Point b0 { c - base, 0.0f };
        const Point b1 { c + base, 0.0f };
        const Point left { c - radius, centreV };
        const Point right { c + radius, centreV };
        const Point top { c + tilt * radius, centreV + height };
        sampleCubic(points, { 0.0f, 0.0f }, { 0.35f * b0.x, 0.0f }, b0 - Point(t, rise * t), b0, 14);
        sampleCubic(points, b0, { c - waist, rise * (base - waist) }, { left.x, centreV - 0.6f * height }, left, 12);
        sampleCubic(points, left, { left.x, centreV + kappa * height }, { top.x - kappa * radius, top.y }, top, 10);
        sampleCubic(points, top, { top.x + kappa * radius, top.y }, { right.x, centreV + kappa * height }, right, 10);
        sampleCubic(points, right, { right.x, centreV - 0.6f * height }, { c + waist, rise * (base - waist) }, b1, 12);
        sampleCubic(points, b1, b1 + Point(t, -rise * t), { length - 0.35f * (length - b1.x), 0.0f }, { length, 0.0f },
                    14);
    }
    else
    {
        const int steps = std::max(4, static_cast<int>(length / 12.0f));
        for (int n = 1; n <= steps; ++n)
            points.push_back({ length * static_cast<float>(n) / static_cast<float>(steps), 0.0f });
    }

    for (size_t n = 0; n < points.size(); ++n)
    {
        const float u = points[n].x;
        const float phase = u / length * 3.14159265f;
        const float v = side * points[n].y + wave1 * std::sin(phase) + wave2 * std::sin(2.0f * phase);
        const Point p = map(u, v);
        if (n == 0)
            path.startNewSubPath(p);
        else
            path.lineTo(p);
    }
}

CutPattern::Point CutPattern::gridVertex(const Style& style, int i, int j)
{
    Point p { static_cast<float>(i) * style.pitchX, static_cast<float>(j) * style.pitchY };
    if (style.vertexJitter > 0.0f)
    {
        uint32_t state = edgeHash(style.seed, 2, reduce(i, style.cellsX), reduce(j, style.cellsY));
        p.x += style.vertexJitter * (unitValue(state) * 2.0f - 1.0f);
        p.y += style.vertexJitter * (unitValue(state) * 2.0f - 1.0f);
    }
    return p;
}

namespace
{
    // The frame of a straight edge from a to b: u along it, v to its left.
    struct StraightEdge
    {
        Point a;
        Point along;
        Point across;

        StraightEdge(Point from, Point to, float length)
            : a(from), along((to - from) / length), across(-along.y, along.x)
        {
        }
        Point operator()(float u, float v) const { return a + along * u + across * v; }
    };
} // namespace

void CutPattern::addStraightEdge(juce::Path& path, const Style& style, Point a, Point b, uint32_t hash, bool withKnob)
{
    const float length = a.getDistanceFrom(b);
    if (length <= 1.0f)
        return;
    addKnobEdge(path, length, style, hash, withKnob, StraightEdge(a, b, length));
}

void CutPattern::addGridCuts(juce::Path& path, const Style& style, juce::Rectangle<float> area)
{
    const int i0 = static_cast<int>(std::floor(area.getX() / style.pitchX)) - 2;
    const int i1 = static_cast<int>(std::ceil(area.getRight() / style.pitchX)) + 2;
    const int j0 = static_cast<int>(std::floor(area.getY() / style.pitchY)) - 2;
    const int j1 = static_cast<int>(std::ceil(area.getBottom() / style.pitchY)) + 2;
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i)
        {
            const int ri = reduce(i, style.cellsX);
            const int rj = reduce(j, style.cellsY);
            const Point corner = gridVertex(style, i, j);
            addStraightEdge(path, style, corner, gridVertex(style, i + 1, j), edgeHash(style.seed, 0, ri, rj), true);
            addStraightEdge(path, style, corner, gridVertex(style, i, j + 1), edgeHash(style.seed, 1, ri, rj), true);
        }
}

// Brick (i, j) starts at x = i * pitchX + j * pitchX / 2 in row j, so the
// lattice steps (cellsX * pitchX, 0) and (cellsX * pitchX / 2, pitchY) map brick
// indices by (cellsX, 0) and (1, 1): i - j taken mod cellsX names the brick. The
// rows' boundaries are cut at every half brick; segment s of boundary j spans
// x = s to s + 1 half bricks, and s - 3j mod 2 cellsX names it. Every brick gets
// a knob on the left half of its top and the right half of its bottom.
void CutPattern::addBrickCuts(juce::Path& path, const Style& style, juce::Rectangle<float> area)
{
    const float half = style.pitchX * 0.5f;
    const int j0 = static_cast<int>(std::floor(area.getY() / style.pitchY)) - 2;
    const int j1 = static_cast<int>(std::ceil(area.getBottom() / style.pitchY)) + 2;
    const int s0 = static_cast<int>(std::floor(area.getX() / half)) - 3;
    const int s1 = static_cast<int>(std::ceil(area.getRight() / half)) + 3;
    for (int j = j0; j <= j1; ++j)
    {
        const float y = static_cast<float>(j) * style.pitchY;
        for (int s = s0; s <= s1; ++s)
        {
            const Point a { static_cast<float>(s) * half, y };
            const Point b { static_cast<float>(s + 1) * half, y };
            const bool knob = reduce(s - j, 2) == 0;
            addStraightEdge(path, style, a, b, edgeHash(style.seed, 0, reduce(s - 3 * j, 2 * style.cellsX), 0), knob);
            if (knob)
            {
                const int i = (s - j) / 2;
                addStraightEdge(path, style, a, { a.x, y + style.pitchY },
                                edgeHash(style.seed, 1, reduce(i - j, style.cellsX), 0), true);
            }
        }
    }
}

void CutPattern::addRingCuts(juce::Path& path, const Style& style, juce::Rectangle<float> area)
{
    const Point centre = area.getCentre();
    const float scale = discRadius(std::min(area.getWidth(), area.getHeight())) / ringRadii[ringCount];
    float radii[ringCount + 1];
    for (int k = 0; k <= ringCount; ++k)
        radii[k] = ringRadii[k] * scale;

    // Every ring holds pieces of about the centre piece's area.
    const float pieceArea = radii[0] * radii[0];
    std::vector<float> joints[ringCount + 1];
    for (int k = 1; k <= ringCount; ++k)
    {
        const float ringArea = radii[k] * radii[k] - radii[k - 1] * radii[k - 1];
        const int pieces = std::max(3, juce::roundToInt(ringArea / pieceArea));
        uint32_t state = edgeHash(style.seed, 3, k, 0);
        const float phase = unitValue(state);
        for (int m = 0; m < pieces; ++m)
        {
            const float angle = twoPi * (static_cast<float>(m) + phase) / static_cast<float>(pieces);
            joints[k].push_back(angle);
            const Point direction { std::cos(angle), std::sin(angle) };
            addStraightEdge(path, style, centre + direction * radii[k - 1], centre + direction * radii[k],
                            edgeHash(style.seed, 4, k, m), true);
        }
    }

    // The circle between ring k and ring k + 1 is cut into arcs at the joints of
    // both; every arc long enough gets a knob.
    for (int k = 0; k < ringCount; ++k)
    {
        std::vector<float> angles = joints[k];
        angles.insert(angles.end(), joints[k + 1].begin(), joints[k + 1].end());
        std::sort(angles.begin(), angles.end());
        const float radius = radii[k];
        for (size_t n = 0; n < angles.size(); ++n)
        {
            const float from = angles[n];
            const float to = n + 1 < angles.size() ? angles[n + 1] : angles[0] + twoPi;
            const float length = (to - from) * radius;
            if (length <= 1.0f)
                continue;
            const auto arc = [&](float u, float v)
            {
                const float angle = from + u / radius;
                return centre + Point(std::cos(angle), std::sin(angle)) * (radius + v);
            };
            addKnobEdge(path, length, style, edgeHash(style.seed, 5, k, static_cast<int>(n)),
                        length > 3.0f * (style.knob.headRadius + style.knob.neckBase), arc);
        }
    }
    path.addEllipse(centre.x - radii[ringCount], centre.y - radii[ringCount], radii[ringCount] * 2.0f,
                    radii[ringCount] * 2.0f);
}

juce::Path CutPattern::makeCuts(const Style& style, juce::Rectangle<float> area)
{
    juce::Path path;
    switch (style.layout)
    {
    case Layout::grid:
        addGridCuts(path, style, area);
        break;
    case Layout::bricks:
        addBrickCuts(path, style, area);
        break;
    case Layout::rings:
        addRingCuts(path, style, area);
        break;
    }
    return path;
}
