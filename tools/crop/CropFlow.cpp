#include "CropFlow.h"

#include "CropGeometry.h"
#include "PhotoDocument.h"
#include "SxAppHost.h"
#include "SxDeferredDelete.h"

CropFlow::CropFlow(CropPanelFactory& panelFactory, SxControlChangedCallback& changeCallback, juce::File rawCopy)
    : panels(panelFactory), callback(changeCallback), rawCopyFile(std::move(rawCopy))
{
}

CropFlow::~CropFlow()
{
    if (box != nullptr)
        box->callback = nullptr;
}

CropFlow::Opening CropFlow::open(juce::Component& cropButton, juce::Component& parent, juce::Rectangle<int> screenArea,
                                juce::Rectangle<int> room, const PhotoDocument& document)
{
    if (isOpen())
        return Opening::alreadyOpen;
    // A copy found where this document's write failed is never its own.
    const auto& rawCopy = document.getPhoto().rawCopy;
    if (rawCopy && !rawCopy->finish())
        return Opening::notWritten;
    auto source = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes());
    if (!source->readRawFile(rawCopyFile.getFullPathName()))
        return Opening::unreadable;
    // Every program of the user writes its copy under the one name: a copy
    // this document did not write is another photo, never cropped in its place.
    if (!rawCopy || !rawCopy->isWhatItWrote(*source))
        return Opening::anotherPhoto;
    cropSourceImage = std::move(source);

    panel = panels.createCropPanel();
    panel->setImage(cropSourceImage.get());
    panel->setControlCallback(&callback);
    // The box adds its border on every side of the panel.
    const juce::Rectangle<int> panelRoom = room.reduced(SxCallOutBox::borderSize);
    const int side =
        cropPanelSide(screenArea.getWidth(), screenArea.getHeight(), panelRoom.getWidth(), panelRoom.getHeight());
    panel->setBounds(0, 0, side, side);
    panel->buildUI();
    if (!lastCropRect.isEmptyValue())
        panel->setCropRect(lastCropRect, lastCropMode);

    box = std::make_unique<SxCallOutBox>(*panel, parent.getLocalArea(&cropButton, cropButton.getLocalBounds()), &parent,
                                         false);
    box->callback = &callback;
    if (auto* host = SxAppHost::getInstance())
        host->beginModalPanel(box.get(), false);
    // Escape goes to the panel, which reports it through the owner.
    panel->grabKeyboardFocus();
    return Opening::opened;
}

bool CropFlow::isApply(const juce::Component* sender) const
{
    return isOpen() && sender != nullptr && sender == panel->getApplyButton() && sender->getName() == "applyButton";
}

CropFlow::Outcome CropFlow::handle(juce::Component* sender, PhotoDocument& document)
{
    if (sender == nullptr || !isOpen())
        return Outcome::notCrop;
    if (isApply(sender))
        return apply(document) ? Outcome::applied : Outcome::closed;
    // The box's dismissal, or Escape's report: the apply button renamed.
    if (sender == box.get() || sender == panel->getApplyButton())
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
    if (cut)
    {
        lastCropRect = cut->rectangle;
        lastCropMode = mode;
        picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(cut->width, cut->height));
        if (picture && !picture->isEmpty())
            picture->copyRegionFrom(*cropSourceImage, cut->sourceBox, { 0.0f, 0.0f });
    }
    close();
    return picture && !picture->isEmpty() && document.replacePicture(std::move(picture));
}

void CropFlow::close()
{
    cropSourceImage = {};
    // The owner has heard all it needs: the box's own dismissal report would
    // only come back here.
    box->callback = nullptr;
    if (!box->isDismissed())
        box->dismiss();
    // Both may still be on their way out of the call that reported the close;
    // they go once that call has returned, the box before its content.
    sx::deleteAfterCurrentMessage(box.release());
    sx::deleteAfterCurrentMessage(panel.release());
}
