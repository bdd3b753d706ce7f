/*
 * Decides which file types a dialog lists, which one is selected first and which extension a name
 * gets. The caller's pattern is searched for the keywords in namedKinds; a hit gives a one-entry
 * list, otherwise the list depends on whether the dialog saves. initialIndex returns positions in
 * the list that listFor builds for the same arguments, so the two must change together. No state
 * is kept between calls.
 */
#include "FileDialogFilters.h"

namespace
{
    using Filter = FileDialogFilters::Filter;

    const Filter jpgFilter { "JPG", "*.jpg;*.JPG;*.JPEG;*.jpeg", "jpg" };
    const Filter pngFilter { "PNG", "*.png;*.PNG", "png" };
    const Filter tiffFilter { "TIFF", "*.tiff;*.tif;*.TIFF", "tif" };

    struct NamedKind
    {
        const char* keyword;
        Filter filter;
    };

    // Tested in this order; the first hit wins.
    const NamedKind namedKinds[] = {
        { "vxk", { "Project", "*.vxk", "vxk" } },
        { "vxr", { "Project", "*.vxr", "vxr" } },
        { "vxl", { "Color Palette", "*.vxl", "vxl" } },
        { "vxnw", { "Project", "*.vxnw", "vxnw" } },
        { "binproj", { "Bin Project", "*.binproj", "binproj" } },
        { "*.*", { "Anything", "*.*", {} } },
    };

    const NamedKind* namedKindFor(const juce::String& callerPattern)
    {
        // The search is case-sensitive and matches anywhere in the pattern: "*.jpg;*.*" hits "*.*"
        // and gives Anything, while "*.VXK" hits nothing.
        for (const NamedKind& kind : namedKinds)
            if (callerPattern.contains(kind.keyword))
                return &kind;
        return nullptr;
    }

    // Whether one of the filter's wildcards is "*." followed by the extension, in any letter case.
    bool takesExtension(const Filter& filter, const juce::String& extension)
    {
        juce::StringArray patterns;
        patterns.addTokens(filter.patterns, ";", {});
        for (const juce::String& pattern : patterns)
            if (pattern.startsWith("*.") && pattern.substring(2).equalsIgnoreCase(extension))
                return true;
        return false;
    }
} // namespace

std::vector<Filter> FileDialogFilters::listFor(const juce::String& callerPattern, bool saving)
{
    if (const NamedKind* kind = namedKindFor(callerPattern))
        return { kind->filter };
    if (saving)
        return { jpgFilter, pngFilter, tiffFilter };
    return {
        { "All", "*.jpg;*.JPG;*.JPEG;*.jpeg;*.png;*.PNG;*.tiff;*.tif;*.TIFF", {} }, jpgFilter, pngFilter, tiffFilter
    };
}

int FileDialogFilters::initialIndex(const juce::String& callerPattern, bool saving, const juce::File& initialFile)
{
    if (!saving || namedKindFor(callerPattern) != nullptr)
        return 0;
    // The numbers below are places in the save list of listFor: 0 JPG, 1 PNG, 2 TIFF. Reordering
    // that list means changing them here.
    const juce::String extension = initialFile.getFileExtension().toLowerCase();
    if (extension == ".jpg" || extension == ".jpeg")
        return 0;
    if (extension == ".tiff" || extension == ".tif")
        return 2;
    return 1;
}

juce::String FileDialogFilters::defaultExtension(const juce::String& callerPattern, bool saving)
{
    if (saving)
    {
        juce::StringArray patterns;
        patterns.addTokens(callerPattern, ";,", "\"");
        for (juce::String& pattern : patterns)
            pattern = pattern.trim().unquoted().trim();
        patterns.removeEmptyStrings();
        // A pattern of only stars and dots names no extension: "*.*" strips to nothing and ends at
        // "png". The cut is at the first dot, so "*.tar.gz" gives "tar.gz".
        if (patterns.size() == 1 && patterns[0].removeCharacters("*.").isNotEmpty())
            return patterns[0].fromFirstOccurrenceOf(".", false, false);
    }
    return "png";
}

juce::String FileDialogFilters::extensionForTypedName(const Filter& selected, const juce::String& callerPattern,
                                                      bool saving)
{
    return selected.extension.isNotEmpty() ? selected.extension : defaultExtension(callerPattern, saving);
}

juce::String FileDialogFilters::nameForChosenType(const juce::String& name, const std::vector<Filter>& listed,
                                                  const Filter& chosen)
{
    const int dot = name.lastIndexOfChar('.');
    // With neither dot nor separator both positions are -1; in "/a.b/photo", with "/" as
    // separator, the dot at 2 lies before the separator at 4. Neither name has an extension to
    // replace.
    if (dot <= name.lastIndexOfChar(juce::File::getSeparatorChar()) || chosen.extension.isEmpty())
        return name;
    const juce::String extension = name.substring(dot + 1);
    if (takesExtension(chosen, extension))
        return name;
    // With PNG chosen from the save list, "photo.JPEG" becomes "photo.png", but "shot.v2" keeps
    // its ending, which may be part of the name.
    for (const Filter& filter : listed)
        if (takesExtension(filter, extension))
            return name.substring(0, dot + 1) + chosen.extension;
    return name;
}
