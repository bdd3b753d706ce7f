#include "FloatToInt.h"
#include "PhotoFragment.h"
#include "PhotoFragmentCracks.h"
#include "SeededRandom.h"

#include <cmath>
#include <utility>

namespace
{
    constexpr float layoutShrink = 0.8f;

    // The greys of the shape's box of pixels above 200 stretched bilinearly over the whole mask.
    void drawShape(SxImageAlphaByte& mask, const SxImageRgbaBytes& shapeImage)
    {
        const SxImageAlphaByte shape(shapeImage);
        SxBounds source = shape.getBoundsAbove(200);
        if (source.left > source.right || source.top > source.bottom)
            return;
        SxBounds destination(0.0f, 0.0f, float(mask.width - 1), float(mask.height - 1));
        mask.drawScaled(shape, source, destination, 1);
    }

    // The tile seed of a generated item: the single-precision sum x * y + (index + 1) + seed * 1000, whose
    // 64-bit truncation keeps its low 32 bits.
    int32_t itemSeed(juce::Point<float> position, int index, float blockSeed)
    {
        const float sum = position.x * position.y + float(index + 1) + blockSeed * 1000.0f;
        const int64_t whole = std::isfinite(sum) && std::fabs(sum) < 9.2e18f ? static_cast<int64_t>(sum) : 0;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(whole)));
    }
} // namespace

void PhotoFragment::generateFragments()
{
    PhotoFragmentAutoTileData& block = fragmentData();
    seedTileRandom(truncateToInt(block.seed * 1000.0f));
    tiles.clear();
    if (block.tileShape.isEmpty())
        block.tileShape = "00_shape";
    selectFirstPending = true;

    const juce::Point<float> previewSize = getPreviewImageSize();
    SxImageAlphaByte mask(int(previewSize.x), int(previewSize.y));
    if (mask.isEmpty())
        return;
    if (const SxRef<SxImageRgbaBytes> shape = packImageLoader("Shapes", block.tileShape))
        drawShape(mask, *shape);
    PhotoFragmentCracks::cutCracks(mask, PhotoFragmentCracks::drawCracks(block.tileRatio, mask.width, mask.height));

    int added = 0;
    for (PhotoFragmentCracks::Region& region : PhotoFragmentCracks::findFragmentRegions(mask))
    {
        const SxBounds& box = region.box;
        const juce::Point<float> centre(float(int((box.right + box.left + 1.0f) * 0.5f)),
                                        float(int((box.bottom + box.top + 1.0f) * 0.5f)));
        const juce::Point<float> size(float(region.outline->width), float(region.outline->height));
        addFragment(added++, centre, size)->fragmentMask = std::move(region.outline);
    }

    const juce::Point<float> middle = previewSize * 0.5f;
    SxPlacement frame(middle, previewSize, 0.0);
    SxPlacement shrunk(middle, previewSize * layoutShrink, 0.0);
    frame.updateCorners();
    shrunk.updateCorners();
    for (const auto& fragment : tiles)
    {
        fragment->remapPlacement(shrunk, frame);
        fragment->updateCorners();
    }

    if (tiles.empty())
        return;
    tiles.front()->isSelected = true;
    const int count = int(tiles.size());
    for (int i = 0; i < count; ++i)
        std::swap(tiles[size_t(i)], tiles[size_t(randomIndex(nextTileRandomFloat(), count))]);
}

PhotoFragmentPlacement* PhotoFragment::addFragment(int index, juce::Point<float> centre, juce::Point<float> size)
{
    const PhotoJoinerAutoTileData& block = *autoTileData;
    const juce::Point<float> previewSize = getPreviewImageSize();
    // Without a composite image (a new photo, released buffers) the push apart centres on the preview.
    const juce::Point<float> compositeSize =
        compositeImage ? juce::Point<float>(float(compositeImage->width), float(compositeImage->height)) : previewSize;

    auto fragment = std::make_unique<PhotoFragmentPlacement>();
    fragment->seed = itemSeed(centre, index, block.seed);
    seedTileRandom(fragment->seed);

    const int xi = truncateToInt(centre.x);
    const int yi = truncateToInt(centre.y);
    const float push = block.tileSizeShift * 0.25f;
    fragment->center = { float(truncateToInt(float(xi) - (compositeSize.x * 0.5f - float(xi)) * push)),
                         float(truncateToInt(float(yi) - (compositeSize.y * 0.5f - float(yi)) * push)) };
    fragment->orientation = nextTileRandomFloat() * block.tileRotation * 0.3f - block.tileRotation * 0.15f;
    fragment->size = size;
    fragment->updateCorners();

    SxPlacement& image = fragment->imagePlacement;
    image.center = previewSize * 0.5f;
    image.size = previewSize * ((nextTileRandomFloat() * 0.1f + 0.05f) * block.imageShift + 1.0f);
    image.orientation = (nextTileRandomFloat() * 0.1f - 0.05f) * block.imageShift;
    image.updateCorners();

    fragment->contrastVariation = block.imageVariation;
    fragment->colorVariation = block.colorVariation;
    fragment->saturation = block.saturateShift;
    fragment->curl = nextTileRandomFloat() * block.curl;
    fragment->paperFade = block.paperFade;
    fragment->paperFadeColor = block.paperFadeColor;
    fragment->grain = block.grain;
    fragment->paperTexture = block.paperTexture;
    fragment->paperTextureScale = block.paperTextureScale;

    tiles.push_back(std::move(fragment));
    return static_cast<PhotoFragmentPlacement*>(tiles.back().get());
}
