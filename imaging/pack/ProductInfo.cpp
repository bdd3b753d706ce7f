/*
 * Answers questions about the product from an installed object, or from a constant default while
 * none is installed.
 */
#include "ProductInfo.h"

#include <atomic>

namespace
{
    class ZarnelloProductInfo final : public ProductInfo
    {
    public:
        juce::String getProductName() const override { return "Zarnello Pro"; }
        juce::String getAppShortName() const override { return "Zarnello"; }
    };

    const ZarnelloProductInfo productDefaults;
    std::atomic<const ProductInfo*> installed { nullptr };
} // namespace

const ProductInfo& ProductInfo::get()
{
    // Acquire pairs with the release store in install, so what was written to the object before
    // installing is visible here.
    const ProductInfo* info = installed.load(std::memory_order_acquire);
    return info != nullptr ? *info : productDefaults;
}

void ProductInfo::install(const ProductInfo* info)
{
    installed.store(info, std::memory_order_release);
}
