/*
 * Checks how the program's arguments are read: as a normal run, a request for the usage text, or
 * an unknown option that is reported by name.
 */
#include "CommandLineUsage.h"

#include <gtest/gtest.h>

TEST(CommandLineUsage, HelpWinsAnyOtherDashArgumentIsUnknownAndPhotosGoOn)
{
    using Ask = CommandLineUsage::Reading::Ask;
    struct Case
    {
        std::vector<std::string> arguments;
        Ask ask;
        std::string option;
    };
    // Position does not matter to help, which wins even after an unknown -x. Among several unknown
    // options the first is reported, and a dash inside a photo's name is no option.
    const Case cases[] = {
        { {}, Ask::run, "" },
        { { "photo.jpg" }, Ask::run, "" },
        { { "photoshop " }, Ask::run, "" },
        { { "my photo-1.jpg" }, Ask::run, "" },
        { { "photo.jpg", "-r" }, Ask::run, "" },
        { { "--help" }, Ask::usage, "" },
        { { "-h" }, Ask::usage, "" },
        { { "photo.jpg", "-h" }, Ask::usage, "" },
        { { "-x", "--help" }, Ask::usage, "" },
        { { "-x" }, Ask::unknownOption, "-x" },
        { { "--helps" }, Ask::unknownOption, "--helps" },
        { { "-" }, Ask::unknownOption, "-" },
        { { "photo.jpg", "--verbose", "-q" }, Ask::unknownOption, "--verbose" },
    };
    for (const Case& c : cases)
    {
        const CommandLineUsage::Reading reading = CommandLineUsage::read(c.arguments);
        // An empty list has no front element to read, so it gets a label of its own.
        const std::string shown = c.arguments.empty() ? "(none)" : c.arguments.front();
        EXPECT_EQ(reading.ask, c.ask) << shown;
        EXPECT_EQ(reading.option, c.option) << shown;
    }
}
