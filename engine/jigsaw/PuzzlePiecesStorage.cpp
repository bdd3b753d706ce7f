/*
 * Stores alpha images and points in a property set and reads them back. Saving and loading choose
 * the image form by the same test of forUndo and forCopy, so an entry has to be loaded with
 * options that match those it was saved with.
 */
#include "PuzzlePiecesStorage.h"

#include "LightingPersistence.h"
#include "SxPropertySet.h"

void saveAlphaImageEntry(SxPropertySet& set, const juce::String& key, const SxImageAlphaByte* image,
                         const LayerSaveOptions& options)
{
    if (image == nullptr)
        return;
    if (options.forUndo || options.forCopy)
        set.addAlphaImage(const_cast<SxImageAlphaByte*>(image), key);
    else
        image->saveToSet(set, key, false);
}

SxRef<SxImageAlphaByte> loadAlphaImageEntry(const SxPropertySet& set, const juce::String& key,
                                            const LayerSaveOptions& options)
{
    // The listed image still belongs to the set, so a further reference is taken; the one
    // loadFromSet makes is taken over.
    SxRef<SxImageAlphaByte> image = options.forUndo || options.forCopy
                                        ? SxRef<SxImageAlphaByte>::share(set.getAlphaImage(key))
                                        : SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::loadFromSet(set, key));
    // An image without size or content counts as missing, so callers need only test for null.
    if (image && (image->width <= 0 || image->height <= 0 || image->isEmpty()))
        return {};
    return image;
}

juce::Point<float> loadStoredPoint(const SxPropertySet& set, const juce::String& prefix)
{
    return { LightingPersistence::readFloat(set, prefix + ".x"), LightingPersistence::readFloat(set, prefix + ".y") };
}
