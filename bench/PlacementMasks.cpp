// Coverage masks and overlap tests of rotated items, as a jigsaw render of a
// 24-megapixel photo uses them: 600 pieces of about 260 x 260 pixels.

#include "BenchSupport.h"
#include "SxImageAlphaByte.h"
#include "SxTransform.h"

#include <cstdio>
#include <vector>

namespace
{
    std::vector<SxTransform> makePieces(int columns, int rows, float step)
    {
        std::vector<SxTransform> pieces;
        for (int row = 0; row < rows; ++row)
        {
            for (int column = 0; column < columns; ++column)
            {
                SxTransform t;
                t.center = { (static_cast<float>(column) + 0.5f) * step, (static_cast<float>(row) + 0.5f) * step };
                t.size = { step * 1.3f, step * 1.3f };
                t.orientation = 0.05 * ((row * columns + column) % 7 - 3);
                t.updateCorners();
                pieces.push_back(t);
            }
        }
        return pieces;
    }
}

int main()
{
    const int columns = 30;
    const int rows = 20;
    const float step = 200.0f;
    std::vector<SxTransform> pieces = makePieces(columns, rows, step);

    SxImageAlphaByte mask(6000, 4000);
    bench::measure("renderMask, 600 pieces into 6000 x 4000", 3,
                   [&]
                   {
                       for (SxTransform& piece : pieces)
                           piece.renderMask(mask);
                   });

    int overlapping = 0;
    bench::measure("overlaps, every pair of 600 pieces", 3,
                   [&]
                   {
                       overlapping = 0;
                       for (size_t i = 0; i < pieces.size(); ++i)
                           for (size_t j = 0; j < i; ++j)
                               overlapping += pieces[i].overlaps(pieces[j]) ? 1 : 0;
                   });
    std::printf("%d overlapping pairs\n", overlapping);
}
