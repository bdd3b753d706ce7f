#pragma once

// Layers, owners and UI pieces that stand in for the application in the layer tests.

#include "Layer.h"
#include "LayerApplication.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "LayerManagerCallback.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

#include <optional>
#include <string>
#include <vector>

// A layer that draws a marker value into every pixel of its output and counts its renders.
class RecordingLayer : public Layer
{
public:
    // The dependency flag belongs to the base class, so it is assigned in the body; an initialiser
    // list can't name an inherited member.
    explicit RecordingLayer(uint8_t markerValue = 1, bool dependsOnBelow = true) : marker(markerValue)
    {
        dependsOnLayerBelow = dependsOnBelow;
    }

    // The new layer takes the default marker 1 and the default dependency, not this layer's
    // values. RecordingBackgroundLayer inherits this, so its createInstance gives a plain
    // RecordingLayer.
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<RecordingLayer>(); }

    void renderLayer(LayerRenderContext& context) override
    {
        // The base render has to come first: the lines below write through outputImage without a
        // null check and count on it being there.
        Layer::renderLayer(context);
        ++renderCount;
        receivedInput = context.inputImage;
        receivedBase = context.baseOutputImage;
        receivedBounds = context.bounds;
        receivedScale = context.renderScale;
        // Four bytes per pixel are filled with the same value, alpha included, and the rows are
        // taken to follow each other without padding. A 10 x 5 output gets 200 bytes of the
        // marker.
        const size_t bytes = (size_t)outputImage->width * (size_t)outputImage->height * 4;
        std::fill(outputImage->data, outputImage->data + bytes, marker);
    }

    // With passThrough set the layer hands its input on instead of its own output.
    SxImageRgbaBytes* renderCached(LayerRenderContext& context) override
    {
        // The base call is made even with passThrough set, so its caching and any render it starts
        // still happen and show in renderCount.
        SxImageRgbaBytes* own = Layer::renderCached(context);
        return passThrough ? context.inputImage : own;
    }

    bool wantsSecondPass() const override { return secondPass; }

    SxImageRgbaBytes* renderSecondPass(LayerRenderContext& context) override
    {
        ++secondPassCount;
        // The image is made on the first call that has an input, takes that input's size and is
        // then kept, so a later input of another size doesn't resize it. Until an input arrives
        // the result is null.
        if (!secondPassImage && context.inputImage != nullptr)
            secondPassImage = SxRef<SxImageRgbaBytes>::adopt(
                SxImageRgbaBytes::create(context.inputImage->width, context.inputImage->height));
        // Just the first byte is marked, which is enough to tell this image from the first pass.
        // The sum wraps at 256: marker 7 gives 107, marker 200 gives 44.
        if (secondPassImage)
            secondPassImage->data[0] = (uint8_t)(marker + 100);
        return secondPassImage.get();
    }

    uint8_t marker;
    bool passThrough = false;
    bool secondPass = false;
    int renderCount = 0;
    int secondPassCount = 0;
    // Borrowed pointers from the latest render, meant for identity checks; they own nothing and
    // may dangle once the images are released.
    SxImageRgbaBytes* receivedInput = nullptr;
    SxImageRgbaBytes* receivedBase = nullptr;
    SxBounds receivedBounds;
    float receivedScale = 0.0f;
};

// A background-like layer: keeps its own picture and does not depend on its input.
class RecordingBackgroundLayer : public RecordingLayer
{
public:
    RecordingBackgroundLayer() : RecordingLayer(7, false) {}
    bool isBackgroundLayer() const override { return true; }
};

// The owner of a stack, recording its notifications.
class RecordingStackOwner : public LayerManagerCallback
{
public:
    void layerStackChanged(bool showBusy, const SxBounds* region) override
    {
        ++changes;
        lastShowBusy = showBusy;
        // The region is copied because the pointer may not be valid after the call. A null region
        // becomes an empty optional, so a test can tell it from a region that was passed.
        lastRegion = region != nullptr ? std::optional<SxBounds>(*region) : std::nullopt;
    }
    float getRenderScale() override { return scale; }
    void layerSelectionChanged() override { ++selectionChanges; }

    float scale = 1.0f;
    int changes = 0;
    bool lastShowBusy = false;
    std::optional<SxBounds> lastRegion;
    int selectionChanges = 0;
};

// A tool whose selected flag the test sets.
class FakeTool : public LayerTool
{
public:
    // The counter is borrowed and must outlive the tool, since the destructor increments it; null
    // switches counting off.
    explicit FakeTool(int* deletions = nullptr) : deleted(deletions) {}
    ~FakeTool() override
    {
        if (deleted != nullptr)
            ++*deleted;
    }
    bool isToolSelected() const override { return selected; }
    void refreshSelectionFrame() override { ++frameRefreshes; }
    void itemsReplaced() override { ++replacements; }

    bool selected = false;
    int frameRefreshes = 0;
    int replacements = 0;
    int* deleted;
};

// A tab page recording what the layer did with it, into a log shared with the test.
class FakePanel : public LayerPanel
{
public:
    explicit FakePanel(std::vector<std::string>& eventLog, bool scrolls) : log(eventLog), showsScrollBar(scrolls) {}
    // The name is the one from the last showAsTabPage call, so a page that was never shown logs
    // "delete " with nothing after it.
    ~FakePanel() override { log.push_back("delete " + name); }
    void showAsTabPage(const juce::String& pageName, juce::Rectangle<int> pageBounds, bool isVisible) override
    {
        name = pageName.toStdString();
        bounds = pageBounds;
        visible = isVisible;
    }
    void update() override { log.push_back("update " + name); }
    void deleteChildComponents() override { log.push_back("children " + name); }

    std::vector<std::string>& log;
    bool showsScrollBar;
    std::string name;
    juce::Rectangle<int> bounds;
    bool visible = false;
};

// Adjust-tab controls recording what the layer asked of them, into the shared log.
class FakeControls : public LayerControls
{
public:
    explicit FakeControls(std::vector<std::string>& eventLog) : log(eventLog) {}
    ~FakeControls() override { log.push_back("controls gone"); }
    void build() override { log.push_back("build"); }
    void update() override { log.push_back("controls update"); }
    void controlChanged(juce::Component* sender) override
    {
        log.push_back(sender == nullptr ? "control null" : "control");
    }
    void selectionChanged() override { log.push_back("selection"); }
    void toolsCreated() override { log.push_back("tools"); }

    std::vector<std::string>& log;
};

class FakeLayerItem : public LayerItemView
{
public:
    void hideVisibilityToggle() override { toggleHidden = true; }
    bool toggleHidden = false;
};

// The application and its layer callback; installed for the lifetime of the object.
class FakeApplication : public LayerApplication, public LayerCallback
{
public:
    // Registration is global and the destructor resets it to null without restoring an earlier
    // instance, so create one of these at a time and keep it alive while layers use it.
    FakeApplication() { LayerApplication::setInstance(this); }
    ~FakeApplication() override { LayerApplication::setInstance(nullptr); }

    int getMaxLayerCount() const override { return maxLayers; }
    bool showsBusyWhileRendering() const override { return showsBusy; }
    bool usesToolRow() const override { return toolRow; }
    LayerTool* getCurrentTool() override { return current; }
    void clearCurrentTool() override { current = nullptr; }
    LayerCallback* getLayerCallback() override { return this; }
    void renderPreviewRegion(const SxBounds& region, bool interactive) override
    {
        previewRegions.push_back(region);
        lastInteractive = interactive;
    }
    std::unique_ptr<LayerPanel> createTabPage(bool showsScrollBar) override
    {
        auto page = std::make_unique<FakePanel>(log, showsScrollBar);
        // The caller owns the page; this raw pointer is only for looking at it and is not removed
        // when the page is deleted. The page also holds a reference to this object's log, so it
        // must be gone before the application is.
        pages.push_back(page.get());
        return page;
    }
    std::unique_ptr<LayerItemView> createLayerItem(Layer&) override { return std::make_unique<FakeLayerItem>(); }
    std::unique_ptr<LayerControls> createLayerControls(Layer&) override
    {
        // Null by default, so a layer under test has to cope without controls unless makesControls
        // is set.
        return makesControls ? std::make_unique<FakeControls>(log) : nullptr;
    }

    std::unique_ptr<LayerTool> createPlacementTool(const char* name, SxPlacementToolCallback&) override
    {
        // A refused request leaves no trace: names are recorded only for tools that were really
        // made.
        if (!makesTools)
            return nullptr;
        toolNames.emplace_back(name);
        return std::make_unique<FakeTool>();
    }

    void currentObjectChanged(LayerTool* tool) override { objectChanges.push_back(tool); }
    void endToolMode() override { ++toolModeEnds; }

    int maxLayers = 6;
    bool makesTools = false;
    std::vector<std::string> toolNames;
    int toolModeEnds = 0;
    bool makesControls = false;
    bool showsBusy = true;
    bool toolRow = true;
    LayerTool* current = nullptr;
    std::vector<SxBounds> previewRegions;
    bool lastInteractive = false;
    std::vector<std::string> log;
    std::vector<FakePanel*> pages;
    std::vector<LayerTool*> objectChanges;
};
