// Draws the cut templates of the six puzzle styles side by side into one grey
// PNG, for looking at the cuts after a change to the shape sheets or to the
// template layout. What can be checked about them is checked by the unit tests
// (CutTemplate*, ShapeSheets*); this picture is for the eye.
//   zp_cut_contact_sheet [output .png]   (default: cut-template-contact-sheet.png)

#include "CutTemplate.h"
#include "Resampling.h"
#include "ShapeSheets.h"
#include "SxImageAlphaByte.h"

#include <cstring>
#include <iostream>

namespace
{
    constexpr int cellWidth = 700, cellHeight = 466, gap = 8;

    // The style's template for a 1400 x 933 preview at piece size 0.5, from the sheet as the content
    // generator draws it.
    SxRef<SxImageAlphaByte> templateOf(int style)
    {
        const ShapeSheets::GreyImage grey = ShapeSheets::drawSheet(style);
        SxImageAlphaByte* sheet = SxImageAlphaByte::create(grey.width, grey.height);
        if (sheet == nullptr)
            return {};
        std::memcpy(sheet->data, grey.pixels.data(), grey.pixels.size());
        return SxRef<SxImageAlphaByte>::adopt(buildCutTemplate({ style, 0.5f, 0.0f, 1400, 933 }, sheet));
    }
} // namespace

int main(int argc, char** argv)
{
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile(
        argc > 1 ? juce::String(argv[1]) : juce::String("cut-template-contact-sheet.png"));
    ShapeSheets::GreyImage contact;
    contact.width = 3 * cellWidth + 4 * gap;
    contact.height = 2 * cellHeight + 3 * gap;
    contact.pixels.assign(static_cast<size_t>(contact.width) * static_cast<size_t>(contact.height), 128);
    for (int style = 0; style < ShapeSheets::styleCount; ++style)
    {
        const SxRef<SxImageAlphaByte> cut = templateOf(style);
        if (!cut)
        {
            std::cerr << "no template for style " << style + 1 << "\n";
            return 1;
        }
        SxImageAlphaByte cell(cellWidth, cellHeight);
        SxBounds source(0.0f, 0.0f, static_cast<float>(cut->width - 1), static_cast<float>(cut->height - 1));
        SxBounds target(0.0f, 0.0f, static_cast<float>(cellWidth - 1), static_cast<float>(cellHeight - 1));
        cell.drawScaled(*cut, source, target, ScaleFilter::boxAverage);
        const int left = gap + (style % 3) * (cellWidth + gap), top = gap + (style / 3) * (cellHeight + gap);
        for (int y = 0; y < cellHeight; ++y)
            std::memcpy(&contact.pixels[static_cast<size_t>(top + y) * static_cast<size_t>(contact.width) +
                                        static_cast<size_t>(left)],
                        cell.getRow(y), static_cast<size_t>(cellWidth));
    }
    if (!ShapeSheets::writePngFile(output, contact))
    {
        std::cerr << "cannot write " << output.getFullPathName() << "\n";
        return 1;
    }
    std::cout << output.getFullPathName() << "\n";
    return 0;
}
