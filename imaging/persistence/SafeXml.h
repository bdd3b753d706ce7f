#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parsing of XML text that may come from a damaged or hostile file.
//
// The framework's parser recurses once per nested element, keeps going after
// errors and expands entities that a document type declaration defines, so a
// crafted document can exhaust the stack; malformed UTF-8 makes it read out of
// bounds. Text is therefore first checked to be well-formed UTF-8 and a plain,
// well-formed document (no document type declaration, only the
// predefined and numeric entities, nesting no deeper than maxDepth) and only
// then handed to the framework's parser.
namespace SafeXml
{
    constexpr int maxDepth = 256;

    // True when the text is a document that parse() will hand to the framework.
    bool isPlainDocument(const juce::String& text);

    // The document element of the text, or null when the text is not a plain
    // document or does not parse.
    std::unique_ptr<juce::XmlElement> parse(const juce::String& text);
}
