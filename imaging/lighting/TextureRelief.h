#pragma once

#include <vector>

class SxMaterial;

// The paper-texture relief of a material over one image, row by row. Without
// a lens warp a column's texture coordinate is the same on every row, so it is
// worked out once per column.
class TextureRelief
{
public:
    TextureRelief(const SxMaterial& material, int width, int height);

    // Subtracts SxMaterial::textureHeight of the row from heights[first..last]
    // (indexed by column); nothing when the material has no texture relief.
    void subtractFromRow(float* heights, int row, int first, int last) const;

private:
    const SxMaterial& material;
    const float width;
    const float height;
    const bool active;
    const bool warped;
    std::vector<float> columnCoordinates;
};
