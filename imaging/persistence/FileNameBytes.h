#pragma once

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>

// File names are bytes, in whatever encoding the program that made them used (an old camera or
// archive writes Latin-1); the framework's text is Unicode. A byte of a name that is not part of
// well-formed UTF-8 is held in text as one of the codes U+DC80 to U+DCFF (byte 0x80 to 0xFF): a lone
// surrogate, which no well-formed UTF-8 decodes to. So every name goes into text and back to the
// same bytes, and a UTF-8 name is text as it stands.
namespace FileNameBytes
{
    // The bytes as text: their well-formed UTF-8, each other byte as its code above.
    juce::String toText(const char* bytes);

    // The bytes the text stands for: the codes above as their bytes, everything else as UTF-8.
    std::string fromText(const juce::String& text);

    // The bytes of a one-line message that names files: as fromText, but each
    // control character (C0, DEL, C1) written as an escape ("\n", "\t", "\x1b",
    // "\u0085"), so that a name holding a line break keeps the message on its line.
    std::string forMessage(const juce::String& text);

    // The path of the file as the system knows it.
    std::filesystem::path pathOf(const juce::File& file);

    // The working folder, whatever bytes its path holds.
    juce::File workingFolder();
} // namespace FileNameBytes
