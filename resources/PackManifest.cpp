#include "PackManifest.h"

bool PackManifest::parse(const juce::String& text, juce::String& error)
{
    entries.clear();
    const auto lines = juce::StringArray::fromLines(text);
    for (int i = 0; i < lines.size(); ++i)
    {
        const auto line = lines[i].trim();
        if (line.isEmpty() || line.startsWithChar('#'))
            continue;

        auto fields = juce::StringArray::fromTokens(line, "|", "");
        fields.trim();
        if (fields.size() != 3 || fields.contains(juce::String()))
        {
            error = "line " + juce::String(i + 1) + ": expected \"group | item | file\"";
            return false;
        }
        entries.push_back({ fields[0], fields[1], fields[2] });
    }
    return true;
}
