#pragma once

#include "GenericApplication.h"

// The product's application object.
class ZarnelloApp : public GenericApplication
{
public:
    const juce::String getApplicationName() override { return "Zarnello Pro"; }
    std::unique_ptr<GenericAppComponent> createMainComponent() override;
};
