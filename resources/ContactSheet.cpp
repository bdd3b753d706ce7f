/*
 * Places the images row by row in a grid of six columns whose height follows from their number,
 * and paints each over a checkerboard so that transparent parts show.
 */
#include "ContactSheet.h"

namespace
{
    constexpr int columns = 6;
    constexpr int cellWidth = 260;
    constexpr int pictureHeight = 170;
    constexpr int captionHeight = 34;
    constexpr int margin = 10;
    constexpr int checkSize = 8;

    void drawCheckerboard(juce::Graphics& g, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); y += checkSize)
            for (int x = area.getX(); x < area.getRight(); x += checkSize)
            {
                // Counting squares from the area's own corner makes the pattern start with a light
                // square in each cell.
                const bool dark = (((x - area.getX()) / checkSize) + ((y - area.getY()) / checkSize)) % 2 == 1;
                g.setColour(dark ? juce::Colour(0xff9a9a9a) : juce::Colour(0xffc8c8c8));
                // The picture area is 240 x 150, and 150 is no multiple of 8, so the last row of
                // squares is trimmed to 6 pixels.
                g.fillRect(juce::Rectangle<int>(x, y, checkSize, checkSize).getIntersection(area));
            }
    }
} // namespace

juce::Image ContactSheet::draw(const std::vector<std::pair<juce::String, juce::Image>>& images)
{
    const int count = static_cast<int>(images.size());
    // Rounds up, so 7 images take 2 rows. An empty list still gets one row, which keeps the
    // sheet's height above zero.
    const int rows = juce::jmax(1, (count + columns - 1) / columns);
    const int cellHeight = pictureHeight + captionHeight;
    juce::Image sheet(juce::Image::RGB, columns * cellWidth, rows * cellHeight, true, juce::SoftwareImageType());
    juce::Graphics g(sheet);
    g.fillAll(juce::Colour(0xff202020));
    g.setFont(juce::Font(13.0f));

    for (int index = 0; index < count; ++index)
    {
        const auto& [name, image] = images[static_cast<size_t>(index)];
        const juce::Rectangle<int> cell((index % columns) * cellWidth, (index / columns) * cellHeight, cellWidth,
                                        cellHeight);
        const auto pictureArea = cell.withHeight(pictureHeight).reduced(margin);
        drawCheckerboard(g, pictureArea);
        // An invalid image leaves its checkerboard bare and is captioned 0 x 0.
        if (image.isValid())
        {
            // A 640 x 480 image shrinks to 200 x 150, while a 50 x 27 one keeps its pixels
            // unscaled.
            const auto placed =
                juce::RectanglePlacement(juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize)
                    .appliedTo(image.getBounds().toFloat(), pictureArea.toFloat());
            g.drawImage(image, placed);
        }
        g.setColour(juce::Colours::white);
        g.drawFittedText(name + "\n" + juce::String(image.getWidth()) + " x " + juce::String(image.getHeight()),
                         cell.withTrimmedTop(pictureHeight).reduced(margin, 0), juce::Justification::centredTop, 2);
    }
    return sheet;
}
