#pragma once

#include "GenericAppComponent.h"

// The main component of this product: its names, its layers and limits, its
// shipped presets and its save guard.
class ZarnelloAppComponent : public GenericAppComponent
{
public:
    juce::String getProductName() override { return "Zarnello Pro"; }
    // Names the resource pack "Zarnello.bin".
    juce::String getAppShortName() override { return "Zarnello"; }
    juce::String getBundleIdentifier() override { return "com.voskari.ZarnelloProMAC"; }

    bool usesLayers() const override { return true; }
    bool usesToolRow() const override { return true; }
    int getMaxLayerCount() const override { return 6; }
    // The working preview is fitted into 1400 x 1400.
    SxBounds getMaxPreviewRect() const override { return PhotoIntake().maxPreviewRect; }
    void registerLayerTypes(EffectCategories& categories) override;
    // A new photo gets the background layer and the jigsaw effect.
    void newDocument() override;
    // Writes the pack's "Layer_Presets" into the user's effect-preset folder
    // at a first start (or with force).
    void installDefaultPresets(bool force) override;
    // Saves only a picture with a visible effect layer; otherwise the
    // "No Effect Layer" alert, and nothing is written.
    void saveImage() override;
    // The maker's product information page.
    void showProductInfo() override;
    bool isHostDetectionEnabled() override { return true; }
};
