/*
 * Holds all the save needs in const members, which the worker reads without locking, and leaves
 * one flag as the result, to be read once the thread has ended.
 */
#include "SavePresetActivityWindow.h"

#include "PresetWriter.h"

SavePresetActivityWindow::SavePresetActivityWindow(juce::Component& parent, juce::File presetFolder,
                                                   juce::String presetName, PresetFiles::Kind presetKind,
                                                   SxPropertySet presetSettings, SxRef<SxImageRgbaBytes> picture)
    : ThreadedActivityWindow("Saving Preset...", parent), folder(std::move(presetFolder)), name(std::move(presetName)),
      kind(presetKind), settings(std::move(presetSettings)), render(std::move(picture))
{
}

SavePresetActivityWindow::~SavePresetActivityWindow()
{
    // Waits without a time limit, since run() may still be reading the members that are destroyed
    // after this body.
    stopThread(-1);
}

void SavePresetActivityWindow::run()
{
    saved = PresetWriter::save(folder, name, kind, settings, *render);
}
