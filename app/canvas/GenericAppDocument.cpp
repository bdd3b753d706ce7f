#include "GenericAppDocument.h"

#include "AppSettings.h"
#include "LayerManager.h"
#include "SxClock.h"
#include "SxKitImages.h"

#include <cmath>
#include <cstdint>

namespace
{
    constexpr int animationIntervalMs = 30;
    constexpr int placeholderSide = 273;

    const char* const shadowPieceNames[] = {
        "canvas_shadow_top_left", "canvas_shadow_top_right", "canvas_shadow_bottom_left", "canvas_shadow_bottom_right",
        "canvas_shadow_top",      "canvas_shadow_bottom",    "canvas_shadow_left",        "canvas_shadow_right",
    };

    juce::Colour backdropColour(const AppSettings* settings)
    {
        return settings != nullptr ? settings->getBackgroundColour() : juce::Colour(uint8_t(255), 255, 255, uint8_t(0));
    }

    constexpr int checkSide = 8;
    constexpr int checkPeriod = 2 * checkSide;

    // Two checks on each side, light at the top left: the backdrop's pattern,
    // laid as a tiled fill. The framework's own checkerboard builds one shape of
    // all the checks it draws, whose memory grows with the checks times the rows:
    // gigabytes for a window a few thousand pixels a side, and past about 4000
    // a side a size that overflows.
    juce::Image makeCheckTile()
    {
        const juce::Colour light = juce::Colour::greyLevel(0.9f).withAlpha(0.4f);
        const juce::Colour dark = juce::Colour::greyLevel(0.5f).withAlpha(0.4f);
        juce::Image tile(juce::Image::ARGB, checkPeriod, checkPeriod, false);
        tile.clear({ 0, 0, checkSide, checkSide }, light);
        tile.clear({ checkSide, checkSide, checkSide, checkSide }, light);
        tile.clear({ checkSide, 0, checkSide, checkSide }, dark);
        tile.clear({ 0, checkSide, checkSide, checkSide }, dark);
        return tile;
    }

    // Where a tile starts at or before `shownStart` when the pattern starts at
    // `patternStart` (at or before it).
    int tileStart(int patternStart, int shownStart)
    {
        const auto past = (static_cast<int64_t>(shownStart) - patternStart) % checkPeriod;
        return shownStart - static_cast<int>(past);
    }
} // namespace

GenericAppDocument::GenericAppDocument(const Setup& canvasSetup) : setup(canvasSetup), checkTile(makeCheckTile())
{
    setName("GenericAppDocument");
    for (size_t i = 0; i < shadowPieces.size(); ++i)
        shadowPieces[i] = SxKitImages::get().getUIImage(shadowPieceNames[i]);
    if (setup.showsPlaceholder)
    {
        placeholder = std::make_unique<juce::ImageComponent>("placeholder");
        placeholder->setImage(SxKitImages::get().getUIImage("canvas_placeholder"),
                              juce::RectanglePlacement::stretchToFit);
        placeholder->setSize(placeholderSide, placeholderSide);
        placeholder->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*placeholder);
    }
}

GenericAppDocument::~GenericAppDocument()
{
    stopTimer(animationTimerId);
}

// ---- Images

void GenericAppDocument::makeCopy(SxImageRgbaBytes& image, juce::Image& copy, const SxBounds* box)
{
    if (copy.isValid() && copy.getWidth() == image.width && copy.getHeight() == image.height)
    {
        image.copyToImage(copy, box != nullptr ? *box : SxBounds());
        copy.getPixelData()->sendDataChangeMessage();
    }
    else
    {
        image.toImage(copy);
    }
}

void GenericAppDocument::showImage(SxImageRgbaBytes* image)
{
    const juce::MessageManagerLock lock;
    if (image != nullptr && !image->isEmpty())
        makeCopy(*image, shownFrameworkImage, nullptr);
    else
        shownFrameworkImage = juce::Image();
    show(image);
}

void GenericAppDocument::showImage(SxImageRgbaBytes* image, const juce::Image& copy)
{
    const juce::MessageManagerLock lock;
    jassert(image == nullptr || (copy.getWidth() == image->width && copy.getHeight() == image->height));
    shownFrameworkImage = image != nullptr ? copy : juce::Image();
    show(image);
}

void GenericAppDocument::show(SxImageRgbaBytes* image)
{
    setImage(nullptr);
    if (placeholder != nullptr)
    {
        removeChildComponent(placeholder.get());
        placeholder.reset();
    }
    shownImage = image;
    repaint();
}

void GenericAppDocument::setImage(SxImageRgbaBytes* image)
{
    const juce::MessageManagerLock lock;
    if (image == nullptr && !replacement.image)
        return;
    replacement.image = SxRef<SxImageRgbaBytes>::share(image);
    if (image != nullptr && !image->isEmpty())
        makeCopy(*image, replacement.copy, nullptr);
    else
        replacement.copy = juce::Image();
    repaint();
}

void GenericAppDocument::setImageRegion(SxImageRgbaBytes* image, const SxBounds* box)
{
    const juce::MessageManagerLock lock;
    if (image == nullptr && !overlay.image)
        return;
    const bool same = image != nullptr && overlay.image.get() == image;
    overlay.image = SxRef<SxImageRgbaBytes>::share(image);
    if (image != nullptr && !image->isEmpty())
        makeCopy(*image, overlay.copy, same ? box : nullptr);
    else
        overlay.copy = juce::Image();
    repaint();
}

void GenericAppDocument::updateRegion(const SxBounds& box)
{
    if (shownImage == nullptr || shownImage->isEmpty())
        return;
    setImage(nullptr);

    const juce::MessageManagerLock lock;
    const float maxX = static_cast<float>(shownImage->width - 1);
    const float maxY = static_cast<float>(shownImage->height - 1);
    SxBounds region(0.0f, 0.0f, maxX, maxY);
    if (!box.isEmpty())
        region = SxBounds(juce::jlimit(0.0f, maxX, box.left), juce::jlimit(0.0f, maxY, box.top),
                          juce::jlimit(0.0f, maxX, box.right), juce::jlimit(0.0f, maxY, box.bottom));
    makeCopy(*shownImage, shownFrameworkImage, &region);

    const int left = static_cast<int>(std::floor(region.left) * zoom + offsetX);
    const int top = static_cast<int>(std::floor(region.top) * zoom + offsetY);
    const int right = static_cast<int>(std::ceil(std::ceil(region.right + 1.0f) * zoom + offsetX));
    const int bottom = static_cast<int>(std::ceil(std::ceil(region.bottom + 1.0f) * zoom + offsetY));
    repaint(left, top, right - left, bottom - top);
    if (juce::ComponentPeer* peer = getPeer())
        peer->performAnyPendingRepaintsNow();
}

SxBounds GenericAppDocument::getImageBounds() const
{
    if (shownImage == nullptr)
        return SxBounds(0.0f, 0.0f, 0.0f, 0.0f);
    return SxBounds(0.0f, 0.0f, static_cast<float>(shownImage->width - 1), static_cast<float>(shownImage->height - 1));
}

SxBounds GenericAppDocument::displayBox(const juce::Image& drawn, float x, float y) const
{
    const int w = drawn.getWidth();
    const int h = drawn.getHeight();
    SxBounds box(0.0f, 0.0f, static_cast<float>(w - 1), static_cast<float>(h - 1));
    box.fitInside(SxBounds(0.0f, 0.0f, static_cast<float>(static_cast<int>(static_cast<float>(w) * zoom) - 1),
                           static_cast<float>(static_cast<int>(static_cast<float>(h) * zoom) - 1)));
    return SxBounds(box.left + x, box.top + y, box.right + x, box.bottom + y);
}

SxBounds GenericAppDocument::getVisibleImageRect() const
{
    if (shownImage == nullptr || !shownFrameworkImage.isValid())
        return SxBounds(0.0f, 0.0f, 0.0f, 0.0f);
    return displayBox(shownFrameworkImage, offsetX, offsetY);
}

juce::Point<float> GenericAppDocument::getImageSize() const
{
    if (shownImage == nullptr)
        return {};
    return { static_cast<float>(shownImage->width), static_cast<float>(shownImage->height) };
}

float GenericAppDocument::getDetailScale() const
{
    if (shownImage == nullptr)
        return 0.0f;
    return static_cast<float>(juce::jmax(shownImage->width, shownImage->height)) / 1024.0f;
}

// ---- Transform

juce::Point<float> GenericAppDocument::imageToView(juce::Point<float> imagePoint) const
{
    return { imagePoint.x * zoom + offsetX, imagePoint.y * zoom + offsetY };
}

SxBounds GenericAppDocument::imageToView(const SxBounds& imageBox) const
{
    return SxBounds(imageBox.left * zoom + offsetX, imageBox.top * zoom + offsetY, imageBox.right * zoom + offsetX,
                    imageBox.bottom * zoom + offsetY);
}

juce::Point<float> GenericAppDocument::viewToImage(juce::Point<float> viewPoint) const
{
    return { viewPoint.x / zoom - offsetX / zoom, viewPoint.y / zoom - offsetY / zoom };
}

// ---- Zoom and pan

float GenericAppDocument::zoomStepAbove(float z)
{
    if (z >= 4.0f)
        return 8.0f;
    if (z >= 2.0f)
        return 4.0f;
    if (z >= 1.0f)
        return 2.0f;
    if (z >= 0.75f)
        return 1.0f;
    if (z >= 0.5f)
        return 0.75f;
    if (z >= 0.25f)
        return 0.5f;
    if (z >= 0.125f)
        return 0.25f;
    return 0.125f;
}

float GenericAppDocument::zoomStepBelow(float z)
{
    if (z <= 0.25f)
        return 0.125f;
    if (z <= 0.5f)
        return 0.25f;
    if (z <= 0.75f)
        return 0.5f;
    if (z <= 1.0f)
        return 0.75f;
    if (z <= 2.0f)
        return 1.0f;
    if (z <= 4.0f)
        return 2.0f;
    if (z <= 8.0f)
        return 4.0f;
    if (z <= 16.0f)
        return 8.0f;
    return 16.0f;
}

juce::Point<float> GenericAppDocument::getOffsetsForZoom(float newZoom) const
{
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    return { (offsetX - width * 0.5f) / zoom * newZoom + width * 0.5f,
             (offsetY - height * 0.5f) / zoom * newZoom + height * 0.5f };
}

void GenericAppDocument::changed()
{
    repaint();
    if (currentTool != nullptr)
        currentTool->buildBrush();
}

void GenericAppDocument::zoomKeepingCentre(float newZoom)
{
    const juce::Point<float> offsets = getOffsetsForZoom(newZoom);
    zoom = newZoom;
    offsetX = offsets.x;
    offsetY = offsets.y;
}

void GenericAppDocument::zoomIn()
{
    zoomKeepingCentre(zoomStepAbove(zoom));
    changed();
}

void GenericAppDocument::zoomOut()
{
    zoomKeepingCentre(zoomStepBelow(zoom));
    changed();
}

void GenericAppDocument::applyPanMargin()
{
    const juce::Point<float> size = getImageSize();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (offsetX >= width - panMargin)
        offsetX = width - panMargin;
    if (size.x * zoom + offsetX <= panMargin)
        offsetX = panMargin - size.x * zoom;
    if (offsetY >= height - panMargin)
        offsetY = height - panMargin;
    if (size.y * zoom + offsetY <= panMargin)
        offsetY = panMargin - size.y * zoom;
}

void GenericAppDocument::setZoom(float newZoom, bool animated)
{
    if (shownImage == nullptr)
        return;
    if (animated)
    {
        const float target = zoomStepAbove(newZoom);
        const juce::Point<float> size = getImageSize();
        animateTo(target, (static_cast<float>(getWidth()) - size.x * target) * 0.5f,
                  (static_cast<float>(getHeight()) - size.y * target) * 0.5f);
        return;
    }
    zoomKeepingCentre(newZoom);
    applyPanMargin();
    changed();
}

void GenericAppDocument::zoomAroundPoint(float newZoom, juce::Point<float> viewPoint, bool animated)
{
    if (!animated)
    {
        setZoom(newZoom, false);
        return;
    }
    const juce::Point<float> offsets = getOffsetsForZoom(newZoom);
    const float factor = newZoom / zoom * 0.5f;
    const float halfWidth = static_cast<float>(getWidth() / 2);
    const float halfHeight = static_cast<float>(getHeight() / 2);
    animateTo(newZoom, offsets.x + factor * (halfWidth - viewPoint.x), offsets.y + factor * (halfHeight - viewPoint.y));
}

void GenericAppDocument::fitToView(bool animated)
{
    if (shownImage == nullptr)
        return;
    const juce::Point<float> size = getImageSize();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    const float fit = juce::jmin(width * 0.95f / size.x, height * 0.95f / size.y);
    const float x = (width - size.x * fit) * 0.5f;
    const float y = (height - size.y * fit) * 0.5f;
    if (animated)
    {
        animateTo(fit, x, y);
        return;
    }
    zoom = fit;
    offsetX = x;
    offsetY = y;
    changed();
}

void GenericAppDocument::showActualSize()
{
    if (shownImage == nullptr)
        return;
    const juce::Point<float> size = getImageSize();
    zoom = 1.0f;
    offsetX = (static_cast<float>(getWidth()) - size.x) * 0.5f;
    offsetY = (static_cast<float>(getHeight()) - size.y) * 0.5f;
    changed();
}

void GenericAppDocument::panBy(juce::Point<float>& delta)
{
    if (shownImage == nullptr)
        return;
    const juce::Point<float> size = getImageSize();
    const float width = static_cast<float>(getWidth());
    const float height = static_cast<float>(getHeight());
    if (delta.x + offsetX >= width - panMargin)
    {
        delta.x = 0.0f;
        offsetX = width - panMargin;
    }
    if (size.x * zoom + delta.x + offsetX <= panMargin)
    {
        delta.x = 0.0f;
        offsetX = panMargin - size.x * zoom;
    }
    if (delta.y + offsetY >= height - panMargin)
    {
        delta.y = 0.0f;
        offsetY = height - panMargin;
    }
    if (size.y * zoom + delta.y + offsetY <= panMargin)
    {
        delta.y = 0.0f;
        offsetY = panMargin - size.y * zoom;
    }
    offsetX += delta.x;
    offsetY += delta.y;
    repaint();
}

void GenericAppDocument::animateTo(float targetZoom, float targetX, float targetY)
{
    animation = ZoomAnimation();
    animation.startZoom = zoom;
    animation.startX = offsetX;
    animation.startY = offsetY;
    animation.zoomChange = targetZoom - zoom;
    animation.xChange = targetX - offsetX;
    animation.yChange = targetY - offsetY;
    startTimer(animationTimerId, animationIntervalMs);
}

void GenericAppDocument::timerCallback(int timerId)
{
    if (timerId != animationTimerId)
        return;
    stopTimer(animationTimerId);
    const juce::uint32 now = sx::millisecondCounter();
    if (animation.startTime == 0)
        animation.startTime = now;
    animation.elapsed = juce::jmin(animation.duration, animation.elapsed + static_cast<int>(now - animation.startTime));

    const float s =
        std::sin(static_cast<float>(animation.elapsed) / static_cast<float>(animation.duration) * 1.5707964f);
    zoom = animation.startZoom + s * animation.zoomChange;
    offsetX = std::trunc(animation.startX + s * animation.xChange);
    offsetY = std::trunc(animation.startY + s * animation.yChange);
    changed();
    if (animation.elapsed < animation.duration)
        startTimer(animationTimerId, animationIntervalMs);
}

void GenericAppDocument::resized()
{
    if (placeholder != nullptr)
        placeholder->setTopLeftPosition(getWidth() / 2 - placeholderSide / 2, getHeight() / 2 - placeholderSide / 2);
    if (lastWidth != 0 || lastHeight != 0)
    {
        offsetX += static_cast<float>(getWidth() - lastWidth) * 0.5f;
        offsetY += static_cast<float>(getHeight() - lastHeight) * 0.5f;
    }
    lastWidth = getWidth();
    lastHeight = getHeight();
}

void GenericAppDocument::buttonClicked(juce::Button* button)
{
    if (button->getName() == "zoomOutButton")
        zoomOut();
    else if (button->getName() == "zoomInButton")
        zoomIn();
}

// ---- Pointers

CanvasTool* GenericAppDocument::toolForEvents()
{
    if (currentTool == nullptr || !currentTool->isSelected() || shownImage == nullptr)
        return nullptr;
    currentTool->setDocument(this);
    return currentTool;
}

CanvasTool* GenericAppDocument::toolForDrawing()
{
    return hideToolOverlays ? nullptr : toolForEvents();
}

HeldToolOverlays::View GenericAppDocument::currentView() const
{
    return { getWidth(), getHeight(), zoom, offsetX, offsetY };
}

const juce::Image& GenericAppDocument::drawnImage() const
{
    return replacement.copy.isValid() ? replacement.copy : shownFrameworkImage;
}

SxBounds GenericAppDocument::drawnBox() const
{
    return displayBox(drawnImage(), std::trunc(offsetX), std::trunc(offsetY));
}

void GenericAppDocument::holdToolOverlays()
{
    const bool drawable = shownImage != nullptr && shownFrameworkImage.isValid();
    heldOverlays.hold(drawable ? toolForDrawing() : nullptr, currentView(), drawable ? drawnBox() : SxBounds(),
                      juce::Component::getApproximateScaleFactorForComponent(this));
}

void GenericAppDocument::releaseToolOverlays()
{
    heldOverlays.release();
    repaint();
}

void GenericAppDocument::mouseDown(const juce::MouseEvent& event)
{
    const PointerEvent pointer = PointerEvent::fromMouseEvent(event);
    activePointers.pressed(pointer);
    if (CanvasTool* tool = toolForEvents())
        tool->documentMouseDown(pointer);
}

void GenericAppDocument::mouseDrag(const juce::MouseEvent& event)
{
    const PointerEvent pointer = PointerEvent::fromMouseEvent(event);
    activePointers.dragged(pointer);
    if (CanvasTool* tool = toolForEvents())
        tool->documentMouseDrag(pointer);
}

void GenericAppDocument::mouseUp(const juce::MouseEvent& event)
{
    const PointerEvent pointer = PointerEvent::fromMouseEvent(event);
    activePointers.released(pointer);
    if (CanvasTool* tool = toolForEvents())
        tool->documentMouseUp(pointer);
}

void GenericAppDocument::mouseMove(const juce::MouseEvent& event)
{
    if (CanvasTool* tool = toolForEvents())
        tool->documentMouseMove(PointerEvent::fromMouseEvent(event));
}

void GenericAppDocument::mouseEnter(const juce::MouseEvent& event)
{
    if (CanvasTool* tool = toolForEvents())
        tool->documentMouseEnter(PointerEvent::fromMouseEvent(event));
}

void GenericAppDocument::mouseExit(const juce::MouseEvent& event)
{
    if (CanvasTool* tool = toolForEvents())
        tool->documentMouseExit(PointerEvent::fromMouseEvent(event));
}

// ---- Drawing

void GenericAppDocument::drawShadow(juce::Graphics& g, const SxBounds& box) const
{
    const int xl = static_cast<int>(box.left) + 5;
    const int xr = static_cast<int>(box.right) - 3;
    const int yt = static_cast<int>(box.top) + 5;
    const int yb = static_cast<int>(box.bottom) - 3;
    g.setOpacity(0.7f);
    g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
    const auto draw = [&g](const juce::Image& piece, int x, int y, int width, int height)
    {
        if (piece.isValid())
            g.drawImage(piece, x, y, width, height, 0, 0, piece.getWidth(), piece.getHeight());
    };
    const auto halfW = [this](size_t i) { return shadowPieces[i].getWidth() / 2; };
    const auto halfH = [this](size_t i) { return shadowPieces[i].getHeight() / 2; };
    draw(shadowPieces[0], xl - halfW(0), yt - halfH(0), halfW(0), halfH(0));
    draw(shadowPieces[1], xr, yt - halfH(1), halfW(1), halfH(1));
    draw(shadowPieces[2], xl - halfW(2), yb, halfW(2), halfH(2));
    draw(shadowPieces[3], xr, yb, halfW(3), halfH(3));
    draw(shadowPieces[4], xl, yt - halfH(4), xr - xl, halfH(4));
    draw(shadowPieces[5], xl, yb, xr - xl, halfH(5));
    draw(shadowPieces[6], xl - halfW(6), yt, halfW(6), yb - yt);
    draw(shadowPieces[7], xr, yt, halfW(7), yb - yt);
    g.setOpacity(1.0f);
}

void GenericAppDocument::drawBackdrop(juce::Graphics& g, juce::Rectangle<int> area) const
{
    // Only the part being painted, with the tile laid from the pattern's start
    // nearest it: the image's box can reach far past the view.
    const juce::Rectangle<int> shown = area.getIntersection(g.getClipBounds());
    if (shown.isEmpty())
        return;
    const juce::Graphics::ScopedSaveState state(g);
    g.setColour(juce::Colour(120, 120, 120));
    g.fillRect(shown);
    g.setTiledImageFill(checkTile, tileStart(area.getX(), shown.getX()), tileStart(area.getY(), shown.getY()), 1.0f);
    g.fillRect(shown);
    g.setColour(backdropColour(setup.settings));
    g.fillRect(shown);
}

void GenericAppDocument::paint(juce::Graphics& g)
{
    if (shownImage == nullptr || !shownFrameworkImage.isValid())
        return;
    const bool overlaysHeld = heldOverlays.isHeld();
    if (overlaysHeld)
        heldOverlays.drawUnder(g, currentView());
    else if (CanvasTool* tool = toolForDrawing())
        tool->paintUnderImage(g);

    const juce::Image& drawn = drawnImage();
    const SxBounds box = drawnBox();
    drawShadow(g, box);
    const juce::Rectangle<int> area = box.toIntRectangle();
    if (setup.drawsBackdrop)
        drawBackdrop(g, area);

    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    g.drawImage(drawn, area.toFloat());
    if (overlay.copy.isValid())
        g.drawImage(overlay.copy, area.toFloat());

    if (setup.layers != nullptr && setup.layers->getSelectedLayers().size() == 1)
        if (Layer* selected = setup.layers->getSelectedLayer())
            selected->paintCanvasOverlay(g, *this, box.toRectangle(),
                                         juce::Rectangle<float>(0.0f, 0.0f, static_cast<float>(getWidth() - 1),
                                                                static_cast<float>(getHeight() - 1)));

    if (overlaysHeld)
        heldOverlays.drawOver(g, currentView());
    else if (CanvasTool* tool = toolForDrawing())
        tool->paintOverImage(g, box);
}
