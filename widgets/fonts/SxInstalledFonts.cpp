/*
 * Enumerates the system's typefaces once and looks names up in that list by linear search.
 */
#include "SxInstalledFonts.h"

namespace sx
{
    const juce::Array<juce::Font>& installedFonts()
    {
        static const juce::Array<juce::Font> fonts = []
        {
            juce::Array<juce::Font> found;
            juce::Font::findFonts(found);
            return found;
        }();
        return fonts;
    }

    const juce::Font* findInstalledFont(const juce::String& name)
    {
        // The pointer leads into the static array, which never changes, so it stays valid after
        // the return.
        for (const auto& font : installedFonts())
            if (font.getTypefaceName().equalsIgnoreCase(name))
                return &font;
        return nullptr;
    }
} // namespace sx
