#include "BatchCommandLine.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(BatchCommandLine, SplitsAtTheCommaThatLeavesAnExistingInputFile)
{
    TemporaryFolder folder;
    std::filesystem::create_directories(folder / "x-r" / "dir.jpg");
    for (const char* name : { "in.jpg", "a,b.jpg", "x-r/in photo.jpg" })
        writeFile(folder / name, { 1 });
    const std::string f = folder.path().string() + "/";

    struct Case
    {
        std::string line;
        bool isBatch;
        std::string input;
        std::string output;
    };
    const Case cases[] = {
        { "-r " + f + "in.jpg," + f + "out.png", true, f + "in.jpg", f + "out.png" },
        { "-r \"" + f + "in.jpg," + f + "out.png\"", true, f + "in.jpg", f + "out.png" },
        { "-r \"" + f + "in.jpg\",\"" + f + "out, final.png\"", true, f + "in.jpg", f + "out, final.png" },
        { "-r " + f + "a,b.jpg,out,x.png", true, f + "a,b.jpg", "out,x.png" },
        { "-r " + f + "in.jpg,", true, f + "in.jpg", "" },
        { "-r " + f + "x-r/in photo.jpg," + f + "x-r/out.jpg", true, f + "x-r/in photo.jpg", f + "x-r/out.jpg" },
        { "  -r   " + f + "in.jpg , " + f + "out.png  ", true, f + "in.jpg", f + "out.png" },
        { "-r " + f + "missing.jpg," + f + "out.png", true, "", "" },
        { "-r " + f + "x-r/dir.jpg," + f + "out.png", true, "", "" },
        { "-r " + f + "in.jpg", true, "", "" },
        { "-r", true, "", "" },
        { f + "in.jpg", false, "", "" },
        { "-r" + f + "in.jpg," + f + "out.png", true, f + "in.jpg", f + "out.png" }, // no blank after -r
        { "-r\"" + f + "in.jpg\",out.png", true, f + "in.jpg", "out.png" },
        { "-rx " + f + "in.jpg,out.png", true, "", "" }, // the input "x ..." does not exist
        { "", false, "", "" },
    };
    for (const Case& c : cases)
    {
        const BatchCommandLine parsed = parseBatchCommandLine(juce::String(c.line));
        EXPECT_EQ(parsed.isBatch, c.isBatch) << c.line;
        EXPECT_EQ(parsed.inputPath.toStdString(), c.input) << c.line;
        EXPECT_EQ(parsed.outputPath.toStdString(), c.output) << c.line;
    }
}

TEST(BatchCommandLine, ArgumentsAreJoinedWithPathsHoldingSpacesQuoted)
{
    TemporaryFolder folder;
    writeFile(folder / "my photo.jpg", { 1 });
    const std::string input = (folder / "my photo.jpg").string();
    const std::string output = (folder / "my result.png").string();

    const std::string together = input + "," + output;
    const char* const oneArgument[] = { "program", "-r", together.c_str() };
    const std::string withComma = input + ",";
    const char* const twoArguments[] = { "program", "-r", withComma.c_str(), output.c_str() };
    for (const juce::String& line :
         { commandLineFromArguments(3, oneArgument), commandLineFromArguments(4, twoArguments) })
    {
        const BatchCommandLine parsed = parseBatchCommandLine(line);
        EXPECT_TRUE(parsed.isBatch) << line;
        EXPECT_EQ(parsed.inputPath.toStdString(), input) << line;
        EXPECT_EQ(parsed.outputPath.toStdString(), output) << line;
    }
    const char* const plain[] = { "program", "photo.jpg", "\"quoted one\"" };
    EXPECT_EQ(commandLineFromArguments(3, plain), "photo.jpg \"quoted one\"");
    EXPECT_EQ(commandLineFromArguments(1, plain), "");
}

TEST(BatchCommandLine, AnArgumentThatIsNotUtf8IsTakenAsLatin1AndNamesNoFile)
{
    const char* const arguments[] = { "program", "-r", "caf\xE9.jpg,out\xC0\xC0.png" };
    const juce::String line = commandLineFromArguments(3, arguments);
    EXPECT_EQ(line, juce::String(juce::CharPointer_UTF8("-r caf\xC3\xA9.jpg,out\xC3\x80\xC3\x80.png")));
    const BatchCommandLine parsed = parseBatchCommandLine(line);
    EXPECT_TRUE(parsed.isBatch);
    EXPECT_TRUE(parsed.inputPath.isEmpty());
}

TEST(BatchCommandLine, OnlyWellFormedUtf8IsReadAsUtf8)
{
    struct Case
    {
        const char* argument;
        bool wellFormed;
    };
    const Case cases[] = {
        { "caf\xC3\xA9", true },              // two bytes
        { "\xE2\x82\xAC", true },             // three bytes
        { "\xF0\x9D\x84\x9E", true },         // four bytes
        { "\xF8\x88\x80\x80\x80", false },   // a five-byte form
        { "\xFC\x84\x80\x80\x80\x80", false }, // a six-byte form
        { "\xC0\xAF", false },                 // overlong
        { "\xE0\x80\xAF", false },             // overlong
        { "\xED\xA0\x80", false },             // a surrogate
        { "\xF4\x90\x80\x80", false },         // above U+10FFFF
        { "\xE2\x82", false },                 // cut off
        { "\xAC\xAC", false },                 // continuation bytes alone
    };
    for (const Case& c : cases)
    {
        const char* const arguments[] = { "program", c.argument };
        const juce::String line = commandLineFromArguments(2, arguments);
        const std::string bytes(c.argument);
        if (c.wellFormed)
            EXPECT_EQ(line.toStdString(), bytes) << bytes;
        else
        {
            ASSERT_EQ(line.length(), static_cast<int>(bytes.size())) << bytes;
            for (size_t i = 0; i < bytes.size(); ++i)
                EXPECT_EQ(line[static_cast<int>(i)], static_cast<juce::juce_wchar>(static_cast<unsigned char>(bytes[i])));
        }
        EXPECT_EQ(juce::String(juce::CharPointer_UTF8(line.toRawUTF8())), line) << bytes;
    }
}
