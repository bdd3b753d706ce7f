/*
 * Drives the three brush tools with fake pointer events and checks what they stamp, hand over and
 * render. A Rig joins one tool to a fake document and host and turns press, drag and release into
 * the tool's mouse calls. The tools reach their images, spacing and stroke notices through a
 * callback: Owner lends real images to be painted, LineOwner only records segments and strokes.
 * With pointBrush a stamp marks one pixel, so the mask itself shows where the stamps fell. Later
 * tests turn to option controls, the drawn cursor and painting over the canvas.
 */
#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "SxBrushLineTool.h"
#include "SxBrushTool.h"
#include "SxColorBrushTool.h"
#include "SxImageRgbaBytes.h"
#include "SxSlider.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    using Points = std::vector<juce::Point<float>>;

    // A brush of diameter 20 whose dab is 255 at its centre pixel (10, 10)
    // and 0 elsewhere: each stamp at a whole-pixel point changes exactly that
    // pixel, so the changed pixels are the stamp positions.
    std::unique_ptr<SxBrush> pointBrush()
    {
        SxRef<SxImageAlphaByte> shape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(20, 20));
        shape->getRow(10)[10] = 255;
        // The dab is made from the shape, so buildDab comes after setShape.
        auto brush = std::make_unique<SxBrush>(20.0f, 0.0f, 1.0f);
        brush->setShape(shape.get());
        brush->buildDab();
        return brush;
    }

    // The owner of a brush or colour brush tool: a 100 x 100 mask and colour
    // image, the spacing of `spacing` when set (else the default), and a
    // count of finished strokes.
    struct Owner : SxBrushToolCallback
    {
        Owner()
            : mask(SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(100, 100))),
              colourImage(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(100, 100)))
        {
            colourImage->clear();
        }
        SxImageAlphaByte* getMaskImage() override { return mask.get(); }
        SxImageRgbaBytes* getColourImage() override { return colourImage.get(); }
        // The default gives 4 for the 20 wide brush, a number the drag tests count with.
        float getDabSpacing(float dabWidth) override
        {
            return useSpacing ? spacing : SxBrushToolCallback::getDabSpacing(dabWidth);
        }
        void strokeFinished(LayerTool*) override { ++strokes; }

        uint8_t maskAt(int x, int y) const { return mask->getRow(y)[x]; }
        // The x of every non-zero mask pixel on row y.
        Points stampsOnRow(int y) const
        {
            // The scan runs from left to right, so the result is sorted by x whatever the order of
            // the stamps, and two stamps on one pixel show as one.
            Points found;
            for (int x = 0; x < mask->width; ++x)
                if (maskAt(x, y) != 0)
                    found.push_back({ static_cast<float>(x), static_cast<float>(y) });
            return found;
        }

        SxRef<SxImageAlphaByte> mask;
        SxRef<SxImageRgbaBytes> colourImage;
        bool useSpacing = false;
        float spacing = 0.0f;
        int strokes = 0;
    };

    // The owner of a line tool: every segment as (to, from), the finished strokes' points.
    struct LineOwner : SxBrushLineToolCallback
    {
        void drawSegment(LayerTool*, juce::Point<float> to, juce::Point<float> from, SxBrush*, bool) override
        {
            segments.push_back({ to, from });
        }
        void strokeFinished(LayerTool*, const Points& points) override { strokes.push_back(points); }
        bool wantsLiveRender() override { return live; }

        std::vector<std::pair<juce::Point<float>, juce::Point<float>>> segments;
        std::vector<Points> strokes;
        bool live = false;
    };

    // A tool on a fake canvas (zoom 1, no offset) and host, driven with one pointer.
    template <typename Tool> struct Rig
    {
        template <typename Callback>
        explicit Rig(Callback* callback) : host(document), tool("brushTool", {}, {}, {}, callback)
        {
            tool.setDocument(&document);
            tool.setHost(&host);
        }
        void press(juce::Point<float> at)
        {
            // Kept because the later events of the stroke carry the point where the pointer went
            // down beside its present one.
            pressAt = at;
            document.pointers = { toolPointer(0, at, at) };
            tool.documentMouseDown(toolPointer(0, at, at));
        }
        void drag(juce::Point<float> at)
        {
            document.pointers = { toolPointer(0, pressAt, at) };
            tool.documentMouseDrag(toolPointer(0, pressAt, at));
        }
        void release(juce::Point<float> at)
        {
            document.pointers.clear();
            tool.documentMouseUp(toolPointer(0, pressAt, at));
        }
        void click(juce::Point<float> at)
        {
            press(at);
            release(at);
        }

        // Members are built in this order and destroyed in reverse: the host needs the document,
        // and the tool is handed both, so the tool goes first.
        FakeToolDocument document;
        FakeToolHost host;
        Tool tool;
        juce::Point<float> pressAt;
    };

    SxBounds box(float left, float top, float right, float bottom)
    {
        return { left, top, right, bottom };
    }

    void expectRenders(const std::vector<FakeToolHost::Render>& renders, const std::vector<SxBounds>& expected)
    {
        // Stops this helper, though not the calling test, on a wrong count, since the loop indexes
        // both lists.
        ASSERT_EQ(renders.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(renders[i].region, expected[i]) << i;
            EXPECT_FALSE(renders[i].interactive) << i;
        }
    }
} // namespace

TEST(SxBrushTool, AClickStampsAtThePressAndAgainAtTheRelease)
{
    struct Case
    {
        const char* name;
        float opacity;
        bool erase;
        uint8_t before;
        std::vector<int> afterEachStamp; // press, release, next press
    };
    // An opacity of 0.503 is a strength of 128 of 255, and each stamp covers that share of what is
    // left: 128, then 128 + 127 x 128 / 255 = 191, then 223. Erasing takes 90 each time and stops
    // at 0 instead of going to -15. An opacity of 0.002 is 0.51 of 255 and truncates to 0.
    const Case cases[] = {
        { "strength 128", 0.503f, false, 0, { 128, 191, 223 } },
        { "erase at opacity 1", 1.0f, true, 255, { 165, 75, 0 } },
        { "opacity 0.002 adds nothing", 0.002f, false, 0, { 0, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Owner owner;
        owner.mask->fillRect(box(0, 0, 99, 99), c.before);
        Rig<SxBrushTool> rig(&owner);
        rig.tool.setOpacity(c.opacity);
        rig.tool.setEraseMode(c.erase);
        rig.tool.setBrush(std::make_unique<SxBrush>(20.0f, 0.0f, 1.0f));
        rig.press({ 50, 50 });
        EXPECT_EQ(owner.maskAt(50, 50), c.afterEachStamp[0]);
        rig.release({ 50, 50 });
        EXPECT_EQ(owner.maskAt(50, 50), c.afterEachStamp[1]);
        rig.press({ 50, 50 });
        EXPECT_EQ(owner.maskAt(50, 50), c.afterEachStamp[2]);
    }
}

TEST(SxBrushTool, DragsStampAtTheSpacingAndDropTheRestBeyondTheLastStamp)
{
    struct Case
    {
        const char* name;
        std::vector<float> dragXs;
        std::vector<float> stampXs;
    };
    // After stamps at 54 and 58 the 2 pixels up to 60 are lost, and the next drag starts at 60 and
    // stamps 64. Carrying them over would have stamped 62. A path that ends exactly on the
    // spacing, as at 62 in the first case, is stamped there.
    const Case cases[] = {
        { "12 px at spacing 4", { 62 }, { 50, 54, 58, 62 } },
        { "10 px, then the next event from 10", { 60, 64 }, { 50, 54, 58, 64 } },
        { "shorter than the spacing", { 53 }, { 50 } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Owner owner;
        Rig<SxBrushTool> rig(&owner);
        rig.tool.setBrush(pointBrush());
        rig.press({ 50, 50 });
        for (const float x : c.dragXs)
            rig.drag({ x, 50 });
        Points expected;
        for (const float x : c.stampXs)
            expected.push_back({ x, 50 });
        EXPECT_EQ(owner.stampsOnRow(50), expected);
    }
}

TEST(SxBrushTool, ASpacingOfZeroOrNotANumberStampsOncePerEvent)
{
    // None of these values can cut a path into steps, so each event leaves one stamp at the
    // pointer and nothing between 51 and 60.
    for (const float spacing : { 0.0f, -3.0f, std::nanf(""), std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE(spacing);
        Owner owner;
        owner.useSpacing = true;
        owner.spacing = spacing;
        Rig<SxBrushTool> rig(&owner);
        rig.tool.setBrush(pointBrush());
        rig.press({ 50, 50 });
        rig.drag({ 51, 50 });
        rig.drag({ 60, 50 });
        EXPECT_EQ(owner.stampsOnRow(50), (Points { { 50, 50 }, { 51, 50 }, { 60, 50 } }));
    }
}

TEST(SxBrushTool, EachEventRendersOnlyTheBoxOfItsStamps)
{
    Owner owner;
    Rig<SxBrushTool> rig(&owner);
    rig.tool.setBrush(pointBrush()); // W = 20: boxes of half-size 11
    rig.press({ 50, 50 });
    rig.drag({ 53, 50 }); // too short: no render
    // The short drag stamped nothing and left the start at 50, so this one stamps 54, 58 and 62.
    // Its box runs from 54 - 11 = 43 to 62 + 11 = 73; a start at 53 would have given 46 to 72.
    rig.drag({ 62, 50 });
    // A release after stamped drags adds no render, whereas the release of a click stamps once
    // more.
    rig.release({ 62, 50 });
    expectRenders(rig.host.renders, { box(39, 39, 61, 61), box(43, 39, 73, 61) });
    EXPECT_EQ(rig.tool.getDirtyBounds(), box(39, 39, 73, 61));
    EXPECT_EQ(owner.strokes, 1);

    Owner colourOwner;
    Rig<SxColorBrushTool> colour(&colourOwner);
    // This tool gets a plain pointer and the test keeps the brush, while SxBrushTool takes over
    // the one it is given.
    const auto brush = pointBrush();
    colour.tool.setBrush(brush.get());
    colour.click({ 50, 50 }); // half-size 13, stamped twice
    expectRenders(colour.host.renders, { box(37, 37, 63, 63), box(37, 37, 63, 63) });
}

TEST(SxBrushTool, ASecondPointerEndsDrawingUntilANewPress)
{
    Owner owner;
    Rig<SxBrushTool> rig(&owner);
    rig.tool.setBrush(pointBrush());
    rig.press({ 50, 50 });
    const PointerEvent second = toolPointer(1, { 80, 80 }, { 80, 80 });
    rig.document.pointers = { toolPointer(0, { 50, 50 }, { 50, 50 }), second };
    rig.tool.documentMouseDown(second);
    rig.document.pointers = { toolPointer(0, { 50, 50 }, { 50, 50 }) };
    rig.tool.documentMouseUp(second);
    // The first pointer is still down, but its drag must stamp nothing and its release must not
    // count as a stroke; the stamp of its press stays.
    rig.drag({ 70, 50 });
    rig.release({ 70, 50 });
    EXPECT_EQ(owner.stampsOnRow(50), (Points { { 50, 50 } }));
    EXPECT_EQ(owner.strokes, 0);

    rig.press({ 20, 50 });
    rig.drag({ 24, 50 });
    rig.release({ 24, 50 });
    // The stamp at 50 is left from the broken stroke and comes last because the row is read by x.
    EXPECT_EQ(owner.stampsOnRow(50), (Points { { 20, 50 }, { 24, 50 }, { 50, 50 } }));
    EXPECT_EQ(owner.strokes, 1);
}

TEST(SxBrushTool, APressWithoutATargetImageDoesNothing)
{
    Owner owner;
    // An empty reference makes getMaskImage return null, so there is nothing to paint on.
    owner.mask = {};
    Rig<SxBrushTool> rig(&owner);
    rig.click({ 50, 50 });
    EXPECT_TRUE(rig.host.renders.empty());
    EXPECT_EQ(owner.strokes, 0);

    Owner colourOwner;
    Rig<SxColorBrushTool> colour(&colourOwner); // no brush handed over
    colour.click({ 50, 50 });
    EXPECT_TRUE(colour.host.renders.empty());
}

TEST(SxBrushTool, WithSizeFollowingTheZoomAPressRebuildsTheBrushOnlyWhenItsDiameterChanges)
{
    Owner owner;
    Rig<SxBrushTool> rig(&owner);
    rig.tool.setSizeFollowsZoom(true);
    const auto pressAtZoom = [&rig](float zoom)
    {
        rig.document.zoom = zoom;
        rig.click({ 100, 100 });
        return rig.tool.getBrush();
    };
    // The tool's size is 30, so zoom 2 gives 30 / 2 = 15 and zoom 0.5 gives 60.
    EXPECT_EQ(pressAtZoom(2.0f)->getDiameter(), 15.0f);
    SxBrush* large = pressAtZoom(0.5f);
    EXPECT_EQ(large->getDiameter(), 60.0f);
    // The same address shows that the brush was kept and not built again.
    EXPECT_EQ(pressAtZoom(0.5f), large);
    EXPECT_EQ(pressAtZoom(0.4995f), large); // int(30 / 0.4995) is 60 too
}

TEST(SxColorBrushTool, LaysItsColourAndErasesOnlyAlpha)
{
    Owner owner;
    Rig<SxColorBrushTool> rig(&owner);
    const auto brush = std::make_unique<SxBrush>(20.0f, 0.0f, 1.0f);
    rig.tool.setBrush(brush.get());
    rig.tool.setColour(packColor(255, 10, 200, 30));
    rig.press({ 50, 50 });
    EXPECT_EQ(owner.colourImage->getPixel(50, 50), packColor(255, 10, 200, 30));
    // This pixel lies far outside the brush's radius of 10 and still holds the zeros Owner cleared
    // the image to.
    EXPECT_EQ(owner.colourImage->getPixel(5, 5), packColor(0, 0, 0, 0));
    rig.release({ 50, 50 });

    rig.tool.setEraseMode(true);
    rig.press({ 50, 50 });
    EXPECT_EQ(owner.colourImage->getPixel(50, 50), packColor(0, 10, 200, 30));
}

TEST(SxBrushLineTool, HandsEveryStepToItsOwnerAndCarriesTheRest)
{
    LineOwner owner;
    Rig<SxBrushLineTool> rig(&owner);
    rig.tool.setBrush(pointBrush());
    rig.press({ 50, 50 });
    rig.drag({ 60, 50 });
    // The 2 pixels left after 58 are carried, so 58 + 4 = 62 falls inside this drag; the brush
    // tool would stamp 64.
    rig.drag({ 64, 50 });
    rig.release({ 64, 50 });
    using Segment = std::pair<juce::Point<float>, juce::Point<float>>;
    // Each pair is (to, from). The press gives a segment from the point to itself, so a click
    // without a drag reaches the owner too.
    const std::vector<Segment> expected {
        { { 50, 50 }, { 50, 50 } }, { { 54, 50 }, { 50, 50 } }, { { 58, 50 }, { 54, 50 } }, { { 62, 50 }, { 58, 50 } }
    };
    EXPECT_EQ(owner.segments, expected);
    ASSERT_EQ(owner.strokes.size(), 1u);
    EXPECT_EQ(owner.strokes[0], (Points { { 50, 50 }, { 54, 50 }, { 58, 50 }, { 62, 50 } }));
    EXPECT_TRUE(rig.host.renders.empty()); // the owner wants no live renders

    owner.live = true;
    rig.host.renders.clear();
    rig.press({ 10, 10 });
    rig.drag({ 12, 10 }); // too short: still renders the box around the pointer
    rig.release({ 12, 10 });
    // Each box reaches 13 to every side of the pointer and is not cut at the image's edge: 10 - 13
    // = -3.
    expectRenders(rig.host.renders, { box(-3, -3, 23, 23), box(-1, -3, 25, 23), box(-1, -3, 25, 23) });
}

TEST(SxBrushLineTool, StrokeOperationsGiveThePointerStrokesSegments)
{
    LineOwner owner;
    Rig<SxBrushLineTool> rig(&owner);
    rig.tool.setBrush(pointBrush());
    rig.document.offset = { 100, 0 }; // stroke positions are view pixels
    // An owner may drive the stroke through any tool; only this one paints it.
    SxTool& tool = rig.tool;
    // With the offset of 100, view x 150 is image x 50, which makes this the same stroke as 50 to
    // 60 to 64 by pointer.
    tool.strokeBegan(150, 50);
    tool.strokeMoved(160, 50);
    tool.strokeMoved(164, 50);
    tool.strokeEnded(164, 50);
    ASSERT_EQ(owner.strokes.size(), 1u);
    EXPECT_EQ(owner.strokes[0], (Points { { 50, 50 }, { 54, 50 }, { 58, 50 }, { 62, 50 } }));
    EXPECT_EQ(owner.segments.size(), 4u);
}

TEST(SxBrushTool, OptionControlsAreEnabledOnlyWhileSelected)
{
    Owner owner;
    // Declared before the tools that point to them, so they are destroyed after them. Both tools
    // share the first one.
    SxSlider first("first", nullptr), second("second", nullptr);
    Rig<SxBrushTool> brush(&owner);
    Rig<SxColorBrushTool> colour(&owner);
    brush.tool.setOptionControls(&first, &second);
    colour.tool.setOptionControls(&first, nullptr);
    for (SxTool* tool : { static_cast<SxTool*>(&brush.tool), static_cast<SxTool*>(&colour.tool) })
    {
        tool->setSelected(true);
        EXPECT_TRUE(first.innerSlider->isEnabled());
        tool->setSelected(false);
        EXPECT_FALSE(first.innerSlider->isEnabled());
    }
    EXPECT_FALSE(second.innerSlider->isEnabled()); // the brush tool's second control went off with it
}

TEST(SxBrushTool, TheDrawnCursorReplacesTheSystemCursorOverTheCanvas)
{
    Owner owner;
    Rig<SxBrushTool> rig(&owner);
    rig.document.zoom = 2.0f;
    rig.tool.setSelected(true); // size 30, softness 0.5: ring of 2 x int(0.925 x 30) at zoom 2
    EXPECT_EQ(rig.tool.getCursorImage().getWidth(), 108);
    EXPECT_EQ(rig.document.cursor, juce::MouseCursor(juce::MouseCursor::NoCursor));

    rig.tool.documentMouseMove(toolPointer(0, { 100, 100 }, { 100, 100 }));
    // The cursor image is drawn at half size, so 108 covers 54 view pixels; half of that plus 1 is
    // r = 28. The area then starts at (72, 72) with sides of 3 x 28 + 1 = 85.
    const float r = 108 * 0.25f + 1.0f;
    ASSERT_EQ(rig.document.repaintedAreas.size(), 1u);
    EXPECT_EQ(rig.document.repaintedAreas[0],
              juce::Rectangle<int>(int(100 - r), int(100 - r), int(3 * r + 1), int(3 * r + 1)));

    // Off the canvas the cursor is parked at a far negative point, and the system cursor comes
    // back until the pointer enters again.
    rig.tool.documentMouseExit(toolPointer(0, { 100, 100 }, { 100, 100 }));
    EXPECT_EQ(rig.tool.getCursorPosition(), juce::Point<float>(-1000, -1000));
    EXPECT_EQ(rig.document.cursorResets, 1);
    rig.tool.documentMouseEnter(toolPointer(0, { 100, 100 }, { 100, 100 }));
    EXPECT_EQ(rig.document.cursor, juce::MouseCursor(juce::MouseCursor::NoCursor));

    rig.tool.setSizeFollowsZoom(true);
    rig.click({ 100, 100 }); // the brush becomes 15 across
    rig.tool.buildBrush();   // the ring then shows 2 x int(0.925 x 15) at zoom 2
    EXPECT_EQ(rig.tool.getCursorImage().getWidth(), 52);

    // Zero, NaN and a huge size must all end as an image of at least 1 pixel and a width within
    // the limit. Converting NaN or 1.0e30 to int is undefined in C++, so such sizes have to be
    // caught before that.
    for (const bool circle : { true, false })
        for (const float size : { 0.0f, std::nanf(""), 1.0e30f })
        {
            rig.tool.setCircleCursor(circle);
            rig.tool.setSize(size);
            rig.tool.buildBrush();
            const juce::Image& cursor = rig.tool.getCursorImage();
            EXPECT_GE(cursor.getWidth(), 1) << size;
            EXPECT_LE(cursor.getWidth(), static_cast<int>(SxBrushTool::maximumCursorSide)) << size;
            EXPECT_GE(cursor.getHeight(), 1) << size;
        }
}

TEST(SxColorBrushTool, ShowsItsImageOverTheCanvasOnlyWhilePressedAndNotWhenHidden)
{
    Owner owner;
    Rig<SxColorBrushTool> rig(&owner);
    const auto brush = std::make_unique<SxBrush>(20.0f, 0.0f, 1.0f);
    rig.tool.setBrush(brush.get());
    rig.tool.setColour(packColor(255, 255, 0, 0));
    const auto shownAt = [&rig](juce::Point<int> at)
    {
        // A new transparent canvas for each look, so what shows comes from this one call.
        juce::Image canvas(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
        {
            // The Graphics ends with this block, so its drawing is complete before the pixel is
            // read.
            juce::Graphics g(canvas);
            rig.tool.paintOverImage(g, box(0, 0, 99, 99));
        }
        return canvas.getPixelAt(at.x, at.y);
    };

    rig.press({ 50, 50 });
    EXPECT_EQ(shownAt({ 50, 50 }), juce::Colour(255, 0, 0));
    rig.release({ 50, 50 });
    EXPECT_EQ(shownAt({ 50, 50 }).getAlpha(), 0);

    rig.tool.setOverlayHidden(true);
    rig.press({ 20, 20 });
    EXPECT_EQ(shownAt({ 20, 20 }).getAlpha(), 0);
    EXPECT_EQ(owner.colourImage->getPixel(20, 20), packColor(255, 255, 0, 0)); // painted all the same
    rig.release({ 20, 20 });
}

TEST(SxBrushLineTool, TheOwnerDrawsOverTheImageUnderTheDrawnCursor)
{
    struct OverlayOwner : LineOwner
    {
        void paintOverlay(LayerTool*, juce::Graphics& g, juce::Component&, const SxBounds& imageArea) override
        {
            areas.push_back(imageArea);
            // Blue has no red in it, so the red looked for further down can only come from the
            // ring.
            g.fillAll(juce::Colours::blue);
        }
        std::vector<SxBounds> areas;
    } owner;
    Rig<SxBrushLineTool> rig(&owner);
    rig.tool.setSelected(true); // the ring cursor
    rig.tool.documentMouseMove(toolPointer(0, { 100, 100 }, { 100, 100 }));

    juce::Image canvas(juce::Image::ARGB, 200, 200, true, juce::SoftwareImageType());
    {
        juce::Graphics g(canvas);
        rig.tool.paintOverImage(g, box(0, 0, 99, 99));
    }
    ASSERT_EQ(owner.areas.size(), 1u);
    EXPECT_EQ(owner.areas[0], box(0, 0, 99, 99));
    EXPECT_EQ(canvas.getPixelAt(5, 5), juce::Colour(juce::Colours::blue));
    // The ring (radius int(0.925 x 30) at zoom 1, drawn at half size) lies over the owner's drawing.
    bool ringShown = false;
    // The ring image is 54 wide and is drawn 27 wide, so its right side lies near x = 113, within
    // the scan from 100 to 129.
    for (int x = 100; x < 130; ++x)
        ringShown = ringShown || canvas.getPixelAt(x, 100).getRed() > 200;
    EXPECT_TRUE(ringShown);
}
