#pragma once

#include "BackgroundSettings.h"
#include "PhotoTilePlacement.h"
#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

// The border of one bordered tile as a render draws it: the shaped edge that
// cuts the tile's outline and the band of the border colour along its edges.
// Sizes are in picture pixels and follow the tile's own size.
class PhotoTileBorder
{
public:
    // Looks up the tile's edge shape in the pack group "Borders"; a straight edge ("0_Square" or no name), a
    // name the group lacks, a shape without depth or no loader leave the edge straight.
    PhotoTileBorder(const PhotoTilePlacement& tile, const PackImageLoader& loader);

    // How deep the edge shape reaches into the tile, and the shape pixels per picture pixel.
    static float shapeDepthOf(const PhotoTilePlacement& tile);
    // The band's width; it is drawn only when the tile's border size is above 0.05.
    static float bandWidthOf(const PhotoTilePlacement& tile);

    const SxImageAlphaByte* getShape() const { return shape.get(); }
    float getShapeScale() const { return shapeScale; }
    bool hasBand() const { return band; }

    // The tile's antialiased coverage (0..1) at a pixel, cut by the edge shape.
    float coverageAt(float x, float y) const;

    // Puts the band into the photo colour (A, R, G, B) of a pixel: inside the band the colour becomes the
    // border colour, on the pixel along its inner edge the border colour is laid over it. True inside the band.
    bool applyBand(float x, float y, uint8_t* colour) const;

private:
    const PhotoTilePlacement& tile;
    SxRef<SxImageAlphaByte> shape;
    float shapeDepth = 0.0f;
    float shapeScale = 0.0f;
    bool band = false;
    float bandWidth = 0.0f;
};
