/*
 * Runs the program's work for a host application: takes the host's picture at the start, renders
 * at full size on saving, returns the result and quits. Filter hosts get pixels and recorded
 * settings through the exchange files, while the other supported hosts have their photo file
 * overwritten. Both ways share renderThen, which lets one render run at a time. When the host
 * sends recorded settings, load applies them and saves at once, with no user involved.
 */
#include "HostedSession.h"

#include "HostDetection.h"
#include "Layer.h"
#include "LayerManager.h"
#include "LayerSaveOptions.h"
#include "PhotoDocument.h"
#include "PhotoSaving.h"
#include "PluginStart.h"
#include "SxAlertComponent.h"

#include <algorithm>
#include <iostream>

HostedSession::HostedSession(int kind, ExchangePaths exchangePaths, Owner& sessionOwner)
    : hostKind(kind), paths(std::move(exchangePaths)), owner(sessionOwner)
{
}

HostedSession::~HostedSession() = default;

bool HostedSession::isFilterHost() const
{
    return platform::isHost(hostKind, HostKind::filterPlugin) || platform::isHost(hostKind, HostKind::paintShop) ||
           platform::isHost(hostKind, HostKind::affinityPhoto);
}

void HostedSession::loadAtStart()
{
    // Other hosts have no request to take, so nothing is loaded for them here.
    if (isFilterHost())
        owner.changeDocument([this] { load(); });
}

void HostedSession::load()
{
    // A null return means success, with the request filled in for the steps below and for handBack
    // later.
    if (const char* error = takeHostRequest(paths, request))
    {
        std::cerr << "Zarnello Pro: " << error << std::endl;
        owner.quitWith(PluginStart::refusedExitCode);
        return;
    }
    PhotoDocument& document = owner.getPhotoDocument();
    if (!document.openPicture(request.picture))
    {
        std::cerr << "Zarnello Pro: There is not enough memory for the host's picture." << std::endl;
        owner.quitWith(PluginStart::refusedExitCode);
        return;
    }
    // Chosen before any replay, because replayEffect searches the effects of the current category.
    if (!owner.usesLayers())
        owner.categoryChosenByName(juce::String(request.record.productName), 0, true);
    // No recorded settings means an interactive session: the photo is shown and the user decides
    // when to save.
    if (request.record.actionLength == 0)
    {
        owner.hostPhotoReady();
        return;
    }
    // Set before the save, so that a later failure quits instead of waiting on an alert.
    replaying = true;
    const std::unique_ptr<SxPropertySet> stored = readActionData(paths.actionDataFile);
    // With layers the whole stack is restored, otherwise the settings of one effect. Missing data
    // stops the test before it is dereferenced.
    if (stored == nullptr || !(owner.usesLayers() ? document.restoreStack(*stored) : replayEffect(*stored)))
    {
        std::cerr << "Zarnello Pro: The recorded settings to replay cannot be read." << std::endl;
        owner.quitWith(PluginStart::refusedExitCode);
        return;
    }
    saveImage();
}

bool HostedSession::replayEffect(const SxPropertySet& stored)
{
    // An effect the category lacks chooses nothing: the effect above the photo takes the settings.
    const juce::String name = stored.getValue("EffectName");
    const std::vector<Layer*> effects = owner.getCurrentCategoryEffects();
    const auto found = std::find_if(effects.begin(), effects.end(),
                                    [&](const Layer* effect) { return effect->getDisplayName() == name; });
    // A name that isn't found gives the list's size as index: 5 for five effects, one past the
    // last.
    owner.selectEffect(int(found - effects.begin()), false);
    Layer* effect = owner.getPhotoDocument().getLayers().getFirstEffectLayer();
    if (effect == nullptr)
        return false;
    effect->loadFromPropertySet(stored, LayerSaveOptions());
    return true;
}

void HostedSession::saveImage()
{
    // A second request during a render is dropped, not queued.
    if (saving)
        return;
    if (isFilterHost())
        renderThen([this](const SxImageRgbaBytes* fullSize) { handBack(fullSize); });
    else if (platform::isHost(hostKind, HostKind::lightroom) || platform::isHost(hostKind, HostKind::aperture) ||
             platform::isHost(hostKind, HostKind::photos))
        renderThen([this](const SxImageRgbaBytes* fullSize) { writeInPlace(fullSize); });
}

void HostedSession::quitWithoutApplying()
{
    owner.quitWith(0);
}

// The callback has to pass the alert's senders on to handleQuitAlertAnswer, which tells the
// answers apart by component name.
void HostedSession::showQuitAlert(SxControlChangedCallback* callback)
{
    // The alert adds itself to the main component and deletes itself.
    new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?",
                               "Plugin is active, would you like to Quit or Apply?", callback);
}

bool HostedSession::handleQuitAlertAnswer(juce::Component* sender)
{
    if (sender == nullptr)
        return false;
    const juce::String name = sender->getName();
    if (name == "pluginQuitAlertApplyButton")
        owner.saveImage();
    else if (name == "pluginQuitAlertQuitButton")
        quitWithoutApplying();
    else if (name != "pluginQuitAlert")
        return false;
    return true;
}

void HostedSession::renderThen(std::function<void(const SxImageRgbaBytes*)> whenRendered)
{
    // Set before the render is asked for, so it holds even if the answer comes back at once.
    saving = true;
    owner.renderHiRes(
        [this, whenRendered = std::move(whenRendered)](SxRef<SxImageRgbaBytes> fullSize)
        {
            // Cleared before the result is handled, so the user can save again after a failed
            // write. The image may be null; both handlers check for that.
            saving = false;
            whenRendered(fullSize.get());
        });
}

void HostedSession::handBack(const SxImageRgbaBytes* fullSize)
{
    if (fullSize == nullptr)
    {
        reportFailure("Nothing was rendered to apply.");
        return;
    }
    // The owner does the composing, since only it knows how its picture and the host's mask go
    // together.
    const std::vector<uint8_t> pixels =
        hostResultPixels(request, *fullSize,
                         [this](SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask)
                         { owner.composeForHost(image, source, mask); });
    const std::string actionText = actionDataText(owner.getPhotoDocument().getLayers(), owner.usesLayers());
    juce::String error;
    if (!writeHostResult(paths, "Zarnello Pro", actionText, pixels, error))
    {
        reportFailure(error);
        return;
    }
    // Reached only after the result was written; a failure in an interactive session leaves the
    // program open.
    owner.quitWith(0);
}

void HostedSession::writeInPlace(const SxImageRgbaBytes* fullSize)
{
    const OpenedPhoto& photo = owner.getPhotoDocument().getPhoto();
    const juce::File target(photo.currentImagePath);
    // The resolution and properties of the opened photo are carried over, as the file is about to
    // be replaced.
    PhotoMetadata metadata;
    metadata.resolutionX = photo.imageResolutionX;
    metadata.resolutionY = photo.imageResolutionY;
    metadata.properties = photo.imageProperties;
    // The null test comes first, so a missing render never touches the file.
    if (fullSize == nullptr || !writePhotoFile(*fullSize, target, metadata))
    {
        reportFailure("The photo could not be written back to " + target.getFullPathName() + ".");
        return;
    }
    // Written only once the photo itself is in place.
    if (platform::isHost(hostKind, HostKind::photos))
        owner.writeHostSettings();
    owner.quitWith(0);
}

void HostedSession::reportFailure(const juce::String& message)
{
    // Goes to the error stream in both cases, so a replay leaves a trace of why it ended.
    std::cerr << "Zarnello Pro: " << message << std::endl;
    // Nobody watches a replay: it ends, and the host finds no result.
    if (replaying)
    {
        owner.quitWith(1);
        return;
    }
    // The alert adds itself to the main component and deletes itself.
    new SxAlertComponent("hostWriteFailedAlert", "Not saved", message, nullptr);
}
