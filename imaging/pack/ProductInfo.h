#pragma once

#include <juce_core/juce_core.h>

// What the imaging code asks of the application about the product. The
// application component installs itself as the process-wide answerer when it is
// made; until then (and in tools and tests) the product's own answers hold.
class ProductInfo
{
public:
    virtual ~ProductInfo() = default;

    // The product's display name, also the name of its folder under the user's
    // application-data folder.
    virtual juce::String getProductName() const = 0;

    // The short name that names the resource pack; by default the product name.
    virtual juce::String getAppShortName() const { return getProductName(); }

    // The current answerer: the installed one, else the product's own.
    static const ProductInfo& get();

    // Installs an answerer (null restores the product's own); it must outlive its use.
    static void install(const ProductInfo* info);
};
