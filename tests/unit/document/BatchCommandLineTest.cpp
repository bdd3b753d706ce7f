/*
 * Checks how the program's arguments become one command line, how that line is split into an input
 * and an output path, and how file names that are not valid UTF-8 survive the way. A path may hold
 * commas and blanks, so the split depends on which files exist, and the tests create real files
 * before they parse. Bytes that do not decode are carried inside the text as special characters
 * and turned back into the same bytes by FileNameBytes. The last test covers how such names are
 * written in messages.
 */
#include "BatchCommandLine.h"
#include "FileNameBytes.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(BatchCommandLine, SplitsAtTheCommaThatLeavesAnExistingInputFile)
{
    TemporaryFolder folder;
    // A folder named like a picture must not count as an input file, and "x-r" puts the letters of
    // the switch inside a path.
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
    // With "a,b.jpg,out,x.png" the text before the first comma names no file, but "a,b.jpg" does,
    // so the rest, "out,x.png", is the output. When no cut gives an existing file, both paths stay
    // empty while the line still counts as a batch job.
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
        { "-r " + f + "in.jpg", true, f + "in.jpg", "" }, // the output is missing
        { "-r \"" + f + "in.jpg\"", true, f + "in.jpg", "" },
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
    // The same job typed in two ways: as one argument, or with a blank after the comma, which
    // makes the shell pass two. Both lines have to parse to the same paths.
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
    // An argument without blanks gets no quotes, and one already quoted is not quoted again. The
    // program's own name is left out, so a count of 1 gives an empty line.
    EXPECT_EQ(commandLineFromArguments(3, plain), "photo.jpg \"quoted one\"");
    EXPECT_EQ(commandLineFromArguments(1, plain), "");
}

TEST(BatchCommandLine, AnArgumentThatIsNotUtf8KeepsItsBytes)
{
    TemporaryFolder folder;
    writeFile(folder / "caf\xE9.jpg", { 1 });
    const std::string input = (folder / "caf\xE9.jpg").string();
    // The byte C0 occurs nowhere in well-formed UTF-8, so the output name also needs the special
    // characters.
    const std::string together = input + ",out\xC0\xC0.png";
    const char* const arguments[] = { "program", "-r", together.c_str() };
    const BatchCommandLine parsed = parseBatchCommandLine(commandLineFromArguments(3, arguments));
    EXPECT_TRUE(parsed.isBatch);
    EXPECT_EQ(FileNameBytes::fromText(parsed.inputPath), input);
    EXPECT_EQ(FileNameBytes::fromText(parsed.outputPath), "out\xC0\xC0.png");
}

TEST(BatchCommandLine, OnlyWellFormedUtf8IsReadAsUtf8AndOtherBytesComeBackUnchanged)
{
    struct Case
    {
        const char* argument;
        std::vector<juce::juce_wchar> text;
    };
    // A byte that is not part of well-formed UTF-8 becomes 0xDC00 plus its value: E9 turns into
    // 0xDCE9. Well-formed UTF-8 never yields such a character, so the way back is unambiguous.
    // That is also why ED B3 A9, which would decode to 0xDCE9 itself, is taken as three separate
    // bytes; read as one character, it would come back as the single byte E9.
    const Case cases[] = {
        { "caf\xC3\xA9", { 'c', 'a', 'f', 0xE9 } },                             // two bytes
        { "\xE2\x82\xAC", { 0x20AC } },                                         // three bytes
        { "\xF0\x9D\x84\x9E", { 0x1D11E } },                                    // four bytes
        { "caf\xE9", { 'c', 'a', 'f', 0xDCE9 } },                               // Latin-1
        { "\xE9t\xC3\xA9", { 0xDCE9, 't', 0xE9 } },                             // Latin-1, then UTF-8
        { "\xF8\x88\x80\x80\x80", { 0xDCF8, 0xDC88, 0xDC80, 0xDC80, 0xDC80 } }, // a five-byte form
        { "\xC0\xAF", { 0xDCC0, 0xDCAF } },                                     // overlong
        { "\xE0\x80\xAF", { 0xDCE0, 0xDC80, 0xDCAF } },                         // overlong
        { "\xED\xA0\x80", { 0xDCED, 0xDCA0, 0xDC80 } },                         // a surrogate
        { "\xED\xB3\xA9", { 0xDCED, 0xDCB3, 0xDCA9 } },                         // the surrogate that stands for 0xE9
        { "\xF4\x90\x80\x80", { 0xDCF4, 0xDC90, 0xDC80, 0xDC80 } },             // above U+10FFFF
        { "\xE2\x82", { 0xDCE2, 0xDC82 } },                                     // cut off
        { "\xAC\xAC", { 0xDCAC, 0xDCAC } },                                     // continuation bytes alone
    };
    for (const Case& c : cases)
    {
        const char* const arguments[] = { "program", c.argument };
        const juce::String line = commandLineFromArguments(2, arguments);
        const std::string bytes(c.argument);
        // Stops here on a wrong length, because the loop below indexes the line by the expected
        // characters.
        ASSERT_EQ(line.length(), static_cast<int>(c.text.size())) << bytes;
        for (size_t i = 0; i < c.text.size(); ++i)
            EXPECT_EQ(line[static_cast<int>(i)], c.text[i]) << bytes << " at " << i;
        EXPECT_EQ(FileNameBytes::fromText(line), bytes);
        // The special characters must also survive a trip through JUCE's own UTF-8 form of the
        // string.
        EXPECT_EQ(juce::String(juce::CharPointer_UTF8(line.toRawUTF8())), line) << bytes;
    }
}

// A message names a file by its bytes, but a control character in the name would break the one line
// or steer the terminal: it is written escaped, and every other byte as it stands.
TEST(BatchCommandLine, AMessageWritesControlCharactersOfANameEscapedAndOtherBytesAsTheyStand)
{
    struct Case
    {
        std::string name;
        std::string written;
    };
    // Newline, tab and return get their short forms, other ASCII controls a hex form. C2 85 is the
    // control character U+0085, so it is escaped as one character, whereas a lone E9 and a valid
    // C3 A9 stay as bytes. A backslash in the name is not doubled.
    const Case cases[] = {
        { "line\nbreak.png", "line\\nbreak.png" },
        { "a\tb\rc.png", "a\\tb\\rc.png" },
        { "esc\x1b[31mred\x7f.png", "esc\\x1b[31mred\\x7f.png" },
        { "next\xC2\x85line.png", "next\\u0085line.png" },
        { "caf\xE9 \xC3\xA9 back\\slash.png", "caf\xE9 \xC3\xA9 back\\slash.png" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameBytes::forMessage("cannot read the photo: " + FileNameBytes::toText(c.name.c_str())),
                  "cannot read the photo: " + c.written)
            << c.name;
}
