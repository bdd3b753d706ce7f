#pragma once

#include "HostExchange.h"
#include "SxCallbacks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

class Layer;
class PhotoDocument;

// The program's work for the host that started it. A filter host (kinds 2, 9,
// 10): its picture and selection are loaded shortly after the window is up
// and the request file deleted; a recorded stack is replayed, rendered at full
// size, handed back and the program quits with nothing interactive; otherwise
// the user edits and Apply hands the result back (done file deleted, result
// record, then the done file) and quits with 0. An external editor (kinds 3,
// 4, 8): saving rewrites the file it gave in place, with its resolution, and
// quits. Quit hands nothing back. A failed write is said on standard error,
// and while the user works also in an alert, and the program stays open. A
// replay that cannot run ends the program with 174. Message thread only.
class HostedSession
{
public:
    // How long after the window is up the host's picture is loaded.
    static constexpr int loadDelayMilliseconds = 325;

    // What the session needs of the main component.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        virtual PhotoDocument& getPhotoDocument() = 0;
        // Runs `change`, which may rebuild the document's stack, once no render
        // uses the document, with renders held back while it runs.
        virtual void changeDocument(std::function<void()> change) = 0;
        // Renders the stack at full size behind a busy box and returns at once;
        // the picture (null when nothing rendered) comes to `onRendered`.
        virtual void renderHiRes(std::function<void(SxRef<SxImageRgbaBytes>)> onRendered) = 0;
        // The program's own save, which refuses a picture without an effect
        // layer and otherwise comes back to the session's saveImage.
        virtual void saveImage() = 0;
        // The host's picture is open for the user to edit.
        virtual void hostPhotoReady() {}
        // Ends the program with the exit code.
        virtual void quitWith(int exitCode) = 0;
        // Photos keeps the edit's settings beside its photo: written after the
        // photo, before the program quits.
        virtual void writeHostSettings() {}
        // Puts the host's picture back into the full-size result before it is
        // handed back (composeHostResult).
        virtual void composeForHost(SxImageRgbaBytes& image, const SxImageRgbaBytes& source,
                                    const SxImageAlphaByte& mask)
        {
            composeHostResult(image, source, mask);
        }
        // Whether the document is a stack of layers; without, the recorded
        // settings are those of the effect above the photo, whose category is
        // the one named after the host's product.
        virtual bool usesLayers() const { return true; }
        // Without layers: the category of that name (the first when none has
        // it) with its first effect, the effects of the current category, and
        // one of them made the effect above the photo.
        virtual void categoryChosenByName(const juce::String& name, int effectIndex, bool notify)
        {
            juce::ignoreUnused(name, effectIndex, notify);
        }
        virtual std::vector<Layer*> getCurrentCategoryEffects() { return {}; }
        virtual Layer* selectEffect(int index, bool notify)
        {
            juce::ignoreUnused(index, notify);
            return nullptr;
        }
    };

    HostedSession(int hostKind, ExchangePaths paths, Owner& owner);
    ~HostedSession();

    // A filter host's picture: loaded as one document change, then replayed
    // or given to the user.
    void loadAtStart();
    // Apply (filter host) or Save (external editor); nothing while a save runs.
    void saveImage();
    void quitWithoutApplying();
    // Shows "Quit or Apply?", whose answers go to `callback`.
    void showQuitAlert(SxControlChangedCallback* callback);
    // Acts on an answer of the quit alert; false for any other sender.
    bool handleQuitAlertAnswer(juce::Component* sender);

    bool isFilterHost() const;
    bool isSaving() const { return saving; }
    const HostRequest& getRequest() const { return request; }

private:
    void load();
    // Without layers: the recorded effect, chosen by its name, takes the recorded settings;
    // false without an effect above the photo.
    bool replayEffect(const SxPropertySet& stored);
    void renderThen(std::function<void(const SxImageRgbaBytes*)> whenRendered);
    void handBack(const SxImageRgbaBytes* fullSize);
    void writeInPlace(const SxImageRgbaBytes* fullSize);
    void reportFailure(const juce::String& message);

    const int hostKind;
    const ExchangePaths paths;
    Owner& owner;
    HostRequest request;
    bool replaying = false;
    bool saving = false;
};
