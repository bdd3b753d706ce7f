#include "EffectCategories.h"

#include "DefaultImageFormats.h"
#include "Layer.h"
#include "ProductInfo.h"
#include "SxImageResources.h"

namespace
{
    juce::Image productIcon()
    {
        int size = 0;
        const void* bytes = findGeneratedResource("icon_png", size);
        return bytes != nullptr ? EffectCategories::categoryImageFrom(bytes, static_cast<size_t>(size)) : juce::Image();
    }
} // namespace

juce::Image EffectCategories::categoryImageFrom(const void* bytes, size_t size)
{
    const juce::Image image = DefaultImageFormats::loadFrom(bytes, size);
    return image.isValid()
               ? image.rescaled(categoryImageSide, categoryImageSide, juce::Graphics::mediumResamplingQuality)
               : juce::Image();
}

void EffectCategories::addCategory(const juce::String& name, const juce::Image& image)
{
    categories.push_back({ {}, name, image });
    currentCategoryIndex = static_cast<int>(categories.size()) - 1;
}

void EffectCategories::addEffectToCategory(Layer* prototype)
{
    if (categories.empty())
        addCategory(ProductInfo::get().getProductName(), productIcon());
    categories[static_cast<size_t>(currentCategoryIndex)].effects.push_back(prototype);
}

Layer* EffectCategories::getEffect(int index) const
{
    if (currentCategoryIndex < 0 || currentCategoryIndex >= static_cast<int>(categories.size()))
        return nullptr;
    const std::vector<Layer*>& effects = categories[static_cast<size_t>(currentCategoryIndex)].effects;
    return index >= 0 && index < static_cast<int>(effects.size()) ? effects[static_cast<size_t>(index)] : nullptr;
}

void EffectCategories::releaseAllBuffers() const
{
    for (const Category& category : categories)
        for (Layer* effect : category.effects)
            effect->releaseBuffers();
}

void EffectCategories::installEffectPresets(bool always) const
{
    // The layer's yes/no question is whether its preset folder exists, not whether it keeps its
    // presets to the settings version: a layer asked only under the version condition would leave a
    // new user with no presets at all, and one written at every start would put back the presets the
    // user deleted and overwrite those the user saved under a shipped name. So a missing folder is
    // filled every time, an existing one only when the settings come from a version that asks for it.
    for (const Category& category : categories)
        for (Layer* effect : category.effects)
            if (always || !effect->hasEffectPresetFolder())
                effect->installDefaultEffectPresets();
}

void EffectCategories::setCurrentCategoryIndex(int index)
{
    if (index >= 0 && index < (int)categories.size())
        currentCategoryIndex = index;
}
