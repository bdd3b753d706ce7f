#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdint>
#include <vector>

// The six cut sheets of the resource group "Puzzle_Shapes" and their
// thumbnails: dark cut lines on white, anti-aliased, as opaque greyscale PNG.
//
// A grid sheet is one period of its pattern drawn once and repeated pixel for
// pixel over the sheet, so copies placed a period apart match exactly in their
// overlap. The round sheet is a disc of rings on black.
namespace ShapeSheets
{
    constexpr int styleCount = 6;
    constexpr int thumbnailSize = 130;

    struct GreyImage
    {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };

    // The stored size of a style's sheet.
    juce::Point<int> getSheetSize(int style);

    GreyImage drawSheet(int style);
    GreyImage drawThumbnail(int style);

    // An 8-bit greyscale PNG without time or text chunks; empty on failure.
    juce::MemoryBlock encodePng(const GreyImage& image);

    // Writes the image as a PNG file through a temporary file; false when it cannot.
    bool writePngFile(const juce::File& file, const GreyImage& image);

    // The files the pack manifest lists: "shape_sheet_<style + 1>.png" and
    // "shape_thumbnail_<style + 1>.png". False when one cannot be written.
    bool writeFiles(const juce::File& folder);
} // namespace ShapeSheets
