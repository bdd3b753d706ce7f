#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

class Layer;

// The effects the program offers, grouped in categories: each category has a
// name, an image and its effect prototypes, which live for the whole run and
// are not owned here.
class EffectCategories
{
public:
    struct Category
    {
        std::vector<Layer*> effects;
        juce::String name;
        juce::Image image;
    };

    // Appends a category without effects and makes it current.
    void addCategory(const juce::String& name, const juce::Image& image);
    // Appends the prototype to the current category; the first call makes the
    // first category, named after the product, with the product icon at 128 x 128.
    void addEffectToCategory(Layer* prototype);

    const std::vector<Category>& getCategories() const { return categories; }
    int getCurrentCategoryIndex() const { return currentCategoryIndex; }
    // Makes that category current; an index outside the list changes nothing.
    void setCurrentCategoryIndex(int index);
    // Effect `index` of the current category; null when there is none.
    Layer* getEffect(int index) const;
    // Every prototype of every category frees its render caches.
    void releaseAllBuffers() const;
    // Every prototype of every category writes its shipped effect presets:
    // all of them with `always`, else those whose preset folder is missing.
    void installEffectPresets(bool always) const;

    static constexpr int categoryImageSide = 128;
    // A category's image, categoryImageSide pixels square, from image data in
    // any format the program decodes, its own raw format included; the null
    // image when none reads the data.
    static juce::Image categoryImageFrom(const void* bytes, size_t size);

private:
    std::vector<Category> categories;
    int currentCategoryIndex = 0;
};
