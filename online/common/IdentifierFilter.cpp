/*
 * Splits a comma-separated list into tokens and looks for each inside an identifier; callers that
 * already hold the tokens can skip the splitting.
 */
#include "IdentifierFilter.h"

juce::StringArray IdentifierFilter::tokens(const juce::String& list)
{
    juce::StringArray result;
    result.addTokens(list, ",", "");
    result.trim();
    return result;
}

bool IdentifierFilter::anyTokenMatches(const juce::StringArray& tokens, const juce::String& identifier)
{
    const juce::String product = identifier.trim().toLowerCase();
    for (const auto& token : tokens)
    {
        const juce::String word = token.trim().toLowerCase();
        if (word.isEmpty() || product.contains(word))
            return true;
    }
    // An array without tokens matches nothing, whereas the empty token in "a,,b" has already
    // matched above.
    return false;
}

bool IdentifierFilter::matches(const juce::String& list, const juce::String& identifier)
{
    return anyTokenMatches(tokens(list), identifier);
}
