/*
 * A picture slot made of two buttons: the large one opens a file chooser, the small one over its
 * corner removes the picture. Chosen and dropped files take the same path: the file is decoded, a
 * thumbnail is shown, and then the callbacks are told. Clearing resets the display first and tells
 * them afterwards. Each round of calls runs over a copy of the callback list, so that callbacks
 * may register or unregister while it runs. The slot keeps plain pointers to its callbacks and
 * never deletes them.
 */
#include "SxCustomImageComponent.h"

#include "ImageChooser.h"
#include "ImageFileLoading.h"
#include "ImageRGBAPixelData.h"
#include "SxImageButton.h"
#include "SxImageFileDrop.h"
#include "SxKitImages.h"

#include <algorithm>

namespace
{
    // Filter numbers of SxImageRgbaBytes::drawScaled.
    constexpr int previewFilter = 1;
    constexpr int thumbnailFilter = 3;

    SxBounds wholeBox(const SxImageRgbaBytes& image)
    {
        // Edges are the first and last pixel positions, not the size: a 100 x 50 picture gives (0,
        // 0, 99, 49).
        return { 0.0f, 0.0f, static_cast<float>(image.width - 1), static_cast<float>(image.height - 1) };
    }

    // The picture fitted into a previewSize square, one pixel wider and higher
    // than the fitted box; null when it cannot be made.
    SxRef<SxImageRgbaBytes> makePreview(const SxImageRgbaBytes& picture)
    {
        SxBounds fitted(0.0f, 0.0f, static_cast<float>(picture.width), static_cast<float>(picture.height));
        const float side = static_cast<float>(SxCustomImageComponent::previewSize);
        fitted.fitInside({ 0.0f, 0.0f, side, side });
        // The casts cut fractions off before 1 is added: a fitted width of 120.6 makes 121 pixels,
        // and wholeBox then runs from 0 to 120.
        auto preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(
            static_cast<int>(fitted.right - fitted.left) + 1, static_cast<int>(fitted.bottom - fitted.top) + 1));
        if (preview && !preview->isEmpty())
            preview->drawScaled(picture, wholeBox(picture), wholeBox(*preview), previewFilter);
        return preview;
    }
} // namespace

SxCustomImageComponent::SxCustomImageComponent(const juce::String& componentName) : SxComponent(componentName)
{
    imageButton = new SxImageButton("SxCustomImageComponentImageButton");
    addAndMakeVisible(imageButton);
    imageButton->addListener(this);

    closeButton = new SxImageButton("SxCustomImageComponentCloseButton");
    const juce::Image close = SxKitImages::get().getUIImage("butn_close");
    sx::setButtonImages(*closeButton, false, true, true, close, 1.0f, {}, close, 1.0f, {}, close, 0.7f, {});
    // Added hidden; setThumbnail shows it once there is a picture to remove.
    addChildComponent(closeButton);
    closeButton->addListener(this);

    setThumbnail(nullptr);
}

SxCustomImageComponent::~SxCustomImageComponent()
{
    // The buttons were made with plain new, so they are deleted here as children.
    deleteChildrenLastFirst(*this);
}

juce::Button* SxCustomImageComponent::getCloseButton() const
{
    return closeButton;
}

juce::ImageButton* SxCustomImageComponent::getImageButton() const
{
    return imageButton;
}

void SxCustomImageComponent::addCallback(SxCustomImageComponentCallback* callback)
{
    // Null and repeated registrations are ignored, so a callback is told once per event.
    if (callback != nullptr && std::find(callbacks.begin(), callbacks.end(), callback) == callbacks.end())
        callbacks.push_back(callback);
}

void SxCustomImageComponent::removeCallback(SxCustomImageComponentCallback* callback)
{
    callbacks.erase(std::remove(callbacks.begin(), callbacks.end(), callback), callbacks.end());
}

void SxCustomImageComponent::resized()
{
    imageButton->setBounds(getLocalBounds());
    closeButton->setBounds(getWidth() - closeButtonSize, 0, closeButtonSize, closeButtonSize);
}

void SxCustomImageComponent::showOnImageButton(const juce::Image& picture)
{
    sx::setButtonImages(*imageButton, false, true, true, picture, 0.9f, {}, picture, 1.0f, {}, picture, 1.0f, {});
}

void SxCustomImageComponent::setThumbnail(SxImageRgbaBytes* picture)
{
    if (!picture || picture->isEmpty())
    {
        // Leaves the close button as it is; clearCustomImage hides it itself.
        pictureShown = false;
        showOnImageButton(SxKitImages::get().getUIImage("box_big_drag_here"));
        return;
    }
    auto thumbnail = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(thumbnailSize, thumbnailSize));
    // When no thumbnail can be made, the slot goes on showing what it showed before.
    if (!thumbnail || thumbnail->isEmpty())
        return;
    // Becomes the destination box once fitAround has changed it; the source passed to drawScaled
    // is a fresh wholeBox of the picture.
    SxBounds cover = wholeBox(*picture);
    const float last = static_cast<float>(thumbnailSize - 1);
    cover.fitAround({ 0.0f, 0.0f, last, last });
    thumbnail->drawScaled(*picture, wholeBox(*picture), cover, thumbnailFilter);
    pictureShown = true;
    showOnImageButton(juce::Image(new ImageRGBAPixelData(*thumbnail)));
    closeButton->setVisible(true);
    // The image button fills the whole slot, so the close button has to lie above it. False keeps
    // the keyboard focus where it is.
    closeButton->toFront(false);
}

void SxCustomImageComponent::loadCustomImage(const juce::String& path)
{
    const juce::File file = path.isNotEmpty() ? juce::File(path) : juce::File();
    // The file is decoded before anything changes, whoever wants the picture: marking the slot
    // as holding a picture it could not read, and telling the callbacks that only take the path
    // that this file was chosen, would report a failed load as a success.
    auto picture = SxRef<SxImageRgbaBytes>::adopt(path.isNotEmpty() ? loadImageFile(file) : nullptr);
    // A failed load ends here with the old picture still shown and no callback told.
    if (!picture || picture->isEmpty())
        return;

    // The thumbnail shows even when no callback wants the picture: otherwise a slot that holds
    // a picture would go on showing the empty "drag here" box under its close button.
    const auto preview = makePreview(*picture);
    if (!preview || preview->isEmpty())
        return;
    // The thumbnail is scaled from the preview, while the callbacks below get copies of the full
    // picture.
    setThumbnail(preview.get());

    const juce::String shownPath = file.existsAsFile() ? path : juce::String();
    // The list may change while callbacks run.
    const auto told = callbacks;
    for (auto* callback : told)
    {
        // Such a callback gets the path alone. A null picture therefore does not by itself mean
        // that the slot was cleared; clearCustomImage sends null with an empty path.
        if (!callback->wantsCustomImage())
        {
            callback->customImageChosen(nullptr, shownPath);
            continue;
        }
        // Each callback gets its own clone, so changes to one reach neither the others nor the
        // decoded picture. If cloning fails, that callback is passed over and the round goes on.
        auto copy = SxRef<SxImageRgbaBytes>::adopt(picture->clone());
        if (copy)
            callback->customImageChosen(copy.get(), shownPath);
    }
}

void SxCustomImageComponent::clearCustomImage()
{
    pictureShown = false;
    closeButton->setVisible(false);
    setThumbnail(nullptr);
    const auto told = callbacks;
    for (auto* callback : told)
        callback->customImageChosen(nullptr, {});
}

void SxCustomImageComponent::chooseCustomImage()
{
    // The slot may be deleted while the chooser is open; the pointer is then null and the answer
    // is dropped.
    juce::Component::SafePointer<SxCustomImageComponent> self(this);
    chooseImageFile(
        [self](const juce::File& chosen)
        {
            auto* slot = self.getComponent();
            if (slot == nullptr)
                return;
            // An empty file stands for a cancelled chooser: the slot keeps its picture and the
            // callbacks hear only of the cancelling.
            if (chosen == juce::File())
            {
                const auto told = slot->callbacks;
                for (auto* callback : told)
                    callback->customImageChooserCancelled();
            }
            else
                slot->loadCustomImage(chosen.getFullPathName());
        });
}

void SxCustomImageComponent::buttonClicked(juce::Button* button)
{
    if (button != closeButton)
    {
        chooseCustomImage();
        return;
    }
    // On removal a callback is told twice: first customImageRemoved, while the picture still
    // shows, then customImageChosen with null and an empty path from clearCustomImage.
    const auto told = callbacks;
    for (auto* callback : told)
        callback->customImageRemoved();
    clearCustomImage();
}

bool SxCustomImageComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return std::any_of(files.begin(), files.end(), sx::hasImageFileEnding);
}

void SxCustomImageComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // Takes the first file of the drop; from here it is handled like a chosen one.
    loadCustomImage(sx::droppedFile(files.isEmpty() ? juce::String() : files[0]).getFullPathName());
}
