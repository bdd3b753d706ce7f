/*
 * Drives a line tool with simulated pointer events and checks the points it collects, the areas it
 * asks to have repainted and what it reports to its owner. Each test builds a LineRig, whose
 * gesture helper feeds the fake document and the tool, while LineRecorder receives the callbacks.
 * Pointer input and repaint areas are in view pixels, whereas collected points and reported lines
 * are in image pixels, so the two differ as soon as the document has a zoom or an offset. Paint
 * tests draw on the rig's own canvas, which keeps its content between calls.
 */
#include "SxPointListLineTool.h"

#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "ToolGesture.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    // Turns each callback into a line of text, so that one comparison of the log checks kind,
    // position, tag, count and order together.
    class LineRecorder : public SxPointListLineToolCallback
    {
    public:
        void pointClicked(LayerTool* tool, juce::Point<float> point, uint8_t tag) override
        {
            // std::to_string widens the uint8_t to an integer, so tag 7 is logged as the digit 7;
            // appending the byte itself would add a control character.
            log.push_back("clicked " + point.toString().toStdString() + " tag " + std::to_string(tag));
            reporter = tool;
        }
        void lineDrawn(LayerTool* tool, const PointList& points, uint8_t tag) override
        {
            log.push_back("line tag " + std::to_string(tag));
            line = points;
            reporter = tool;
        }

        std::vector<std::string> log;
        PointList line;
        LayerTool* reporter = nullptr;
    };

    constexpr uint8_t tag = 7;

    struct LineRig
    {
        // Members are constructed in declaration order, so the owner whose address goes to the
        // tool already exists, and the tool exists before the gesture refers to it. Destruction
        // runs backwards and keeps host, document and owner alive until the tool is gone.
        explicit LineRig(bool renderThroughApp = false) : tool("lineTool", {}, {}, {}, &owner, tag, renderThroughApp)
        {
            tool.setHost(&host);
            tool.setDocument(&document);
        }

        void press(juce::Point<float> at) { gesture.press(at); }
        void drag(juce::Point<float> to) { gesture.drag(to); }
        void release() { gesture.release(); }
        void paint()
        {
            juce::Graphics g(canvas);
            tool.paintOverImage(g, { 0.0f, 0.0f, 399.0f, 299.0f });
        }

        FakeToolDocument document;
        FakeToolHost host { document };
        LineRecorder owner;
        SxPointListLineTool tool;
        ToolGesture gesture { document, tool };
        juce::Image canvas { juce::Image::ARGB, 800, 600, true };
    };
} // namespace

TEST(SxPointListLineTool, DragsAddWholeImagePixelStepsAndRepaintTheNewStretch)
{
    LineRig rig;
    rig.press({ 100.0f, 100.0f });
    EXPECT_EQ(rig.document.wholeRepaints, 1);
    EXPECT_EQ(rig.tool.getPoints(), (PointList { { 100.0f, 100.0f } }));

    // 5.7 pixels: five points one pixel apart; the fraction is not appended.
    rig.drag({ 105.7f, 100.0f });
    const PointList five = { { 100, 100 }, { 101, 100 }, { 102, 100 }, { 103, 100 }, { 104, 100 }, { 105, 100 } };
    EXPECT_EQ(rig.tool.getPoints(), five);
    // The whole-pixel box (100, 100)-(105, 100), grown by 10 view pixels.
    ASSERT_EQ(rig.document.repaintedAreas.size(), 1u);
    // Both ends of the box count as pixels: 90 to 115 is 26 wide and 90 to 110 is 21 high.
    EXPECT_EQ(rig.document.repaintedAreas[0], juce::Rectangle<int>(90, 90, 26, 21));

    // Under a pixel: nothing is added, the small box is still repainted.
    rig.drag({ 106.2f, 100.0f });
    // The distance is 0.5, measured from 105.7. That reference has to stay put here: moving it to
    // 106.2 would leave the next drag half a pixel short of a new point.
    EXPECT_EQ(rig.tool.getPoints().size(), 6u);
    EXPECT_EQ(rig.document.repaintedAreas.size(), 2u);
    // The event point of the 5.7-pixel step was the last point: one more pixel from it adds exactly one point.
    rig.drag({ 106.7f, 100.0f });
    ASSERT_EQ(rig.tool.getPoints().size(), 7u);
    // Steps start from the remembered 105.7 and not from the last listed point 105, so the new
    // point is 105.7 + 1 = 106.7. The bounds below use its whole-pixel part, 106.
    EXPECT_EQ(rig.tool.getPoints().back(), juce::Point<float>(106.7f, 100.0f));
    EXPECT_EQ(rig.tool.getStrokeBounds(), SxBounds(100.0f, 100.0f, 106.0f, 100.0f));

    // Points are not limited to the picture.
    rig.drag({ -3.0f, 100.0f });
    // From 106.7 to -3 is 109.7 pixels, so 109 points are added and the last one lies at about
    // -2.3.
    EXPECT_EQ(rig.tool.getPoints().back().x, static_cast<float>(106.7f - 109.0f));
}

TEST(SxPointListLineTool, ReleaseReportsTheSmoothedLineOrAClickAtTheReleasePoint)
{
    LineRig rig;
    rig.document.zoom = 2.0f;
    rig.document.offset = { 100.0f, 50.0f };
    // (300 - 100) / 2 = 100 and (250 - 50) / 2 = 100, which gives image point (100, 100). No drag
    // comes between press and release, so the gesture counts as a click.
    rig.press({ 300.0f, 250.0f });
    rig.release();
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "clicked 100, 100 tag 7" });
    EXPECT_EQ(rig.owner.reporter, &rig.tool);
    EXPECT_FALSE(rig.tool.isDrawing());

    rig.owner.log.clear();
    rig.press({ 100.0f, 50.0f });
    // Each of the six drags covers 10 view pixels, which is 5 image pixels at zoom 2.
    for (int x = 110; x <= 160; x += 10)
        rig.drag({ static_cast<float>(x), 50.0f });
    rig.release();
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "line tag 7" });
    // 30 image pixels along the top edge, smoothed at spacing 10.
    const PointList smoothed = { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 30, 0 } };
    EXPECT_EQ(rig.owner.line, smoothed);
}

TEST(SxPointListLineTool, ASecondPointerPinchesAndNothingIsReported)
{
    LineRig rig;
    rig.host.hostKind = 7;
    rig.press({ 100.0f, 100.0f });
    rig.drag({ 120.0f, 100.0f });
    // The second pointer is entered in the document by hand before the tool is told of it, so the
    // tool finds two pointers down during the call.
    rig.document.pointers.push_back(toolPointer(1, { 300.0f, 100.0f }, { 300.0f, 100.0f }));
    rig.tool.documentMouseDown(rig.document.pointers.back());
    EXPECT_TRUE(rig.tool.isPinching());
    const size_t collected = rig.tool.getPoints().size();
    rig.drag({ 320.0f, 100.0f });
    EXPECT_EQ(rig.tool.getPoints().size(), collected);
    // One release for each of the two pointers; neither may report the points collected before the
    // pinch.
    rig.release();
    rig.release();
    EXPECT_TRUE(rig.owner.log.empty());
    EXPECT_FALSE(rig.tool.isPinching());

    rig.press({ 50.0f, 60.0f });
    // A single point shows that nothing from the abandoned line is carried into the next gesture.
    EXPECT_EQ(rig.tool.getPoints(), (PointList { { 50.0f, 60.0f } }));
    rig.release();
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "clicked 50, 60 tag 7" });
}

TEST(SxPointListLineTool, AReleaseWithoutItsPressReportsNothing)
{
    LineRig rig;
    // The pointer appears as already dragged by 80 pixels, with no mouse-down sent to the tool.
    // Without a press there is no line to extend or report.
    rig.document.pointers = { toolPointer(0, { 10.0f, 10.0f }, { 90.0f, 10.0f }) };
    rig.document.pointers.back().dragged = true;
    rig.tool.documentMouseDrag(rig.document.pointers.back());
    rig.release();
    EXPECT_TRUE(rig.owner.log.empty());
    EXPECT_TRUE(rig.document.repaintedAreas.empty());
}

TEST(SxPointListLineTool, RenderingThroughTheAppAsksForRegionsAndDrawsNothing)
{
    LineRig rig(true);
    rig.press({ 100.0f, 100.0f });
    rig.drag({ 103.5f, 104.0f });
    rig.paint();
    rig.release();
    // One request comes from the press and one from the drag. Counting after paint and release
    // shows that neither of those asks for another.
    ASSERT_EQ(rig.host.renders.size(), 2u);
    EXPECT_EQ(rig.host.renders[0].region, SxBounds(100.0f, 100.0f, 100.0f, 100.0f));
    // The far corner is the whole-pixel part of the drag point (103.5, 104).
    EXPECT_EQ(rig.host.renders[1].region, SxBounds(100.0f, 100.0f, 103.0f, 104.0f));
    EXPECT_TRUE(rig.host.renders[1].interactive);
    EXPECT_EQ(rig.document.wholeRepaints, 0);
    EXPECT_TRUE(rig.document.repaintedAreas.empty());
    // The canvas starts transparent and was painted after points had been collected, so alpha 0
    // around the stroke means the tool left the drawing to the host.
    for (int y = 90; y < 115; ++y)
        for (int x = 90; x < 115; ++x)
            ASSERT_EQ(rig.canvas.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
    EXPECT_EQ(rig.owner.log, std::vector<std::string> { "line tag 7" });
}

TEST(SxPointListLineTool, EachPaintStrokesOnlyThePointsAddedSinceThePreviousOne)
{
    LineRig rig;
    rig.press({ 100.0f, 100.0f });
    rig.drag({ 110.0f, 100.0f });
    rig.paint();
    // The pressed point plus ten steps of one pixel.
    EXPECT_EQ(rig.tool.getStrokedCount(), 11);
    // A copy and not a reference, so that the next paint cannot change the value it is compared
    // with.
    const juce::Path first = rig.tool.getOuterOutline();
    rig.paint();
    EXPECT_EQ(rig.tool.getOuterOutline(), first);

    // The view moves down 200 pixels before the next points come: the first
    // part keeps the place it was stroked at, the new part joins from the
    // last stroked point at the new place.
    rig.document.offset = { 0.0f, 200.0f };
    // Under the new offset, view point (120, 300) is image point (120, 100). The line goes on
    // straight in image space and gains ten points.
    rig.drag({ 120.0f, 300.0f });
    rig.paint();
    EXPECT_EQ(rig.tool.getStrokedCount(), 21);
    const juce::Path& both = rig.tool.getOuterOutline();
    EXPECT_TRUE(both.contains(105.0f, 100.0f));
    // Stroking the whole line again at the new offset would put its first part here.
    EXPECT_FALSE(both.contains(105.0f, 300.0f));
    EXPECT_TRUE(both.contains(115.0f, 300.0f));

    // The line over the canvas: a white core on the stroke, grey at its edge.
    const juce::Colour core = rig.canvas.getPixelAt(115, 300);
    EXPECT_EQ(core, juce::Colours::white);
}
