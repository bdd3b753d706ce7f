/*
 * Runs one crop box at a time, from reading the raw copy of the photo to replacing the document's
 * picture. The owner opens the box and passes control callbacks to handle, which tells it whether
 * they concerned the crop. Applying only dismisses the box; the teardown happens in close, when
 * the box itself arrives as sender. The last rectangle and mode outlast the box and are put into
 * the next one.
 */
#include "CropFlow.h"

#include "CropGeometry.h"
#include "PhotoDocument.h"
#include "SxAppHost.h"

CropFlow::CropFlow(MainScreenServices& screenServices, SxControlChangedCallback& changeCallback, juce::File rawCopy)
    : services(screenServices), callback(changeCallback), rawCopyFile(std::move(rawCopy))
{
}

CropFlow::~CropFlow()
{
    // Cut off first, so the box can't call back while this object is being destroyed.
    if (box != nullptr)
        box->callback = nullptr;
}

bool CropFlow::open(juce::Component& cropButton, juce::Component& parent, juce::Rectangle<int> windowBounds,
                    const PhotoDocument& document)
{
    if (isOpen())
        return false;
    // The file is read back below, so its writer has to finish first.
    if (const auto& rawCopy = document.getPhoto().rawCopy)
        rawCopy->finish();
    auto source = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes());
    // The image is still local here, so a failed read leaves the flow as it was.
    if (!source->readRawFile(rawCopyFile.getFullPathName()))
        return false;
    cropSourceImage = std::move(source);

    panel = services.createCropPanel();
    panel->setImage(cropSourceImage.get());
    panel->setControlCallback(&callback);
    // A square of two thirds of the shorter window side: 1200 x 900 gives min(800, 600) = 600.
    const int side = juce::jmin((int)(windowBounds.getWidth() / 1.5), (int)(windowBounds.getHeight() / 1.5));
    panel->setBounds(0, 0, side, side);
    panel->buildUI();
    if (!lastCropRect.isEmptyValue())
        panel->setCropRect(lastCropRect, lastCropMode);

    box = std::make_unique<SxCallOutBox>(*panel, parent.getLocalArea(&cropButton, cropButton.getLocalBounds()), &parent,
                                         false);
    box->callback = &callback;
    if (auto* host = SxAppHost::getInstance())
        host->beginModalPanel(box.get(), false);
    return true;
}

CropFlow::Outcome CropFlow::handle(juce::Component* sender, PhotoDocument& document)
{
    if (sender == nullptr || !isOpen())
        return Outcome::notCrop;
    if (sender == panel->getApplyButton())
        return apply(document) ? Outcome::applied : Outcome::closed;
    if (sender == box.get())
    {
        close();
        return Outcome::closed;
    }
    return Outcome::notCrop;
}

bool CropFlow::apply(PhotoDocument& document)
{
    int mode = 0;
    const SxBounds chosen = panel->getCropRect(mode);
    const std::optional<CropCut> cut = cropCutOf(chosen, cropSourceImage->width, cropSourceImage->height);
    SxRef<SxImageRgbaBytes> picture;
    // Without a cut the remembered rectangle stays as it was, no picture is made, and handle
    // reports closed instead of applied.
    if (cut)
    {
        lastCropRect = cut->rectangle;
        lastCropMode = mode;
        picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(cut->width, cut->height));
        if (picture && !picture->isEmpty())
            picture->copyRegionFrom(*cropSourceImage, cut->sourceBox, { 0.0f, 0.0f });
    }
    // The picture has its own pixels by now, so it doesn't matter if the dismissal leads to close,
    // which lets go of the source image.
    box->dismiss();
    return picture && !picture->isEmpty() && document.replacePicture(std::move(picture));
}

void CropFlow::close()
{
    cropSourceImage = {};
    box->callback = nullptr;
    // The box may still be on its way out of the call that reported its
    // dismissal; it and the panel go once that call has returned.
    // The box goes before its content.
    auto closing = std::make_shared<std::pair<std::unique_ptr<CropPanel>, std::unique_ptr<SxCallOutBox>>>(
        std::move(panel), std::move(box));
    // The empty lambda only keeps the pair alive until the message loop drops it. A pair destroys
    // its second member first, which is why the box comes second.
    juce::MessageManager::callAsync([closing] {});
}
