/*
 * Tests the click tool and the eyedropper, the sampling of a photo's colour, and the tools that
 * layers create for themselves. Events go straight into a tool, which converts view positions to
 * image points through the fake document and passes them to a recording owner; the document in
 * turn records zooms, pans and repaints. Both tools run through the same table of releases, so
 * they are held to the same conversion. The layer tests need the application object before any
 * tools are created, because it registers itself as the global instance that supplies them.
 */
#include "SxClickTool.h"
#include "SxEyeDropperTool.h"
#include "SxPlacementTool.h"

#include "FakeToolDocument.h"
#include "FakeToolHost.h"
#include "LayerApplication.h"
#include "LayerPlacementTools.h"
#include "PhotoTile.h"
#include "PuzzlePieces.h"
#include "SxImageRgbaBytes.h"
#include "TestImages.h"
#include "ToolPointers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>

namespace
{
    using testing_support::makeImage;

    // Shared by both recorders, which lets expectReports check either tool against the same table.
    struct Report
    {
        LayerTool* tool;
        juce::Point<float> point;
        bool shift;
    };

    class ClickRecorder : public SxClickToolCallback
    {
    public:
        void clicked(LayerTool* tool, juce::Point<float> point, bool shiftHeld) override
        {
            reports.push_back({ tool, point, shiftHeld });
        }
        std::vector<Report> reports;
    };

    // Answers with a fixed colour and notes the points it was asked about, so a test can tell from
    // the samples whether a swatch was due and from the canvas whether the answer was painted.
    class DropperRecorder : public SxEyeDropperToolCallback
    {
    public:
        void picked(LayerTool* tool, juce::Point<float> point, bool shiftHeld) override
        {
            reports.push_back({ tool, point, shiftHeld });
        }
        void paintOverlay(LayerTool*, juce::Graphics&, juce::Component&, const SxBounds&) override { ++overlays; }
        PackedColor sampleColour(LayerTool*, juce::Point<float> point) override
        {
            samples.push_back(point);
            return colour;
        }

        std::vector<Report> reports;
        std::vector<juce::Point<float>> samples;
        int overlays = 0;
        PackedColor colour = packColor(255, 200, 40, 10);
    };

    // Zoom 2, the picture's corner at (100, 50).
    void placeView(FakeToolDocument& document)
    {
        // A view position becomes an image point by subtracting the offset and dividing by the
        // zoom: (300, 250) gives ((300 - 100) / 2, (250 - 50) / 2) = (100, 100).
        document.zoom = 2.0f;
        document.offset = { 100.0f, 50.0f };
    }

    PointerEvent releaseAt(juce::Point<float> at, bool shift, int clickCount = 1)
    {
        PointerEvent event = toolPointer(0, at, at, clickCount);
        event.modifiers = shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        return event;
    }

    struct ReleaseCase
    {
        const char* name;
        juce::Point<float> at;
        bool shift;
        juce::Point<float> expected;
    };
    // The last two rows lie outside the 400 x 300 picture and must come through unlimited: (50 -
    // 100) / 2 = -25 and (20 - 50) / 2 = -15, and likewise (1000 - 100) / 2 = 450 and (800 - 50) /
    // 2 = 375.
    const ReleaseCase releaseCases[] = {
        { "on the picture", { 300.0f, 250.0f }, false, { 100.0f, 100.0f } },
        { "with shift", { 300.0f, 250.0f }, true, { 100.0f, 100.0f } },
        { "left of and above the picture", { 50.0f, 20.0f }, false, { -25.0f, -15.0f } },
        { "past the picture's far corner", { 1000.0f, 800.0f }, false, { 450.0f, 375.0f } },
    };

    void expectReports(const std::vector<Report>& reports, LayerTool* tool)
    {
        // The reports are matched to the table by index, so the releases must be sent in table
        // order. A wrong count ends this function before the loop can index past the table, but
        // the calling test goes on.
        ASSERT_EQ(reports.size(), std::size(releaseCases));
        for (size_t i = 0; i < reports.size(); ++i)
        {
            SCOPED_TRACE(releaseCases[i].name);
            EXPECT_EQ(reports[i].tool, tool);
            EXPECT_EQ(reports[i].point, releaseCases[i].expected);
            EXPECT_EQ(reports[i].shift, releaseCases[i].shift);
        }
    }
} // namespace

TEST(SxClickTool, EveryReleaseIsReportedAsAnUnlimitedImagePointWithItsShiftState)
{
    FakeToolDocument document;
    placeView(document);
    ClickRecorder owner;
    SxClickTool tool("addPlacementTool", {}, {}, {}, &owner);
    tool.setDocument(&document);
    for (const ReleaseCase& c : releaseCases)
        tool.documentMouseUp(releaseAt(c.at, c.shift));
    expectReports(owner.reports, &tool);

    // A double click is two releases.
    owner.reports.clear();
    // The second release has a click count of 2 and must be reported like the first, not dropped
    // or merged with it.
    tool.documentMouseUp(releaseAt({ 300.0f, 250.0f }, false, 1));
    tool.documentMouseUp(releaseAt({ 300.0f, 250.0f }, false, 2));
    EXPECT_EQ(owner.reports.size(), 2u);

    SxClickTool ownerless("addPlacementTool", {}, {}, {}, nullptr);
    ownerless.setDocument(&document);
    // There is no result to compare: the check is that a release without an owner returns
    // normally.
    ownerless.documentMouseUp(releaseAt({ 300.0f, 250.0f }, false));
}

TEST(SxClickTool, TakesPartInTheBasePinchWhichItsOwnReleaseDoesNotEnd)
{
    FakeToolDocument document;
    FakeToolHost host(document);
    host.hostKind = 7; // the hosts under which the base tool pinches
    ClickRecorder owner;
    SxClickTool tool("addPlacementTool", {}, {}, {}, &owner);
    tool.setHost(&host);
    tool.setDocument(&document);

    // The document's pointer list has to hold both pointers before the press, since the tool
    // learns from it that a second one is down. They start 200 pixels apart and move to 300, which
    // yields one zoom and one pan.
    document.pointers = { toolPointer(0, { 100, 100 }, { 100, 100 }), toolPointer(1, { 300, 100 }, { 300, 100 }) };
    tool.documentMouseDown(document.pointers[1]);
    document.pointers[0].position = { 50, 100 };
    document.pointers[1].position = { 350, 100 };
    tool.documentMouseDrag(document.pointers[0]);
    EXPECT_EQ(document.zooms.size(), 1u);
    EXPECT_EQ(document.pans.size(), 1u);

    // A release is a click, and the pinch goes on.
    tool.documentMouseUp(document.pointers[1]);
    // The release is reported even though a pinch is under way, so an owner gets a click from a
    // two-pointer gesture too.
    EXPECT_EQ(owner.reports.size(), 1u);
    document.pointers[0].position = { 40, 100 };
    document.pointers[1].position = { 360, 100 };
    tool.documentMouseDrag(document.pointers[0]);
    EXPECT_EQ(document.pans.size(), 2u);

    // The next press with one pointer ends it.
    const std::vector<PointerEvent> both = document.pointers;
    document.pointers = { both[0] };
    tool.documentMouseDown(both[0]);
    // With two pointers down again, the drag would count as a pinch if the press had not ended it.
    // The number of pans stays at 2.
    document.pointers = both;
    tool.documentMouseDrag(document.pointers[0]);
    EXPECT_EQ(document.pans.size(), 2u);
}

TEST(SxEyeDropperTool, EveryReleaseIsPickedAndPressesNeverPinch)
{
    FakeToolDocument document;
    placeView(document);
    FakeToolHost host(document);
    host.hostKind = 7; // the hosts under which the base tool pinches
    DropperRecorder owner;
    SxEyeDropperTool tool("eyedropperTool", {}, {}, {}, &owner);
    tool.setHost(&host);
    tool.setDocument(&document);
    for (const ReleaseCase& c : releaseCases)
        tool.documentMouseUp(releaseAt(c.at, c.shift));
    expectReports(owner.reports, &tool);

    // The same press and drag as in the click tool's pinch test, under the same kind of host, so
    // the missing zooms and pans come from the tool and not from the setup.
    document.pointers = { toolPointer(0, { 100, 100 }, { 100, 100 }), toolPointer(1, { 300, 100 }, { 300, 100 }) };
    tool.documentMouseDown(document.pointers[1]);
    document.pointers[0].position = { 50, 100 };
    document.pointers[1].position = { 350, 100 };
    tool.documentMouseDrag(document.pointers[0]);
    EXPECT_TRUE(document.zooms.empty());
    EXPECT_TRUE(document.pans.empty());
}

TEST(SxEyeDropperTool, SwatchKeepsClearOfTheRightAndTopEdges)
{
    struct Case
    {
        const char* name;
        juce::Point<int> pointer;
        juce::Point<int> expected;
    };
    // An 800-px wide view.
    const Case cases[] = {
        { "room on every side", { 300, 200 }, { 310, 170 } },
        { "at the right edge", { 790, 200 }, { 764, 170 } },
        { "just clear of the right edge", { 754, 200 }, { 764, 170 } },
        { "at the top edge", { 300, 10 }, { 310, 4 } },
        { "in the top right corner", { 799, 0 }, { 764, 4 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(SxEyeDropperTool::swatchOrigin(c.pointer, 800), c.expected) << c.name;
}

TEST(SxEyeDropperTool, SwatchShowsTheSampledColourOnlyStrictlyInsideThePicture)
{
    FakeToolDocument document; // zoom 1, no offset, a 400 x 300 picture, an 800 x 600 view
    DropperRecorder owner;
    SxEyeDropperTool tool("eyedropperTool", {}, {}, {}, &owner);
    tool.setDocument(&document);

    struct Case
    {
        const char* name;
        juce::Point<int> pointer;
        bool shown;
    };
    // Both limits are exclusive: 0 is outside, and so are 400 in x and 300 in y, although a point
    // at 1 is already inside.
    const Case cases[] = {
        { "inside", { 200, 150 }, true },         { "on the left edge", { 0, 150 }, false },
        { "on the top edge", { 200, 0 }, false }, { "at the width", { 400, 150 }, false },
        { "at the height", { 200, 300 }, false }, { "one pixel inside", { 1, 1 }, true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count below belongs to this paint alone. The overlays are
        // left to add up for the check after the loop.
        owner.samples.clear();
        document.pointerPosition = c.pointer;
        juce::Image canvas(juce::Image::ARGB, 800, 600, true);
        juce::Graphics g(canvas);
        tool.paintOverImage(g, { 0.0f, 0.0f, 399.0f, 299.0f });
        EXPECT_EQ(owner.samples.size(), c.shown ? 1u : 0u);
        if (c.shown)
        {
            // At zoom 1 without an offset the image point equals the pointer's view position.
            EXPECT_EQ(owner.samples.front(), c.pointer.toFloat());
        }
    }
    // The owner's overlay is painted in each case, also when the pointer is off the picture and no
    // swatch is shown.
    EXPECT_EQ(owner.overlays, static_cast<int>(std::size(cases)));

    // The disc is the sampled colour, its rim white.
    document.pointerPosition = { 200, 150 };
    juce::Image canvas(juce::Image::ARGB, 800, 600, true);
    {
        juce::Graphics g(canvas);
        g.fillAll(juce::Colours::black);
        tool.paintOverImage(g, { 0.0f, 0.0f, 399.0f, 299.0f });
    }
    // For this pointer the origin is (210, 120). The pixels read below are (225, 135) in the disc,
    // (225, 120) at the top of the rim and (225, 153) beneath the swatch, where the black
    // background must be untouched.
    const juce::Point<int> origin = SxEyeDropperTool::swatchOrigin({ 200, 150 }, 800);
    EXPECT_EQ(canvas.getPixelAt(origin.x + 15, origin.y + 15), juce::Colour(200, 40, 10));
    const juce::Colour rim = canvas.getPixelAt(origin.x + 15, origin.y);
    // The rim is tested with a tolerance because smoothed edges may mix a little of the background
    // into the white.
    EXPECT_GE(rim.getRed(), 250);
    EXPECT_GE(rim.getGreen(), 250);
    EXPECT_GE(rim.getBlue(), 250);
    EXPECT_EQ(canvas.getPixelAt(origin.x + 15, origin.y + 33), juce::Colours::black);
}

TEST(SxEyeDropperTool, MovesRepaintTheSwatchsOldAndNewPlaces)
{
    FakeToolDocument document;
    DropperRecorder owner;
    SxEyeDropperTool tool("eyedropperTool", {}, {}, {}, &owner);
    tool.setDocument(&document);

    tool.documentMouseMove(toolPointer(0, { 100, 100 }, { 100, 100 }));
    tool.documentMouseMove(toolPointer(0, { 130, 90 }, { 130, 90 }));
    tool.documentMouseMove(toolPointer(0, { 130, 90 }, { 130, 90 }));
    // The area around a position reaches 40 pixels to each side, so (100, 100) gives 60 to 140.
    // The second move repaints the union with the area around (130, 90), or the old swatch would
    // stay on screen. The third doesn't move the pointer, so the old and new areas coincide.
    const std::vector<juce::Rectangle<int>> expected = {
        juce::Rectangle<int>::leftTopRightBottom(60, 60, 140, 140),
        juce::Rectangle<int>::leftTopRightBottom(60, 50, 170, 140),
        juce::Rectangle<int>::leftTopRightBottom(90, 50, 170, 130),
    };
    EXPECT_EQ(document.repaintedAreas, expected);
    // A repaint of the whole view would also hide the old swatch, so its absence is checked
    // separately.
    EXPECT_EQ(document.wholeRepaints, 0);
}

TEST(SamplePhotoColour, LimitsThePointToThePreviewAndReadsThePhotoInsideIt)
{
    auto photo = makeImage(10, 8, 0);
    // Red encodes the column and green the row, so a colour shows which pixel was read: (4, 2)
    // holds red 80 and green 60. The largest values, 180 and 210, still fit into a byte.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            photo->setPixel(packColor(255, static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 30), 7), x, y);

    struct Case
    {
        const char* name;
        juce::Point<float> point;
        juce::Point<float> limited;
        PackedColor colour;
    };
    const float notANumber = std::nanf("");
    // Points are limited to 0 to 10 and 0 to 8 with both ends included, while pixels end at 9 and
    // 7. A point on the far limit therefore reads no pixel and gives 0. The fraction is dropped
    // for the lookup but kept in the point, and a NaN coordinate becomes 0.
    const Case cases[] = {
        { "left of the photo", { -5.0f, 3.0f }, { 0.0f, 3.0f }, packColor(255, 0, 90, 7) },
        { "inside, truncated", { 4.7f, 2.9f }, { 4.7f, 2.9f }, packColor(255, 80, 60, 7) },
        { "at the width", { 10.0f, 3.0f }, { 10.0f, 3.0f }, 0 },
        { "below the photo", { 4.0f, 20.0f }, { 4.0f, 8.0f }, 0 },
        { "not a number", { notANumber, 2.0f }, { 0.0f, 2.0f }, packColor(255, 0, 60, 7) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The function writes the limited point back through its argument, so it gets a copy and
        // the table stays as it is.
        juce::Point<float> point = c.point;
        EXPECT_EQ(samplePhotoColour(point, { 10, 8 }, photo.get()), c.colour);
        EXPECT_EQ(point, c.limited);
    }
    juce::Point<float> point { 2.0f, 2.0f };
    // Without a photo the result is 0, the same as for a point outside it.
    EXPECT_EQ(samplePhotoColour(point, { 10, 8 }, nullptr), 0u);
}

namespace
{
    // The application's tool factory for layers, on a fake canvas.
    class ToolFactoryApplication : public LayerApplication
    {
    public:
        // Tests declare the application before the layers, so it is in place when createTools asks
        // for tools and is destroyed after the layers are gone.
        ToolFactoryApplication() { LayerApplication::setInstance(this); }
        ~ToolFactoryApplication() override { LayerApplication::setInstance(nullptr); }

        std::unique_ptr<LayerTool> createPlacementTool(const char* name, SxPlacementToolCallback& owner) override
        {
            return createLayerPlacementTool(name, owner, host);
        }

        // Must stay ahead of host, which is initialised with it: members are built in the order of
        // their declaration.
        FakeToolDocument document;
        FakeToolHost host { document };
    };
} // namespace

TEST(LayerPlacementTools, TileLayersGetTheClickToolThatAddsATileWhereReleasedAndTheJigsawNone)
{
    ToolFactoryApplication application;
    PhotoTile tiles;
    tiles.needsTileGeneration = false;
    auto first = tiles.createPlacement();
    first->center = { 50.0f, 50.0f };
    first->updateCorners();
    tiles.tiles.push_back(std::move(first));
    tiles.createTools();
    auto* click = dynamic_cast<SxClickTool*>(tiles.addPlacementTool);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->getToolButton().getName(), "addPlacementTool");
    EXPECT_EQ(click->getToolButton().getTooltip(), "Add a new tile.");
    EXPECT_EQ(click->getToolButton().getWidth(), 50);
    EXPECT_EQ(click->getToolButton().getHeight(), 27);
    EXPECT_EQ(click->getHost(), &application.host);

    placeView(application.document);
    click->setDocument(&application.document);
    // View position (300, 250) is image point (100, 100), where the new tile's centre is expected.
    // The tile made by hand at (50, 50) stays first in the list, so the new one is at the back.
    click->documentMouseUp(releaseAt({ 300.0f, 250.0f }, false));
    ASSERT_EQ(tiles.tiles.size(), 2u);
    EXPECT_EQ(tiles.tiles.back()->center, juce::Point<float>(100.0f, 100.0f));

    PuzzlePieces jigsaw;
    jigsaw.createTools();
    EXPECT_EQ(jigsaw.addPlacementTool, nullptr);
    // Goes through the whole tool list, since a null addPlacementTool alone would not rule out a
    // click tool held elsewhere.
    for (LayerTool* tool : jigsaw.getTools())
        EXPECT_EQ(dynamic_cast<SxClickTool*>(tool), nullptr);
    tiles.destroyUI();
    jigsaw.destroyUI();
}

TEST(LayerPlacementTools, TheJigsawsLayoutToolEditsItsShapesSeveralAtOnceWithoutEdgeHandles)
{
    ToolFactoryApplication application;
    PuzzlePieces jigsaw;
    // The caller owns the tool. It is declared after the jigsaw that serves as its callback, so it
    // is destroyed first.
    std::unique_ptr<LayerTool> made = application.createPlacementTool("layoutPlacementTool", jigsaw);
    auto* tool = dynamic_cast<SxPlacementTool*>(made.get());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->getToolButton().getName(), "layoutPlacementTool");
    // The cast picks the callback part of the jigsaw, whose address may differ from that of the
    // whole object.
    EXPECT_EQ(tool->callback, static_cast<SxPlacementToolCallback*>(&jigsaw));
    EXPECT_EQ(tool->getHost(), &application.host);
    EXPECT_TRUE(tool->multiSelectEnabled);
    EXPECT_TRUE(tool->outlineGroupMembers);
    EXPECT_TRUE(tool->emptyClickDeselects);
    EXPECT_TRUE(tool->hoverHighlight);
    EXPECT_FALSE(tool->edgeHandlesEnabled);
    // An unknown name gives a null pointer and not some default tool, so callers can tell that
    // nothing was made.
    EXPECT_EQ(application.createPlacementTool("noSuchTool", jigsaw), nullptr);
}

TEST(LayerPlacementTools, AfterTheJigsawWizardsApplyNoNewPieceShowsTheHoverOfAnOldOne)
{
    ToolFactoryApplication application;
    PuzzlePiecesPro jigsaw;
    jigsaw.needsTileGeneration = false;
    const auto placed = [](PuzzlePiecesPlacement& piece, juce::Point<float> centre)
    {
        piece.center = centre;
        piece.size = { 60.0f, 40.0f };
        piece.updateCorners();
    };
    for (const float x : { 100.0f, 300.0f })
    {
        auto piece = std::make_unique<PuzzlePiecesPlacement>();
        placed(*piece, { x, 100.0f });
        jigsaw.tiles.push_back(std::move(piece));
    }
    jigsaw.createTools();
    auto* tool = dynamic_cast<SxPlacementTool*>(jigsaw.placementTool);
    ASSERT_NE(tool, nullptr);
    tool->setDocument(&application.document);
    tool->documentMouseMove(toolPointer(0, {}, { 300.0f, 100.0f }));
    // The hover has to be in place first, or the checks at the end would pass without testing
    // anything.
    ASSERT_EQ(tool->getHoveredPlacement(), jigsaw.tiles[1].get());
    tool->documentMouseExit(toolPointer(0, {}, { 300.0f, 100.0f })); // on to the wizard's Apply

    // The allocator may make a piece of the new cut in the memory of the hovered piece; the test
    // makes sure of it, keeping that memory from the Apply for the first piece of its new cut.
    std::unique_ptr<PuzzlePiecesPlacement> memory(static_cast<PuzzlePiecesPlacement*>(jigsaw.tiles[1].release()));
    jigsaw.tiles.pop_back();
    jigsaw.regenerateTiles(true);
    ASSERT_TRUE(jigsaw.tiles.empty());
    // Ends the old piece but keeps its storage, in which the next line builds a new piece of the
    // same type. The unique_ptr can go on owning that address, since its later delete matches both
    // the type and the original allocation.
    std::destroy_at(memory.get());
    PuzzlePiecesPlacement* const made = new (memory.get()) PuzzlePiecesPlacement();
    placed(*made, { 200.0f, 250.0f });
    jigsaw.tiles.push_back(std::move(memory));
    auto other = std::make_unique<PuzzlePiecesPlacement>();
    placed(*other, { 100.0f, 100.0f });
    jigsaw.tiles.push_back(std::move(other));

    // The new piece has the address of the one that was hovered, so a tool that still held the old
    // pointer would return it here.
    EXPECT_EQ(tool->getHoveredPlacement(), nullptr);
    const auto painted = [tool](bool hoverHighlight)
    {
        tool->hoverHighlight = hoverHighlight;
        juce::Image canvas(juce::Image::ARGB, 400, 300, true);
        juce::Graphics g(canvas);
        g.fillAll(juce::Colours::black);
        tool->paintOverImage(g, { 0, 0, 399, 299 });
        return canvas;
    };
    // The painting with highlighting off serves as the reference. The two images may differ only
    // by a hover outline, so equal pixels throughout mean that none was drawn, wherever it might
    // have been.
    const juce::Image withHover = painted(true), withoutHover = painted(false);
    for (int y = 0; y < withHover.getHeight(); ++y)
        for (int x = 0; x < withHover.getWidth(); ++x)
            ASSERT_EQ(withHover.getPixelAt(x, y), withoutHover.getPixelAt(x, y))
                << "a hover outline at (" << x << ", " << y << ")";
    jigsaw.destroyUI();
}
