#include "StoredWindowState.h"

#include <gtest/gtest.h>

// The window's place is read from the framework's own window-state text and written back in the
// same form, the full-screen mark and the window manager's frame kept.
TEST(StoredWindowState, ReadsAndWritesTheFrameworksWindowStateText)
{
    struct Case
    {
        const char* text;
        bool fullScreen;
        juce::Rectangle<int> bounds;
        std::optional<juce::BorderSize<int>> frame;
        const char* written;
    };
    const Case cases[] = {
        { "448 210 1024 660", false, { 448, 210, 1024, 660 }, std::nullopt, "448 210 1024 660" },
        { "fs 10 20 1100 700", true, { 10, 20, 1100, 700 }, std::nullopt, "fs 10 20 1100 700" },
        { "-5 30 1024 660 frame 24 2 3 4",
          false,
          { -5, 30, 1024, 660 },
          juce::BorderSize<int>(24, 2, 3, 4),
          "-5 30 1024 660 frame 24 2 3 4" },
        { "fs 0 0 1024 600 frame 24 2 2 2",
          true,
          { 0, 0, 1024, 600 },
          juce::BorderSize<int>(24, 2, 2, 2),
          "fs 0 0 1024 600 frame 24 2 2 2" },
        { "  448  210 1024 660 frame 24 2 ", false, { 448, 210, 1024, 660 }, std::nullopt, "448 210 1024 660" },
    };
    for (const Case& c : cases)
    {
        const std::optional<StoredWindowState> state = StoredWindowState::parse(c.text);
        ASSERT_TRUE(state) << c.text;
        EXPECT_EQ(state->fullScreen, c.fullScreen) << c.text;
        EXPECT_EQ(state->bounds, c.bounds) << c.text;
        EXPECT_EQ(state->frame, c.frame) << c.text;
        EXPECT_EQ(state->toString(), juce::String(c.written)) << c.text;
    }
}

// A text the framework would not restore either gives no place to fit.
TEST(StoredWindowState, ATextWithoutAWholePlaceIsNotRead)
{
    for (const char* text : { "", "10 2", "fs 1 2 3", "10 20 0 600", "fs", "abc def" })
        EXPECT_FALSE(StoredWindowState::parse(text)) << text;
}
