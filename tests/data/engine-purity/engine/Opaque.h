#pragma once

// Allowed: forward declarations, opaque component pointers and references, the layer keys,
// and a juce::Button named in a comment.
namespace juce
{
    class Component;
    class Graphics;
    class KeyPress;
}

class Opaque
{
public:
    void controlChanged(juce::Component* sender);
    void paint(juce::Graphics& g, const juce::Component& view);
    bool keyPressed(const juce::KeyPress& key);
    void remember(juce::Component * list) { registered = list; }

private:
    juce::Component* registered = nullptr;
};
