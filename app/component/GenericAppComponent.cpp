/*
 * Runs a session of the main component from construction to teardown. A photo goes in through the
 * opener and comes back as photoLoaded and photoOpened; the renderer then reports each preview
 * through the previewRender callbacks, which put the picture on the canvas. Saves and other
 * changes to the layer stack pass through changeDocument, which queues them while
 * isRenderInProgress is true, and documentFreed works that queue off when a render or job ends.
 * The canvas, the settings and the timer handlers exist only after initialiseSession, and the
 * screen may still be null after that, so several methods test for it.
 */
#include "GenericAppComponent.h"

#include "AboutBox.h"
#include "AdjustColumn.h"
#include "ColumnSlide.h"
#include "CropFlow.h"
#include "FileDialogs.h"
#include "FolderCleaning.h"
#include "Folders.h"
#include "GenericApplication.h"
#include "ImageChooser.h"
#include "LayerRegistry.h"
#include "LayerToolRow.h"
#include "MainScreen.h"
#include "PhotoDocument.h"
#include "PhotoDrops.h"
#include "PhotoSaving.h"
#include "PluginStart.h"
#include "PreferencesSlide.h"
#include "PresetSaveFlow.h"
#include "PresetWriter.h"
#include "ProductDefinition.h"
#include "RenderHiResActivityThread.h"
#include "SaveTarget.h"
#include "StaticImageLayer.h"
#include "StoredFiles.h"
#include "SxActivityContainer.h"
#include "SxAlertComponent.h"
#include "SxComponentTree.h"
#include "SxModalMouseUp.h"
#include "SxPreferenceComponent.h"
#include "SxShownFocusTraverser.h"
#include "UrlOpener.h"

#include <iostream>

#include <unistd.h>

namespace
{
    GenericAppComponent* instance = nullptr;
}

// Registers this component and its answer members as process-wide instances, so other code can
// reach them before any session starts. The registrations are bare pointers, which is why the
// destructor has to withdraw them. Settings and canvas are still null here.
GenericAppComponent::GenericAppComponent()
{
    instance = this;
    SxAppHost::setInstance(this);
    LayerApplication::setInstance(&layerAnswers);
    ToolModeHost::setInstance(&toolModeAnswers);
    ProductInfo::install(&productAnswers);
    // The main look (the process default), not the main window's.
    setLookAndFeel(&juce::LookAndFeel::getDefaultLookAndFeel());
    setApplicationCommandManagerToWatch(&commands.getManager());
    // It sees the pointer's events on every child, as on itself.
    addMouseListener(this, true);
}

GenericAppComponent::~GenericAppComponent()
{
    // The menu-model base outlives the member `commands`, because members are destroyed before
    // bases. It must therefore let go of the manager here, while that still exists.
    setApplicationCommandManagerToWatch(nullptr);
    testReport.reset();
    // Workers end before the document and the canvas they use.
    stopPresetPreviewThread();
    fullSizeJob.reset();
    hostedSession.reset();
    renderer.stopRendering();
    if (canvas != nullptr)
        removeBusyOverlay();
    // The screen goes before the document whose layers fill it.
    cropFlow.reset();
    presetSaving.reset();
    newsController.reset();
    advertisement.reset();
    // The screen is null when the program ends before buildMainScreen ran. Otherwise this
    // component stops listening to the column before screen.reset() below.
    if (screen != nullptr)
        screen->effectColumn->removeComponentListener(this);
    // The layers drop their controls while the Adjust column and the screen still stand; the three
    // resets after this loop take those away.
    for (Layer* layer : document.getLayers().getLayers())
        layer->destroyUI();
    adjustColumn.reset();
    columnSlide.reset();
    screen.reset();
    tooltipWindow.reset();
    // The document is a member and outlives this body. Without these two calls its teardown could
    // still report to a component whose screen and canvas are already gone.
    document.getLayers().setCallback(nullptr);
    document.setOwner(nullptr);
    // Each registration is withdrawn only if it is still this component's own. If another
    // component has registered itself since, its pointer stays in place.
    if (ToolModeHost::getInstance() == &toolModeAnswers)
        ToolModeHost::setInstance(nullptr);
    if (LayerApplication::getInstance() == &layerAnswers)
        LayerApplication::setInstance(nullptr);
    setLookAndFeel(nullptr);
    if (&ProductInfo::get() == &productAnswers)
        ProductInfo::install(nullptr);
    if (SxAppHost::getInstance() == this)
        SxAppHost::setInstance(nullptr);
    if (instance == this)
        instance = nullptr;
}

GenericAppComponent::RegisteredLayerTypes::~RegisteredLayerTypes()
{
    // The class declares this member before `document`, and members are destroyed in reverse
    // order, so the prototypes are cleared after the document's layers have gone. The flag stays
    // false when initialiseSession never ran, and then the registry is left alone.
    if (registered)
        LayerRegistry::layers().clear();
}

GenericAppComponent* GenericAppComponent::getInstance()
{
    return instance;
}

void GenericAppComponent::initialiseSession()
{
    const std::vector<std::string> arguments = GenericApplication::argumentsOfThisStart();
    if (isHostDetectionEnabled())
        hostKind = platform::detectHostKind(arguments);
    settings = std::make_unique<AppSettings>(platform::settingsFile());
    useImageLocation = settings->getUseImageLocation();
    // Read before the next line overwrites the stored number; the reset tests below need the
    // version of the previous start. With the two lines swapped, no reset would be seen as due
    // after an update.
    lastVersionNumber = settings->getLastVersionNumber();
    settings->set(AppSettings::lastVersionNumber, AppSettings::currentVersionNumber);
    // Beside the settings file.
    colorHistory.load();

    registerLayerTypes(effects);
    registeredLayerTypes.registered = true;
    // With a reset version of 12, a stored 9 empties the folder and a stored 12 keeps it. A first
    // start reads 0, so it counts as older than any positive reset version.
    if (getTempResetVersion() != -1 && lastVersionNumber < getTempResetVersion())
        deleteTempFolder();
    // The third test stops endless rewriting when the reset version lies above this build's
    // number. With reset 30 and build 25, a start from 20 rewrites the presets and stores 25; the
    // next start finds 25 < 30 but not 25 < 25, and leaves them alone.
    const bool presetsOutOfDate = getPresetResetVersion() != -1 && lastVersionNumber < getPresetResetVersion() &&
                                  lastVersionNumber < AppSettings::currentVersionNumber;
    if (usesLayers())
        installDefaultPresets(presetsOutOfDate);
    else
        effects.installEffectPresets(presetsOutOfDate);
    // The document gets its owner, layer mode, intake answers and new-document step before the
    // canvas is made on its layers, so all are in place for the first photo.
    document.setOwner(this);
    document.setWithLayers(usesLayers());
    document.setIntake(getPhotoIntake());
    document.setNewDocument([this](PhotoDocument&) { newDocument(); });
    document.getLayers().setCallback(this);
    GenericAppDocument::Setup setup;
    setup.settings = settings.get();
    setup.layers = &document.getLayers();
    setup.drawsBackdrop = !isHost(7);
    setup.showsPlaceholder = isHost(0);
    canvas = std::make_unique<GenericAppDocument>(setup);
    addAndMakeVisible(*canvas);
    // These lines only attach the work to the timer ids; nothing runs until some code starts the
    // timer. The handlers use the canvas and the settings, which exist by now.
    timers.setHandler(fitAfterCommandLineTimer, [this] { canvas->fitToView(false); });
    timers.setHandler(randomEffectTimer, [this] { applyRandomEffect(); });
    timers.setHandler(firstEffectTimer, [this] { appChosen(0); });
    timers.setHandler(saveTimer, [this] { saveImage(); });
    timers.setHandler(placePresetDialogTimer,
                      [this]
                      {
                          if (juce::Component* dialog = sx::findDescendantByName(*this, "PresetSaveDialog"))
                              sx::setBounds(*dialog, "(parent.width / 2) - (width / 2), 5, left+600, top+200");
                      });
    timers.setHandler(exchangeImageTimer, [this] { loadExchangeImageAtStart(); });
    timers.setHandler(hostSettingsTimer,
                      [this]
                      {
                          // Nothing to load while no settings were kept: a missing file is no preset.
                          if (const juce::File stored(hostSettingsFile);
                              hostSettingsFile.isNotEmpty() && stored.existsAsFile())
                              presetChosen(stored);
                      });
    resized();

    if (!isHost(HostKind::anyHost))
        return;
    const ExchangePaths paths = ExchangePaths::forUser();
    // The session is made first because the check below asks it whether the host is a filter host.
    startHostSession(hostKind, paths);
    // The process entry has checked a start by the plug-in already.
    if (hostedSession->isFilterHost() && !platform::isPluginStart(arguments))
        checkFilterHostFiles(paths);
}

// ---- Opening

void GenericAppComponent::getPhoto()
{
    // The dialog may answer after this component has gone, hence the guarded pointer. An empty
    // file means a cancel; a name that is typed but does not exist matches neither branch, so
    // nothing changes.
    chooseImageFile(
        [safe = juce::Component::SafePointer<GenericAppComponent>(this)](const juce::File& chosen)
        {
            if (safe == nullptr)
                return;
            if (chosen.existsAsFile())
                safe->openImage(chosen, false);
            else if (chosen == juce::File() && safe->getUseImageLocation())
                safe->settings->set(AppSettings::imagePath, "");
        },
        settings->getOpenFolder());
}

void GenericAppComponent::openImage(const juce::File& file, bool fromCommandLine)
{
    opener.open(file, fromCommandLine);
}

PhotoIntake GenericAppComponent::getPhotoIntake() const
{
    // The product's virtual answers are read once into a plain struct, and the document keeps
    // working with that. An answer that changes later does not reach it unless setIntake is called
    // again.
    PhotoIntake intake;
    intake.limitsImageSize = limitsImageSize();
    intake.imageSizeLimit = getImageSizeLimit();
    intake.maxPreviewRect = getMaxPreviewRect();
    intake.useHighQualityPreview = useHighQualityPreview();
    intake.blursPreview = blursPreview();
    return intake;
}

SxPropertySet GenericAppComponent::readPropertyListFile(const juce::File& file)
{
    return StoredFiles::readPropertyList(file);
}

juce::StringArray GenericAppComponent::readTextLines(const juce::File& file)
{
    return StoredFiles::readTextLines(file);
}

void GenericAppComponent::photoLoaded()
{
    presetPhotoLoaded();
    if (screen != nullptr)
        screen->styleBrowser->clearRenderedPreviews();
    canvas->showImage(document.getPreviewImage());
    canvas->fitToView(false);
    // True for the first photo of this component only. Later photos skip refreshAfterLoad, so they
    // do not turn the toolbar on or move the focus again.
    if (!afterLoadRefreshed)
    {
        refreshAfterLoad();
        afterLoadRefreshed = true;
    }
    startHistory();
    // Strictly more than five: with a count of 5 nothing is checked, with 6 the check starts. The
    // advertisement object is null until buildMainScreen has made it.
    if (advertisement != nullptr && settings->getCurrentSaveCount() > 5)
        advertisement->startNotificationCheck();
}

void GenericAppComponent::startHistory()
{
    // The old photo's snapshots go at once, so that an undo before the first new snapshot cannot
    // bring back its layers. The inner lambda below needs no null test: it runs at once or waits
    // in waitingChanges, which goes with this component.
    undoController.reset();
    // The stack is complete once the load has returned; its first render
    // refuses snapshots, so the first one waits for the document to be free.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<GenericAppComponent>(this)]
        {
            if (safe != nullptr)
                safe->changeDocument([safe] { safe->saveUndoState(); });
        });
}

void GenericAppComponent::photoOpened(const juce::File& file, bool fromCommandLine)
{
    settings->set(AppSettings::imagePath, file.getFullPathName());
    settings->set(AppSettings::openFolder, file.getParentDirectory().getFullPathName());
    settings->setBool(AppSettings::freshProject, true);
    settings->set(AppSettings::freshProjectUndoCount, "");
    settings->set(AppSettings::needsToLoadImagePath, "");
    // A component without a parent is its own top-level component. The second test keeps the file
    // name from becoming this component's name when it is not in a window.
    if (auto* window = getTopLevelComponent(); window != nullptr && window != this)
        window->setName(file.getFileName());
    if (fromCommandLine)
        timers.start(fitAfterCommandLineTimer, 1500);
}

void GenericAppComponent::photoUnreadable(const juce::File& file, ImageFileStatus status)
{
    alertImageNotOpened(file, status);
}

void GenericAppComponent::photoDamaged(const juce::File& file)
{
    new SxAlertComponent("photoDamagedAlert", "Damaged Photo",
                         "\"" + file.getFileName() + "\" is damaged or cut short: it shows what could be read of it.",
                         nullptr);
}

bool GenericAppComponent::isInterestedInFileDrag(const juce::StringArray& files)
{
    return PhotoDrops::isInterestedIn(files, isHost(1), getProjectExtension());
}

void GenericAppComponent::filesDropped(const juce::StringArray& files, int, int)
{
    // A panel holding the canvas in tool mode hears of the drop as of a click outside it first.
    if (auto* owner = dynamic_cast<sx::SxModalMouseUpTarget*>(toolModeOwner))
        owner->inputAttemptOnMouseUpWhenModal();
    if (!files.isEmpty())
        openImage(juce::File(files[0]), false);
}

// ---- Rendering

bool GenericAppComponent::isRenderInProgress() const
{
    // The busy test shared by the opener, the save, the change queue, the undo controller and the
    // tools. A full-size job counts until fullSizeJobEnded resets the pointer, not just until its
    // rendering is done.
    return renderer.isRendering() || fullSizeJob != nullptr;
}

void GenericAppComponent::layerStackChanged(bool showBusy, const SxBounds* region)
{
    renderer.requestRender(showBusy, region);
}

float GenericAppComponent::getRenderScale()
{
    if (document.getOriginalImage() == nullptr || document.getLayers().getNumLayers() == 0)
        return 1.0f;
    // The bottom layer is the photo layer; the cast gives null if it is of another type, and the
    // scale is then 1. The scale follows the picture this layer holds at the moment: 1024 x 768
    // gives 1.0, while 4000 x 3000 gives 4000 / 1024 = 3.90625.
    const auto* photoLayer = dynamic_cast<const StaticImageLayer*>(document.getLayers().getLayer(0));
    const SxImageRgbaBytes* photo = photoLayer != nullptr ? photoLayer->getPhotoImage() : nullptr;
    if (photo == nullptr)
        return 1.0f;
    return static_cast<float>(juce::jmax(photo->width, photo->height)) * (1.0f / 1024.0f);
}

bool GenericAppComponent::renderPreviewRegion(const SxBounds* region, bool interactive)
{
    return renderer.renderRegion(region, interactive);
}

void GenericAppComponent::renderPreviewRegion(juce::Rectangle<int> imageArea)
{
    // A juce rectangle's right and bottom lie one past its last pixel, while the region names the
    // last pixel itself. For x = 10 and width 5, getRight() is 15 and the region runs from 10 to
    // 14. An empty rectangle yields a right edge below its left.
    const SxBounds region(static_cast<float>(imageArea.getX()), static_cast<float>(imageArea.getY()),
                          static_cast<float>(imageArea.getRight() - 1), static_cast<float>(imageArea.getBottom() - 1));
    renderPreviewRegion(&region, true);
}

juce::Rectangle<float> GenericAppComponent::imageToView(juce::Rectangle<float> imageArea)
{
    // Here the edges go over unreduced, unlike in renderPreviewRegion, and the result is turned
    // back from edges into a size: a view from left 20 to right 120 returns x = 20 and width 100.
    const SxBounds view =
        canvas->imageToView(SxBounds(imageArea.getX(), imageArea.getY(), imageArea.getRight(), imageArea.getBottom()));
    return { view.left, view.top, view.right - view.left, view.bottom - view.top };
}

void GenericAppComponent::previewRenderStarted(bool showBusy)
{
    // The busy box's spinner and the regions the render shows repaint the canvas meanwhile.
    canvas->holdToolOverlays();
    canvas->repaint();
    // This call creates the box when there is none, so it must come before the modal calls that
    // use it. Without a visible box the transparent one still goes modal to block input; it takes
    // no focus and is not deleted on dismissal, since the unique_ptr owns it.
    showBusyOverlay("Rendering...", showBusy);
    if (showBusy)
        beginModalPanel(busyOverlay.get(), true);
    else
        busyOverlay->enterModalState(false, nullptr, false);
}

void GenericAppComponent::previewRenderFinished(SxImageRgbaBytes* rendered, const juce::Image& renderedCopy)
{
    canvas->releaseToolOverlays();
    // Null means the render produced no picture: the canvas keeps what it shows, and so does
    // displayCopy, which may be that very picture. The copy is released only after the canvas has
    // been given the new one.
    if (rendered != nullptr)
    {
        canvas->showImage(rendered, renderedCopy);
        displayCopy = {};
    }
    endBusyOverlay();
    schedulePreviewRender();
    // Comes last because it can run waiting changes or open a waiting photo, and either may start
    // a new render. This render's busy box must be gone by then, or the new one's would be removed
    // in its place.
    documentFreed();
}

void GenericAppComponent::previewRegionRendered(SxImageRgbaBytes* rendered, const SxBounds* region)
{
    if (rendered == nullptr)
        return;
    // If the canvas already shows this picture object, only pixels inside it have changed and an
    // update is enough. If it shows another one, such as the copy kept from a full-size job, the
    // rendered picture has to be handed over first.
    if (canvas->getShownImage() != rendered)
        canvas->showImage(rendered);
    else
        canvas->updateRegion(region != nullptr ? *region : SxBounds());
}

std::unique_ptr<juce::ComponentTraverser> GenericAppComponent::createKeyboardFocusTraverser()
{
    return std::make_unique<SxShownFocusTraverser>();
}

void GenericAppComponent::showBusyOverlay(const juce::String& text, bool show)
{
    if (busyOverlay == nullptr)
    {
        busyOverlay = std::make_unique<SxActivityContainer>();
        canvas->addChildComponent(*busyOverlay, -1);
    }
    // A modal component that is not showing is dismissed at once: a box that must
    // block input unseen stays on the canvas, fully transparent.
    busyOverlay->setAlpha(show ? 1.0f : 0.0f);
    busyOverlay->setVisible(true);
    if (!show)
        return;
    busyOverlay->setCentreRelative(0.5f, 0.5f);
    busyOverlay->setTitle(text);
    busyOverlay->startIndicator();
}

void GenericAppComponent::endBusyOverlay()
{
    endModalPanel(busyOverlay.get());
    removeBusyOverlay();
}

void GenericAppComponent::removeBusyOverlay()
{
    if (busyOverlay == nullptr)
        return;
    busyOverlay->stopIndicator();
    // Asks whether the box is anywhere among the modal components, not just the front one. The
    // transparent box was made modal directly in previewRenderStarted, so its modal state has to
    // end here before the box is deleted.
    if (busyOverlay->isCurrentlyModal(false))
        busyOverlay->exitModalState(0);
    canvas->removeChildComponent(busyOverlay.get());
    busyOverlay.reset();
}

// ---- Full-size render and saving

void GenericAppComponent::changeDocument(std::function<void()> change)
{
    // A change made by a change is part of it.
    if (changingDocument)
    {
        change();
        return;
    }
    if (isRenderInProgress())
    {
        waitingChanges.push_back(std::move(change));
        return;
    }
    changingDocument = true;
    // Render requests made by the layers during the change are held back, so that none starts on a
    // half-built stack.
    renderer.setSuspended(true);
    change();
    changingDocument = false;
    // The change may itself have started a full-size job, as renderHiRes does. The renderer then
    // stays suspended until fullSizeJobEnded releases it; otherwise it is released here and the
    // marked layers are rendered.
    renderer.setSuspended(fullSizeJob != nullptr);
    renderer.renderMarkedLayers();
}

void GenericAppComponent::documentFreed()
{
    // The busy test is repeated for every entry because a change can start a render. With A, B and
    // C waiting, if A starts one, the loop stops and B and C stay queued until that render's end
    // calls this method again.
    while (!waitingChanges.empty() && !isRenderInProgress())
    {
        // Moved out and erased before it runs: the change may add to waitingChanges, which would
        // invalidate a reference into the vector.
        std::function<void()> change = std::move(waitingChanges.front());
        waitingChanges.erase(waitingChanges.begin());
        changeDocument(std::move(change));
    }
    opener.workEnded();
}

void GenericAppComponent::renderHiRes(std::function<void(SxRef<SxImageRgbaBytes>)> onRendered)
{
    if (fullSizeJob != nullptr)
    {
        // Only one job runs at a time. The caller gets its answer at once with an empty picture,
        // which saveImage takes as nothing to write.
        onRendered({});
        return;
    }
    changeDocument([this, onRendered = std::move(onRendered)]() mutable { startFullSizeJob(std::move(onRendered)); });
}

void GenericAppComponent::startFullSizeJob(std::function<void(SxRef<SxImageRgbaBytes>)> onRendered)
{
    stopPresetPreviewThread();
    // The job has the layers to itself until it ends.
    renderer.setSuspended(true);
    canvas->setHideToolOverlays(true);
    canvas->repaint();
    // The job swaps the pictures under the layers, so the canvas is moved to a copy of what it
    // shows now and stays unchanged meanwhile.
    if (SxImageRgbaBytes* shown = canvas->getShownImage())
    {
        displayCopy = SxRef<SxImageRgbaBytes>::adopt(shown->clone());
        canvas->replaceShownImage(displayCopy.get());
    }
    removeBusyOverlay();
    // With layers the preview is always rendered again: the layers panel and the tools work on it.
    fullSizeJob = std::make_unique<RenderHiResActivityThread>(document, *canvas,
                                                              keepsPreviewAfterFullSizeRender() || usesLayers());
    fullSizeJob->setStatusMessage("Saving...");
    // The pointer is set before the start, so isRenderInProgress is already true when the work
    // begins.
    fullSizeJob->start([this, onRendered = std::move(onRendered)] { fullSizeJobEnded(onRendered); });
}

void GenericAppComponent::fullSizeJobEnded(const std::function<void(SxRef<SxImageRgbaBytes>)>& onRendered)
{
    // The result, and further down the preview with its copy, are taken from the job before
    // fullSizeJob is reset.
    SxRef<SxImageRgbaBytes> result = fullSizeJob->takeResult();
    if (fullSizeJob->ranOutOfMemory())
        showOutOfMemoryAlert({});
    canvas->setHideToolOverlays(false);
    if (!fullSizeJob->rerendersPreview() && displayCopy)
    {
        // The stack is back on the preview; the canvas goes on showing its copy
        // of the picture until the next preview render.
        canvas->setImage(nullptr);
    }
    else
    {
        // When the job gave no preview, for example after a failure, the document's own untouched
        // preview is shown instead. The display copy is dropped only after the canvas has another
        // picture.
        if (SxImageRgbaBytes* preview = fullSizeJob->getPreview())
            canvas->showImage(preview, fullSizeJob->getPreviewCopy());
        else
            canvas->showImage(document.getPreviewImage());
        displayCopy = {};
    }
    fullSizeJob.reset();
    renderer.setSuspended(false);
    schedulePreviewRender();
    documentFreed();
    onRendered(std::move(result));
}

void GenericAppComponent::startHostSession(int kind, const ExchangePaths& paths)
{
    hostKind = kind;
    // HostedSession::Owner is a private base, so the conversion is allowed only inside this class.
    // make_unique could not convert *this itself, hence the reference made here.
    HostedSession::Owner& owner = *this;
    hostedSession = std::make_unique<HostedSession>(hostKind, paths, owner);
}

void GenericAppComponent::hostPhotoReady()
{
    // The host's selection is scaled to the preview's size, since the mask is applied to the
    // preview. Without a preview the renderer's mask is left as it is.
    const SxImageRgbaBytes* preview = document.getPreviewImage();
    if (preview != nullptr)
        renderer.setSelectionMask(scaledSelectionMask(hostedSession->getRequest(), preview->width, preview->height));
}

void GenericAppComponent::checkFilterHostFiles(const ExchangePaths& paths) const
{
    // A result of 0 lets the start go on; anything else becomes the exit code. _exit ends the
    // process on the spot, without running destructors or exit handlers.
    if (const int refused = PluginStart::check(paths))
        _exit(refused);
}

void GenericAppComponent::saveImage()
{
    // A render the system cannot hold would end with the program killed and the work lost.
    if (const std::optional<PhotoDocument::MemoryShortage> shortage = document.fullSizeRenderShortage())
    {
        showOutOfMemoryAlert(shortage->describe());
        return;
    }
    if (hostedSession != nullptr)
    {
        hostedSession->saveImage();
        return;
    }
    if (isRenderInProgress() || document.getOriginalImage() == nullptr)
        return;
    renderHiRes(
        [safe = juce::Component::SafePointer<GenericAppComponent>(this)](SxRef<SxImageRgbaBytes> picture)
        {
            if (safe == nullptr || !picture)
                return;
            FileDialogs::Request request;
            request.title = "Save Image Location";
            request.initialFile =
                SaveTarget::initialFile(safe->settings->getImagePath(), safe->document.getPhoto().currentImagePath);
            request.pattern = "*.jpg;*.jpeg;*.png;*.tif";
            request.saving = true;
            request.warnAboutOverwriting = true;
            // The dialog's callback holds its own reference to the picture, because the render's
            // callback has returned by the time the user chooses a file.
            FileDialogs::getCurrent().show(request,
                                           [safe, picture](const juce::File& chosen)
                                           {
                                               if (safe != nullptr && chosen != juce::File())
                                                   safe->writeSavedPicture(*picture, chosen);
                                           });
        });
}

void GenericAppComponent::showOutOfMemoryAlert(const juce::String& figures)
{
    const juce::String detail = figures.isEmpty() ? juce::String() : " (" + figures + ")";
    new SxAlertComponent("notEnoughMemoryAlert", "Not Enough Memory",
                         "There is not enough memory to render the picture at full size" + detail +
                             ". Close other programs and try again.",
                         nullptr);
}

void GenericAppComponent::writeSavedPicture(const SxImageRgbaBytes& picture, const juce::File& chosen)
{
    const juce::File target = SaveTarget::completed(chosen, settings->getImagePath());
    const OpenedPhoto& photo = document.getPhoto();
    PhotoMetadata metadata;
    metadata.resolutionX = photo.imageResolutionX;
    metadata.resolutionY = photo.imageResolutionY;
    metadata.properties = photo.imageProperties;
    // With the image location kept, the stored path goes on naming the opened photo; otherwise it
    // moves to the saved file.
    if (!getUseImageLocation())
        settings->set(AppSettings::imagePath, target.getFullPathName());
    int error = 0;
    if (!writePhotoFile(picture, target, metadata, &error))
        new SxAlertComponent("saveFailedAlert", "Cannot Save Photo",
                             "\"" + target.getFileName() + "\" could not be written: " +
                                 describeWriteFailure(error, target) + ".",
                             nullptr);
}

void GenericAppComponent::loadExchangeImageAtStart()
{
    if (!isHost(HostKind::anyHost) || hostedSession == nullptr)
        return;
    hostedSession->loadAtStart();
    if (hostedSession->getRequest().record.actionLength == 0)
        canvas->fitToView(false);
}

void GenericAppComponent::requestQuit()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void GenericAppComponent::composeForHost(SxImageRgbaBytes& image, const SxImageRgbaBytes& source,
                                         const SxImageAlphaByte& mask)
{
    if (isHost(HostKind::anyHost))
        composeHostResult(image, source, mask);
}

bool GenericAppComponent::confirmQuitWhileHosted()
{
    quitting = true;
    if (hostedSession == nullptr)
        return true;
    hostedSession->showQuitAlert(this);
    return false;
}

void GenericAppComponent::schedulePreviewRender()
{
    // Despite the name, no render is requested: this starts the timer that loads the stored host
    // settings. The flag is never cleared, so that happens once per run. It is not set for other
    // hosts, so a later switch to Photos through updateSaveButtonForHost still gets its turn.
    if (!isHost(HostKind::photos) || hostSettingsScheduled)
        return;
    hostSettingsScheduled = true;
    timers.start(hostSettingsTimer, 100);
}

void GenericAppComponent::writeHostSettings()
{
    if (hostSettingsFile.isEmpty())
        return;
    SxPropertySet stored;
    LayerManager& layers = document.getLayers();
    // Without layers, entry 0 is the photo and entry 1 the effect. With the photo alone nothing is
    // added, and an empty set is written.
    if (usesLayers())
        layers.saveLayersToPropertySet(stored, LayerSaveOptions());
    else if (layers.getLayers().size() > 1)
        layers.getLayers()[1]->saveToPropertySet(stored, LayerSaveOptions());
    if (!PresetWriter::saveSettingsFile(juce::File(hostSettingsFile), stored))
        std::cerr << "Zarnello Pro: the settings could not be written to " << hostSettingsFile << std::endl;
}

void GenericAppComponent::updateSaveButtonForHost()
{
    // Set before the test for a screen, so the host kind holds even when no screen has been built
    // yet.
    hostKind = HostKind::photos;
    if (screen == nullptr)
        return;
    // The same button as a start by that host builds.
    screen->replaceSaveButton(hostKind, *this).setEnabled(isToolbarEnabled());
}

void GenericAppComponent::quitWith(int exitCode)
{
    // The code is stored first because quit() only asks the message loop to end; the process
    // returns the value later, after its normal shutdown.
    juce::JUCEApplicationBase::getInstance()->setApplicationReturnValue(exitCode);
    juce::JUCEApplicationBase::quit();
}

juce::String GenericAppComponent::getApplicationName()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        return application->getApplicationName();
    return getProductName();
}

OnlineConfig GenericAppComponent::getOnlineConfig()
{
    return settings->getOnlineConfig(getProductName(), getBundleIdentifier());
}

void GenericAppComponent::openURL(juce::String url)
{
    // A link that cannot be opened says so once, on the message thread.
    const auto tellFailure = [safe = juce::Component::SafePointer<GenericAppComponent>(this), url]
    {
        juce::MessageManager::callAsync(
            [safe, url]
            {
                if (safe != nullptr)
                    new SxAlertComponent("linkFailedAlert", "Cannot Open Link",
                                         "No program on this computer could open the link " + url + ".", nullptr);
            });
    };
    // A false return is reported here; the opener also holds the same function for a failure it
    // finds itself. The function posts its alert to the message thread, so it does not matter
    // which thread calls it.
    if (!UrlOpener::open(url, tellFailure))
        tellFailure();
}

void GenericAppComponent::showInfoWizard(std::vector<juce::Image> pages, const juce::String& key,
                                         const juce::String& link, juce::Point<float> pageSize,
                                         std::function<void()> onClosed)
{
    SxInfoWizardController::show({ std::move(pages), key, link, pageSize }, getOnlineConfig(), &wizardAnswers,
                                 std::move(onClosed));
}

juce::PopupMenu GenericAppComponent::getMenuForIndex(int index, const juce::String&)
{
    AppMenus::Options options;
    options.showsProjectMenuItems = showsProjectMenuItems();
    options.showsNewProjectMenuItem = showsNewProjectMenuItem();
    options.usesLayers = usesLayers();
    options.offersProductTips = offersProductTips();
    return AppMenus::build(AppMenus::entries(index, options), commands.getManager());
}

AppCommandState GenericAppComponent::getCommandState()
{
    // Also runs while the member `commands` is being constructed, so it may read only members
    // declared before it, such as the document, the undo controller and the two toolbar flags. The
    // canvas does not exist then; hasImageOnCanvas asks the document instead.
    AppCommandState state;
    state.hostKind = hostKind;
    state.toolbarEnabled = toolbarEnabled;
    state.inToolMode = inToolMode;
    state.canvasHasImage = hasImageOnCanvas();
    state.canUndo = undoController.getHistory().canUndo();
    state.canRedo = undoController.getHistory().canRedo();
    state.productName = getProductName();
    return state;
}

void GenericAppComponent::runCommand(juce::CommandID id, bool fromKeyPress)
{
    namespace ids = AppCommandIDs;
    switch (id)
    {
    case ids::savePreset:
        showSavePresetDialog();
        break;
    case ids::saveImage:
        saveImage();
        break;
    case ids::undo:
        undo();
        break;
    case ids::redo:
        redo();
        break;
    case ids::selectAll:
        selectAll();
        break;
    case ids::preferences:
        showPreferences();
        break;
    case ids::getPhoto:
        getPhoto();
        break;
    case ids::zoomIn:
        zoomIn();
        break;
    case ids::zoomOut:
        zoomOut();
        break;
    case ids::fitInWindow:
        fitInWindow();
        break;
    case ids::actualSize:
        showActualSize();
        break;
    // The Tab key toggles the panels through the key handling of the main
    // screen; here only the menu item does, so that one press toggles once.
    case ids::hidePanels:
        if (!fromKeyPress)
            toggleHiddenPanels();
        break;
    case ids::productInfo:
        showProductInfo();
        break;
    case ids::productsPage:
        showProductsPage();
        break;
    case ids::productTips:
        showProductTips();
        break;
    case ids::about:
        showAboutBox();
        break;
    case ids::openProject:
        openProject();
        break;
    case ids::saveProject:
        saveProject();
        break;
    case ids::newProject:
        newProject();
        break;
    default:
        break;
    }
}

void GenericAppComponent::showPreferences()
{
    // The pointer stays set until the slide-out has finished, so the command is also ignored while
    // the panel is closing.
    if (preferencesPanel != nullptr)
        return;
    preferencesPanel = std::make_unique<SxPreferenceComponent>();
    preferencesPanel->setName("preferenceDialog");
    PreferencesSlide::slideIn(*preferencesPanel, *this, animator, *this);
}

void GenericAppComponent::undo()
{
    undoController.undo();
}

void GenericAppComponent::redo()
{
    undoController.redo();
}

void GenericAppComponent::saveUndoState()
{
    undoController.saveUndoState();
}

void GenericAppComponent::selectAll()
{
    auto* tool = dynamic_cast<CanvasTool*>(currentTool);
    // The null test on the cast must stand before isSelected(): `tool` is null both without a
    // current tool and with one that does not work on the canvas.
    if (!hasImageOnCanvas() || tool == nullptr || !currentTool->isSelected() || isRenderInProgress() ||
        juce::Component::getCurrentlyModalComponent() != nullptr)
        return;
    tool->setDocument(canvas.get());
    tool->documentKeyPressed(juce::KeyPress('a', juce::ModifierKeys::commandModifier, 0));
}

void GenericAppComponent::refreshPresets()
{
    // True forces the rewrite, whereas the start writes by force only when the version tests ask
    // for it.
    if (usesLayers())
        installDefaultPresets(true);
    else
        effects.installEffectPresets(true);
    if (screen != nullptr)
        screen->styleBrowser->buildUI();
}

void GenericAppComponent::zoomIn()
{
    canvas->zoomIn();
}

void GenericAppComponent::zoomOut()
{
    canvas->zoomOut();
}

void GenericAppComponent::fitInWindow()
{
    canvas->fitToView(false);
}

void GenericAppComponent::showActualSize()
{
    canvas->showActualSize();
}

bool GenericAppComponent::closePreferences()
{
    if (preferencesPanel == nullptr || animator.isAnimating(preferencesPanel.get()))
        return false;
    const auto bounds = preferencesPanel->getBounds();
    // The panel moves up by its height plus 47, so its bottom edge ends 47 above its former top:
    // at y = 0 and height 400 it goes to -447, with the bottom at -47.
    animator.animateComponent(preferencesPanel.get(), bounds.withY(bounds.getY() - bounds.getHeight() - 47), 1.0f,
                              PreferencesSlide::milliseconds, false, 0.5, 0.5, 9);
    juce::Component::SafePointer<GenericAppComponent> self(this);
    // The delay equals the animation's length, so the panel is deleted about when it is out of
    // sight. By then the component or the panel may already be gone, hence both tests; the modal
    // state ends before the deletion.
    juce::Timer::callAfterDelay(PreferencesSlide::milliseconds,
                                [self]
                                {
                                    if (self == nullptr || self->preferencesPanel == nullptr)
                                        return;
                                    self->endModalPanel(self->preferencesPanel.get());
                                    self->preferencesPanel.reset();
                                });
    return true;
}

void GenericAppComponent::showAboutBox()
{
    AboutBox::show(*this, getProductName());
}

void GenericAppComponent::deleteTempFolder()
{
    // The product name picks the folder, so it must not be empty: joining an empty name would
    // leave the application data folder itself as the one to clear.
    platform::clearFolderKeepingHidden(platform::applicationDataFolder() / getProductName().toStdString());
}
