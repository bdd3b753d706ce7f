#pragma once

#include "AddonCallback.h"

#include <functional>

namespace testing_support
{
    // An add-on that takes no part in its layer's work: it only tells
    // `onChange` of every control change that the layer hears.
    class ControlChangeWitness : public AddonCallback
    {
    public:
        ControlChangeWitness(Layer& layer, std::function<void(juce::Component*)> onChange)
            : AddonCallback(layer), onChange(std::move(onChange))
        {
        }

        void controlChanged(juce::Component* sender) override { onChange(sender); }
        void attachToLayer(Layer&) override {}
        void loadFromPropertySet(const SxPropertySet&, const LayerSaveOptions&) override {}
        void saveToPropertySet(SxPropertySet&, const LayerSaveOptions&) override {}
        void imageChanged(SxImageRgbaBytes*, bool) override {}
        void destroyUI() override {}
        void rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}
        void rescaleFromImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override {}

    private:
        const std::function<void(juce::Component*)> onChange;
    };
} // namespace testing_support
