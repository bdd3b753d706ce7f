#pragma once

#include "SxAppHost.h"
#include "TestFiles.h"

#include <memory>
#include <vector>

namespace testing_support
{
    // The application as kit tests play it: a 1280 x 800 main component (not on
    // the desktop unless a test puts it there) with an "effectControlComponent"
    // column at its right, the names of the senders its controlChanged heard,
    // settings in a temporary folder, a zoom, tools and a quitting flag the
    // test sets, and counts of the tooltip and preset requests it heard.
    // Installs itself as the host while it lives (and puts the previous one
    // back afterwards).
    class FakeHost : public SxAppHost, public SxControlChangedCallback
    {
    public:
        static constexpr int mainWidth = 1280;
        static constexpr int mainHeight = 800;
        static constexpr int columnWidth = 300;

        FakeHost();
        ~FakeHost() override;

        juce::Component* getMainComponent() override { return &mainComponent; }
        SxControlChangedCallback* getControlCallback() override { return this; }
        juce::PropertiesFile& getSettings() override { return *settings; }
        juce::String getProductName() override { return "Zarnello Pro"; }
        juce::String getApplicationName() override { return "Zarnello Pro"; }

        void controlChanged(juce::Component* sender) override;

        juce::Array<SxToolItem*> getOwnTools() override { return ownTools; }
        SxToolItem* getPanTool() override { return panTool; }
        void currentObjectChanged(SxToolItem* tool) override { currentTool = tool; }
        float getZoom() override { return zoom; }
        bool getUseImageLocation() override { return useImageLocation; }
        bool isQuitting() override { return quitting; }
        void setUseImageLocation(bool use) override { useImageLocation = use; }
        void closePopup() override { ++closePopupCalls; }
        void updateTooltipWindow() override { ++tooltipWindowUpdates; }
        void refreshPresets() override { ++presetRefreshes; }
        void renderPreviewRegion(juce::Rectangle<int> imageArea) override { renderedRegions.push_back(imageArea); }
        SxImageRgbaBytes* getPreviewImage() override { return previewImage; }
        float getDetailScale() override { return detailScale; }
        ToolDocument* getCanvasDocument() override { return canvasDocument; }

        bool isToolbarEnabled() const { return toolbarEnabled; }
        // The flag the main look-and-feel asks before it beeps.
        void setBeepOnBlockedInput(bool allowed) { setAlertSoundAllowed(allowed); }

        juce::Component mainComponent { "mainComponent" };
        juce::Component effectColumn { "effectControlComponent" };
        std::vector<juce::String> changedNames;
        juce::Array<SxToolItem*> ownTools;
        SxToolItem* panTool = nullptr;
        SxToolItem* currentTool = nullptr;
        float zoom = 1.0f;
        bool useImageLocation = false;
        bool quitting = false;
        int closePopupCalls = 0;
        int tooltipWindowUpdates = 0;
        int presetRefreshes = 0;
        // The working image and canvas a test gives (not owned), the detail
        // scale, and the regions asked to be rendered, in order.
        SxImageRgbaBytes* previewImage = nullptr;
        ToolDocument* canvasDocument = nullptr;
        float detailScale = 1.0f;
        std::vector<juce::Rectangle<int>> renderedRegions;

    protected:
        void setToolbarEnabled(bool enabled) override { toolbarEnabled = enabled; }

    private:
        SxAppHost* previousHost;
        TemporaryFolder settingsFolder;
        std::unique_ptr<juce::PropertiesFile> settings;
        bool toolbarEnabled = true;
    };
} // namespace testing_support
