#pragma once

#include "GenericAppComponent.h"

// The main component of this product: its names.
class ZarnelloAppComponent : public GenericAppComponent
{
public:
    juce::String getProductName() override { return "Zarnello Pro"; }
    // Names the resource pack "Zarnello.bin".
    juce::String getAppShortName() override { return "Zarnello"; }
    juce::String getBundleIdentifier() override { return "com.voskari.ZarnelloProMAC"; }
    // The maker's product information page.
    void showProductInfo() override { openURL(getOnlineConfig().urlFor("/zarnello-pro/info-desktop.php?MAS=1")); }
    bool isHostDetectionEnabled() override { return true; }
};
