/*
 * Holds what stickers share: a placement on the canvas, a picture, saving and loading, and an
 * editor panel shown in a call-out. Saved positions carry the size of the image they were made on,
 * so loading can refit them to the current one. The panel is built on demand through the virtual
 * buildEditor and outlives the call-out, which only borrows it. The canvas document is looked up
 * by update, so an item without one needs that call before its call-out can open.
 */
#include "SxFunItem.h"

#include "SxAppHost.h"
#include "SxCallOutBox.h"
#include "SxDeferredDelete.h"
#include "SxPanelComponent.h"
#include "SxPropertySet.h"
#include "ToolDocument.h"

#include <cmath>

namespace sx
{
    PlacementFit fitSavedLayout(juce::Point<float> saved, juce::Point<float> current)
    {
        const auto usable = [](float v) { return std::isfinite(v) && v > 0.0f; };
        if (!usable(saved.x) || !usable(saved.y) || !usable(current.x) || !usable(current.y))
            return {};

        PlacementFit fit;
        // The smaller ratio keeps the whole saved layout inside, and the rest is split evenly:
        // 1000 x 500 on 500 x 500 gives scale 0.5 and offset (0, 125).
        fit.scale = juce::jmin(current.x / saved.x, current.y / saved.y);
        fit.offset = { (current.x - saved.x * fit.scale) * 0.5f, (current.y - saved.y * fit.scale) * 0.5f };
        return fit;
    }

    float readFiniteFloat(const SxPropertySet& set, const juce::String& key, float fallback)
    {
        const auto value = static_cast<float>(set.getDoubleValue(key, fallback));
        return std::isfinite(value) ? value : fallback;
    }
} // namespace sx

namespace
{
    juce::Point<float> workingImageSize()
    {
        auto* host = SxAppHost::getInstance();
        auto* preview = host != nullptr ? host->getPreviewImage() : nullptr;
        // The zero size counts as unusable in fitSavedLayout, which then answers with its default
        // fit.
        if (preview == nullptr)
            return {};
        return { static_cast<float>(preview->width), static_cast<float>(preview->height) };
    }
} // namespace

SxFunItem::SxFunItem() : SxPlacement({ 0.0f, 0.0f }, { 1.0f, 1.0f }, 0.0)
{
}

SxFunItem::~SxFunItem()
{
    closeCallOutSilently();
}

void SxFunItem::copyFrom(const SxFunItem& other)
{
    static_cast<SxPlacement&>(*this) = other;
    document = other.document;
    imageFileName = other.imageFileName;
    ownsImage = other.ownsImage;
    // Only an owned picture is cloned; otherwise both items refer to the same one.
    if (other.ownsImage && other.image)
        image = SxRef<SxImageRgbaBytes>::adopt(other.image->clone());
    else
        image = other.image;
    isCurrentlyLocked = other.isCurrentlyLocked;
    showsEditHandle = other.showsEditHandle;
    showsLockHandle = other.showsLockHandle;
    showsCloseHandle = other.showsCloseHandle;
    showsCloneHandle = other.showsCloneHandle;
    showsResetHandle = other.showsResetHandle;
    hasTitleBar = other.hasTitleBar;
    isFreeFormAspect = other.isFreeFormAspect;
    // Comes last because the panel's layout depends on hasTitleBar, copied above.
    createEditorPanel();
}

std::unique_ptr<SxFunItem> SxFunItem::createInstance() const
{
    return std::make_unique<SxFunItem>();
}

void SxFunItem::setImage(SxImageRgbaBytes* picture, bool ownedCopy)
{
    // Nothing is cloned here; the flag decides whether copyFrom clones the picture later.
    image = SxRef<SxImageRgbaBytes>::share(picture);
    ownsImage = ownedCopy;
}

void SxFunItem::loadFrom(const SxPropertySet& set)
{
    imageFileName = set.getValue("placementImageFileName", {});
    const juce::Point<float> saved(sx::readFiniteFloat(set, "imageSize.x", 0.0f),
                                   sx::readFiniteFloat(set, "imageSize.y", 0.0f));
    const auto fit = sx::fitSavedLayout(saved, workingImageSize());

    const juce::Point<float> savedSize(sx::readFiniteFloat(set, "scaleX", 0.0f),
                                       sx::readFiniteFloat(set, "scaleY", 0.0f));
    const juce::Point<float> savedCentre(sx::readFiniteFloat(set, "centerX", 0.0f),
                                         sx::readFiniteFloat(set, "centerY", 0.0f));
    // With scale 0.5 and offset (0, 125) a saved centre (200, 100) lands at (100, 175); the size
    // is only scaled and the angle is passed on as read.
    takeUsableValues(fit.offset + savedCentre * fit.scale, savedSize * fit.scale,
                     sx::readFiniteFloat(set, "orientation", 0.0f));
    updateCorners();

    isCurrentlyLocked = set.getBoolValue("isCurrentlyLocked", false);
    isFreeFormAspect = set.getIntValue("isFreeFormAspect", 1) != 0;
}

void SxFunItem::saveTo(SxPropertySet& set) const
{
    if (imageFileName.isNotEmpty())
        set.setString("placementImageFileName", imageFileName);
    // Stored with the placement so that loadFrom can rescale it when the working image has another
    // size.
    const auto imageSize = workingImageSize();
    set.setFloat("imageSize.x", imageSize.x);
    set.setFloat("imageSize.y", imageSize.y);
    set.setFloat("scaleX", size.x);
    set.setFloat("scaleY", size.y);
    set.setFloat("centerX", center.x);
    set.setFloat("centerY", center.y);
    set.setFloat("orientation", static_cast<float>(orientation));
    set.setBool("isCurrentlyLocked", isCurrentlyLocked);
    set.setInt("isFreeFormAspect", isFreeFormAspect ? 1 : 0);
}

juce::Point<float> SxFunItem::getInitialSize() const
{
    auto* host = SxAppHost::getInstance();
    const float detailScale = host != nullptr ? host->getDetailScale() : 1.0f;
    const float height = 150.0f * detailScale;
    const auto* picture = getImage();
    // Without a picture, or with one of zero height, the aspect is 1 and the item starts square.
    const float aspect = picture != nullptr && picture->height > 0
                             ? static_cast<float>(picture->width) / static_cast<float>(picture->height)
                             : 1.0f;
    return { height * aspect, height };
}

bool SxFunItem::editorFitsInWindow() const
{
    auto* host = SxAppHost::getInstance();
    auto* main = host != nullptr ? host->getMainComponent() : nullptr;
    // The panel needs 150 to spare in height: one 330 high asks for a main component of at least
    // 480.
    return main != nullptr && main->getHeight() >= getEditorSize().y + 150;
}

void SxFunItem::createEditorPanel()
{
    if (hasEditor)
        return;

    updateCorners();
    const auto editorSize = getEditorSize();
    editorPanel = std::make_unique<SxPanelComponent>(false);
    editorPanel->setSize(editorSize.x, editorSize.y);
    if (hasTitleBar)
    {
        editorPanel->setTitle({});
        editorPanel->buildFrame();
    }

    auto* content = new SxComponent({});
    editorPanel->addAndMakeVisible(content);
    // The title bar layout leaves margins of 10 at the sides, 30 above and 14 below (44 - 30).
    if (hasTitleBar)
        content->setBounds(10, 30, editorSize.x - 20, editorSize.y - 44);
    else
        content->setBounds(0, 0, editorSize.x, editorSize.y);

    buildEditor(*content);
    hasEditor = true;
    update();
}

void SxFunItem::showEditorCallOut()
{
    if (!hasEditor)
        return;
    update();
    openCallOut();
}

bool SxFunItem::openCallOut()
{
    auto* host = SxAppHost::getInstance();
    auto* canvas = dynamic_cast<juce::Component*>(document);
    // viewBounds reads document unchecked and relies on this test: a null document also gives a
    // null canvas.
    if (callOutBox != nullptr || editorPanel == nullptr || host == nullptr || canvas == nullptr)
        return false;

    callOutBox = std::make_unique<SxCallOutBox>(*editorPanel, viewBounds(), canvas, false);
    callOutBox->callback = this;
    host->beginModalPanel(callOutBox.get(), false);
    return true;
}

juce::Rectangle<int> SxFunItem::viewBounds() const
{
    const auto box = getBounds();
    const float zoom = document->getZoom();
    const float dx = document->getOffsetX();
    const float dy = document->getOffsetY();
    const int x = static_cast<int>(box.left * zoom + dx);
    const int y = static_cast<int>(box.top * zoom + dy);
    const int right = static_cast<int>(box.right * zoom + dx);
    const int bottom = static_cast<int>(box.bottom * zoom + dy);
    // The box's edges are inclusive, hence the + 1: left 10 and right 19 at zoom 2 and offset 5
    // give 25 to 43, a width of 19.
    return { x, y, right - x + 1, bottom - y + 1 };
}

void SxFunItem::controlChanged(juce::Component* sender)
{
    if (sender == nullptr || sender != callOutBox.get())
        return;

    // The panel leaves first, so that it survives the box and can be shown again.
    callOutBox->removeChildComponent(editorPanel.get());
    // Deletion waits because the box may be the caller of this method; release empties the
    // pointer, so that openCallOut can open a new one.
    sx::deleteAfterCurrentMessage(callOutBox.release());
    editingEnded();
}

void SxFunItem::closeCallOutSilently()
{
    if (callOutBox == nullptr)
        return;

    // Cleared first, so that ending the modal state can't come back through controlChanged and
    // report the end of editing.
    callOutBox->callback = nullptr;
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(callOutBox.get());
    callOutBox->removeChildComponent(editorPanel.get());
    sx::deleteAfterCurrentMessage(callOutBox.release());
}

bool SxFunItem::toggleLocked()
{
    isCurrentlyLocked = !isCurrentlyLocked;
    return isCurrentlyLocked;
}

void SxFunItem::update()
{
    for (auto* entry : updateList)
        entry->update();
    // A document already set, for example by copyFrom, is kept.
    if (document == nullptr)
        if (auto* host = SxAppHost::getInstance())
            document = host->getCanvasDocument();
}
