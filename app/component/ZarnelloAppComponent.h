#pragma once

#include "GenericAppComponent.h"

// The main component of this product: its names.
class ZarnelloAppComponent : public GenericAppComponent
{
public:
    juce::String getProductName() override { return "Zarnello Pro"; }
    // Names the resource pack "Zarnello.bin".
    juce::String getAppShortName() override { return "Zarnello"; }
};
