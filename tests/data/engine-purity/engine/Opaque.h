#pragma once

// Allowed: forward declarations, opaque component pointers and references, and a juce::Button
// named in a comment.
namespace juce
{
    class Component;
    class Graphics;
}

class Opaque
{
public:
    void controlChanged(juce::Component* sender);
    void paint(juce::Graphics& g, const juce::Component& view);
    void remember(juce::Component * list) { registered = list; }

private:
    juce::Component* registered = nullptr;
};
