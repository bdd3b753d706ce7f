/*
 * Converts between the window-state text and its fields. toString writes what parse reads, with
 * the frame's sides in the same order in both.
 */
#include "StoredWindowState.h"

std::optional<StoredWindowState> StoredWindowState::parse(const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens(text, false);
    tokens.removeEmptyStrings();
    tokens.trim();

    StoredWindowState state;
    // Indexing a StringArray out of range gives an empty string, so an empty text gets past this
    // line and is turned away by the count below.
    state.fullScreen = tokens[0].startsWithIgnoreCase("fs");
    const int first = state.fullScreen ? 1 : 0;
    if (tokens.size() < first + 4)
        return std::nullopt;
    state.bounds = { tokens[first].getIntValue(), tokens[first + 1].getIntValue(), tokens[first + 2].getIntValue(),
                     tokens[first + 3].getIntValue() };
    if (state.bounds.isEmpty())
        return std::nullopt;
    // Needs the word and exactly four values after it. Otherwise the place is still returned, with
    // the frame unset.
    if (tokens[first + 4] == "frame" && tokens.size() == first + 9)
        state.frame = juce::BorderSize<int>(tokens[first + 5].getIntValue(), tokens[first + 6].getIntValue(),
                                            tokens[first + 7].getIntValue(), tokens[first + 8].getIntValue());
    return state;
}

juce::String StoredWindowState::toString() const
{
    juce::String text = (fullScreen ? "fs " : "") + bounds.toString();
    if (frame)
        text << " frame " << frame->getTop() << ' ' << frame->getLeft() << ' ' << frame->getBottom() << ' '
             << frame->getRight();
    return text;
}
