#pragma once

#include <cstdint>
#include <vector>

// Refills three 256-entry colour curves (for red, green and blue) with the
// slight, piece-by-piece colour cast of a piece: the mid-tones move by up to
// 0.35 * amount * 128 levels, 0 and 255 stay. The curves depend only on the
// piece index and the amounts; the shared tile generator is left in the state
// of the last curve's draw.
void randomPieceColourShift(int pieceIndex, float amount1, float amount2, float amount3, std::vector<uint8_t>& curve1,
                            std::vector<uint8_t>& curve2, std::vector<uint8_t>& curve3);

// A value in 0..1 for an integer point; the shared tile generator is left in
// the state it came from.
float pointRandomFloat(int a, int b);
