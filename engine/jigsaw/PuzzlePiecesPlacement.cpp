/*
 * Adds a piece's own data, such as its place at the cut and its mask, to what the base tile
 * computes, copies and stores. Each override pairs the base method with the piece's part. Saving
 * and loading must use the same keys, and the stored image size links them: loading compares it
 * with the present size to recentre the cut place.
 */
#include "PuzzlePiecesPlacement.h"

#include "LightingPersistence.h"
#include "PuzzlePiecesStorage.h"
#include "SxPropertySet.h"

void PuzzlePiecesPlacement::updateCorners()
{
    PhotoJoinerPlacement::updateCorners();
    // A curl of 1 gives a depth of 5.25, and 0.5 gives 2.625.
    curlDepth = curl * 0.75f * 7.0f;
}

void PuzzlePiecesPlacement::copyFrom(const PhotoJoinerPlacement& other)
{
    if (const auto* piece = dynamic_cast<const PuzzlePiecesPlacement*>(&other))
        *this = *piece;
    else
        PhotoJoinerPlacement::copyFrom(other);
}

void PuzzlePiecesPlacement::saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set,
                                              const juce::String& key, juce::Point<float> imageSize) const
{
    PhotoJoinerPlacement::saveToPropertySet(options, set, key, imageSize);
    // Written without the key, so the pieces saved into one set share this entry.
    set.setFloat("origImageSize.x", imageSize.x);
    set.setFloat("origImageSize.y", imageSize.y);
    set.setFloat(key + "originalCenter.x", originalCenter.x);
    set.setFloat(key + "originalCenter.y", originalCenter.y);
    set.setFloat(key + "originalScale.x", originalScale.x);
    set.setFloat(key + "originalScale.y", originalScale.y);
    set.setFloat(key + "originalOrientation", originalOrientation);
    set.setString(key + "puzzlePieceFileName", puzzlePieceFileName);
    set.setBool(key + "hasTileBeenMoved", hasTileBeenMoved);
    saveAlphaImageEntry(set, key + "maskImage", maskImage.get(), options);
}

void PuzzlePiecesPlacement::loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set,
                                                const juce::String& key, juce::Point<float> imageSize)
{
    const juce::Point<float> saved = loadStoredPoint(set, "origImageSize");
    // A picture saved at 1000 x 800 and loaded at 1200 x 800 moves the cut centre by 100 across
    // and 0 down; a saved zero on either axis means no move.
    const juce::Point<float> shift =
        saved.x != 0.0f && saved.y != 0.0f ? (imageSize - saved) * 0.5f : juce::Point<float>();
    originalCenter = loadStoredPoint(set, key + "originalCenter") + shift;
    originalScale = loadStoredPoint(set, key + "originalScale");
    originalOrientation = LightingPersistence::readFloat(set, key + "originalOrientation");
    puzzlePieceFileName = set.getValue(key + "puzzlePieceFileName");
    hasTileBeenMoved = LightingPersistence::readFlag(set, key + "hasTileBeenMoved");
    maskImage = loadAlphaImageEntry(set, key + "maskImage", options);
    PhotoJoinerPlacement::loadFromPropertySet(options, set, key, imageSize);
}
