#pragma once

#include "SxKitImages.h"

#include <map>
#include <utility>
#include <vector>

namespace testing_support
{
    // Pictures for kit tests: UI images by name and pack groups that the test
    // puts in; everything else is missing (a null image, an empty group), but
    // for the previous store's UI images when previousUIImages is set.
    // Installs itself as the kit's image store while it lives and puts the
    // previous store back afterwards.
    class TestImageStore : public SxKitImages
    {
    public:
        TestImageStore();
        ~TestImageStore() override;

        void putUIImage(const juce::String& name, const juce::Image& image) { uiImages[name] = image; }
        // Adds an item at the end of the group; the name keeps its extension.
        void putPackImage(const juce::String& group, const juce::String& item, const juce::Image& image);

        juce::Image getUIImage(const juce::String& name) override;
        juce::Image getProductIcon() override { return productIcon; }
        juce::StringArray getPackItemNames(const juce::String& group, bool withExtension) override;
        juce::Image getPackImage(const juce::String& group, const juce::String& item) override;

        juce::Image productIcon;
        // Whether a UI image the test put none of comes from the previous store,
        // so that the program's own frames and icons paint as they do for a user.
        bool previousUIImages = false;

    private:
        SxKitImages& previous;
        std::map<juce::String, juce::Image> uiImages;
        std::map<juce::String, std::vector<std::pair<juce::String, juce::Image>>> groups;
    };
} // namespace testing_support
