#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The named filter lists every file dialog of the program shows, and the
// choices made from the caller's wildcard pattern and initial file. Pure
// functions, no display.
namespace FileDialogFilters
{
    struct Filter
    {
        juce::String name;
        // Wildcards separated by ";".
        juce::String patterns;
        // Without the dot: what a name typed without an extension takes while
        // this filter is selected; empty where the filter stands for several
        // kinds ("All", "Anything").
        juce::String extension;
    };

    // The save list (JPG, PNG, TIFF) or the open list ("All" first), unless the
    // caller's pattern names one of the program's own file kinds (or "*.*"):
    // then that kind's single named filter.
    std::vector<Filter> listFor(const juce::String& callerPattern, bool saving);

    // The entry selected at the start: a save dialog showing the save list
    // selects by the initial file's extension (PNG for an unknown one);
    // everything else selects the first entry.
    int initialIndex(const juce::String& callerPattern, bool saving, const juce::File& initialFile);

    // The dialog's default extension: "png", or for a save dialog whose caller
    // passes one single pattern such as "*.jpg", that pattern's extension.
    juce::String defaultExtension(const juce::String& callerPattern, bool saving);

    // The extension given to a name typed without one: the selected filter's,
    // as the user sees it chosen; the default extension where that filter has
    // none.
    juce::String extensionForTypedName(const Filter& selected, const juce::String& callerPattern, bool saving);

    // The name in a save dialog once the user picks the type `chosen` from `listed`: a name whose
    // extension (in any letter case) belongs to one of the listed types takes the chosen type's
    // extension in place of its last one; a name without an extension, or with one no listed type
    // takes, or one the chosen type takes already, stays as it is.
    juce::String nameForChosenType(const juce::String& name, const std::vector<Filter>& listed, const Filter& chosen);
} // namespace FileDialogFilters
