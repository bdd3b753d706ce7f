/*
 * Holds copies of the captures a test judged and, on request, writes them as PNG files into that
 * test's evidence folder. Each new comparison or single capture replaces the one held before, so
 * what gets written is the latest of its kind. Clearing between tests keeps one test's pictures
 * out of another's folder.
 */
#include "CaptureEvidence.h"

#include "TestEvidence.h"

#include <iostream>

namespace testing_support
{
    namespace
    {
        // The capture as a PNG; the judged region, when there is one, outlined in magenta
        // just outside it, so that every judged pixel is seen as it was.
        void writePng(const Capture& capture, juce::Rectangle<int> region, const std::filesystem::path& path)
        {
            juce::Image image = imageOf(capture);
            // An empty region draws nothing. A region at (10, 10) of 20 x 20 gets a one-pixel
            // frame on the rectangle at (9, 9) of 22 x 22.
            if (!region.isEmpty())
            {
                juce::Graphics g(image);
                g.setColour(juce::Colour(255, 0, 255));
                g.drawRect(region.expanded(1), 1);
            }
            const juce::File file(juce::String(path.string()));
            // A FileOutputStream appends to an existing file, so an old picture has to go first.
            file.deleteFile();
            juce::FileOutputStream out(file);
            if (out.openedOk())
                juce::PNGImageFormat().writeImageToStream(image, out);
        }
    } // namespace

    void CaptureEvidence::clear()
    {
        before.reset();
        after.reset();
        last.reset();
        region = {};
        lastName.clear();
    }

    void CaptureEvidence::compared(const Capture& first, const Capture& second, juce::Rectangle<int> judged)
    {
        before = first;
        after = second;
        region = judged;
    }

    void CaptureEvidence::seen(const std::string& name, const Capture& capture)
    {
        lastName = name;
        last = capture;
    }

    void CaptureEvidence::keepFor(const testing::TestInfo& test) const
    {
        const std::filesystem::path folder = evidenceFolderFor(test).getFullPathName().toStdString();
        std::error_code ignored;
        // Emptying the folder first keeps pictures of an earlier run from passing for this one's.
        std::filesystem::remove_all(folder, ignored);
        std::filesystem::create_directories(folder, ignored);
        if (before)
            writePng(*before, region, folder / "before.png");
        if (after)
            writePng(*after, region, folder / "after.png");
        if (last)
            writePng(*last, {}, folder / (lastName + ".png"));
        std::cout << "The captures this test judged last are in " << folder.string() << "\n";
    }
} // namespace testing_support
