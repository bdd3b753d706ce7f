#pragma once

#include "PresetFiles.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"
#include "ThreadedActivityWindow.h"

// Writing one preset file as a busy-box job ("Saving Preset..."): the worker
// makes the picture and writes the file (PresetWriter::save) from the
// settings and the render it was given, so it touches nothing else.
class SavePresetActivityWindow : public ThreadedActivityWindow
{
public:
    SavePresetActivityWindow(juce::Component& parent, juce::File folder, juce::String name, PresetFiles::Kind kind,
                             SxPropertySet settings, SxRef<SxImageRgbaBytes> render);
    ~SavePresetActivityWindow() override;

    void run() override;
    // After the end: whether the file was written.
    bool succeeded() const { return saved; }

private:
    const juce::File folder;
    const juce::String name;
    const PresetFiles::Kind kind;
    const SxPropertySet settings;
    const SxRef<SxImageRgbaBytes> render;
    bool saved = false;
};
