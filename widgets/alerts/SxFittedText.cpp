/*
 * Lays text out inside a rectangle and reports what an ellipsis cost. addFittedText sends text
 * with line breaks to addLinesWithLineBreaks; other text it lays on one line at the end of the
 * caller's arrangement, measures, and then squeezes, passes to fitLineIntoSpace or passes to
 * splitLines. splitLines picks a line count and font size, finds breaks with findLineEnd and fits
 * each line with fitLineIntoSpace, which calls insertEllipsis as a last resort. The steps edit one
 * shared arrangement by index, so indices must be corrected after glyphs are removed or added.
 */
#include "SxFittedText.h"

#include <vector>

namespace
{
    constexpr bool isNonBreakingSpace(juce::juce_wchar c)
    {
        return c == 0x00a0 || c == 0x2007 || c == 0x202f || c == 0x2060;
    }

    // A line may break after such a glyph. The non-breaking characters are ruled out first, since
    // a whitespace test alone could let one through.
    bool isBreakableGlyph(const juce::PositionedGlyph& g)
    {
        return !isNonBreakingSpace(g.getCharacter()) && (g.isWhitespace() || g.getCharacter() == '-');
    }

    // One fitted-text run over an arrangement: the framework's private steps,
    // with the split's line-height factor and the two ways of counting what
    // an ellipsis dropped.
    class FittedTextLayout
    {
    public:
        FittedTextLayout(juce::GlyphArrangement& arrangement, float factor, bool netCount)
            : ga(arrangement), lineHeightFactor(factor), ellipsisStep(netCount)
        {
        }

        // Adds up over the ellipses of one run. Where 5 glyphs gave way to 3 dots it grows by 2
        // with ellipsisStep and by 5 without.
        int dropped = 0;

        void addLinesWithLineBreaks(const juce::String& text, const juce::Font& f, float x, float y, float width,
                                    float height, juce::Justification layout)
        {
            // A separate arrangement keeps glyphs already in ga out of the bounding box measured
            // below.
            juce::GlyphArrangement lines;
            lines.addJustifiedText(f, text, x, y, width, layout);

            const auto bb = lines.getBoundingBox(0, -1, false);
            // Brings the top of the text to y; the flags then add the spare height or half of it.
            // Text 40 high in a height of 100 moves down 30 when centred.
            float dy = y - bb.getY();
            if (layout.testFlags(juce::Justification::verticallyCentred))
                dy += (height - bb.getHeight()) * 0.5f;
            else if (layout.testFlags(juce::Justification::bottom))
                dy += height - bb.getHeight();

            lines.moveRangeOfGlyphs(0, -1, 0.0f, dy);
            ga.addGlyphArrangement(lines);
        }

        // Returns the framework's count: glyphs removed less the dots added.
        int fitLineIntoSpace(int start, int numGlyphs, float x, float y, float w, float h, const juce::Font& font,
                             juce::Justification justification, float minimumHorizontalScale)
        {
            int numDeleted = 0;
            // The range must hold at least one glyph, as its first and last are read directly.
            const float lineStartX = ga.getGlyph(start).getLeft();
            float lineWidth = ga.getGlyph(start + numGlyphs - 1).getRight() - lineStartX;

            if (lineWidth > w)
            {
                if (minimumHorizontalScale < 1.0f)
                {
                    ga.stretchRangeOfGlyphs(start, numGlyphs, juce::jmax(minimumHorizontalScale, w / lineWidth));
                    // The half pixel absorbs rounding, so a line just scaled to exactly w is not
                    // cut for a tiny excess.
                    lineWidth = ga.getGlyph(start + numGlyphs - 1).getRight() - lineStartX - 0.5f;
                }

                if (lineWidth > w)
                {
                    numDeleted = insertEllipsis(font, lineStartX + w, start, start + numGlyphs);
                    // The count can be negative: one wide glyph replaced by three dots gives -2,
                    // and the range grows by two.
                    numGlyphs -= numDeleted;
                }
            }

            ga.justifyGlyphs(start, numGlyphs, x, y, w, h, justification);
            return numDeleted;
        }

        void splitLines(const juce::String& text, juce::Font font, int startIndex, float x, float y, float width,
                        float height, int maximumLines, float lineWidth, juce::Justification layout,
                        float minimumHorizontalScale)
        {
            const int length = text.length();
            const int originalStartIndex = startIndex;
            int numLines = 1;

            // A short single word is kept on one line rather than broken inside.
            if (length <= 12 && !text.containsAnyOf(" -\t\r\n"))
                maximumLines = 1;

            maximumLines = juce::jmin(maximumLines, length);

            while (numLines < maximumLines)
            {
                ++numLines;
                // A factor below 1 allows a larger font. With height 90 and factor 0.85, six lines
                // allow 17.6 and seven 15.1, so a 17-px font first shrinks at seven lines.
                const float newFontHeight = height / (float)numLines / lineHeightFactor;

                if (newFontHeight < font.getHeight())
                {
                    font.setHeight(juce::jmax(8.0f, newFontHeight));

                    // Lays the whole text out again on one line, because the width that decides
                    // the line count depends on the font size. Removing through to the end works
                    // because this text is the last in the arrangement.
                    ga.removeRangeOfGlyphs(startIndex, -1);
                    ga.addLineOfText(font, text, x, y);

                    lineWidth = ga.getGlyph(ga.getNumGlyphs() - 1).getRight() - ga.getGlyph(startIndex).getLeft();
                }

                // Enough lines once they hold the text, allowing for words of
                // uneven length.
                const float lineLengthUnevennessAllowance = 80.0f;

                // At width 435, text 700 wide gives 780 / 435 = 1.8, so two lines do; text 900
                // wide gives 2.25 and needs three.
                if ((float)numLines > (lineWidth + lineLengthUnevennessAllowance) / width || newFontHeight < 8.0f)
                    break;
            }

            int lineIndex = 0;
            float lineY = y;
            // Aims at lines of equal length, so 900 over three lines tries 300 each. The cap is
            // the widest line that can still be squeezed into width.
            float widthPerLine = juce::jmin(width / minimumHorizontalScale, lineWidth / (float)numLines);

            while (lineY < y + height)
            {
                int endIndex = startIndex;
                const float lineStartX = ga.getGlyph(startIndex).getLeft();
                const float lineBottomY = lineY + font.getHeight();

                // This is the last line when the count is used up or its bottom reaches the end of
                // the rectangle. Lines advance by the full font height without the factor, so the
                // height can run out first. The line takes all remaining glyphs, and
                // fitLineIntoSpace squeezes or cuts them.
                if (lineIndex++ >= numLines - 1 || lineBottomY >= y + height)
                {
                    widthPerLine = width;
                    endIndex = ga.getNumGlyphs();
                }
                else
                {
                    endIndex = findLineEnd(startIndex, lineStartX, widthPerLine, width, minimumHorizontalScale);

                    int wsStart = endIndex;
                    int wsEnd = endIndex;

                    // Whitespace on both sides of the break is removed, so that it neither widens
                    // this line nor indents the next.
                    while (wsStart > 0 && ga.getGlyph(wsStart - 1).isWhitespace())
                        --wsStart;

                    while (wsEnd < ga.getNumGlyphs() && ga.getGlyph(wsEnd).isWhitespace())
                        ++wsEnd;

                    ga.removeRangeOfGlyphs(wsStart, wsEnd - wsStart);
                    // Keeps at least one glyph on the line, so the loop moves forward and
                    // fitLineIntoSpace gets a range that is not empty.
                    endIndex = juce::jmax(wsStart, startIndex + 1);
                }

                // Takes off the net number of glyphs an ellipsis removed, so that endIndex again
                // points at the first glyph of the next line.
                endIndex -= fitLineIntoSpace(startIndex, endIndex - startIndex, x, lineY, width, font.getHeight(), font,
                                             layout.getOnlyHorizontalFlags() | juce::Justification::verticallyCentred,
                                             minimumHorizontalScale);

                startIndex = endIndex;
                lineY = lineBottomY;

                if (startIndex >= ga.getNumGlyphs())
                    break;
            }

            // Each line already has its horizontal place; this pass sets the block vertically.
            // Full justification is masked out so the lines are not spread a second time.
            ga.justifyGlyphs(originalStartIndex, ga.getNumGlyphs() - originalStartIndex, x, y, width, height,
                             layout.getFlags() & ~juce::Justification::horizontallyJustified);
        }

    private:
        // Where the line that starts at startIndex breaks.
        int findLineEnd(int startIndex, float lineStartX, float widthPerLine, float width,
                        float minimumHorizontalScale) const
        {
            // The result is one past the line's last glyph, or the glyph count when the rest fits
            // within widthPerLine.
            int endIndex = startIndex;

            while (endIndex < ga.getNumGlyphs())
            {
                if (ga.getGlyph(endIndex).getRight() - lineStartX > widthPerLine)
                {
                    // The line is too long here: look on for a good place to break it.
                    const int searchStartIndex = endIndex;

                    while (endIndex < ga.getNumGlyphs())
                    {
                        const auto& g = ga.getGlyph(endIndex);

                        // A line may run past widthPerLine while squeezing could still bring it
                        // under width: at a minimum of 0.7, a glyph ending at 500 counts as 350.
                        if ((g.getRight() - lineStartX) * minimumHorizontalScale < width)
                        {
                            if (isBreakableGlyph(g))
                            {
                                // Steps past the break glyph so that a hyphen stays on this line;
                                // the caller strips whitespace.
                                ++endIndex;
                                break;
                            }
                        }
                        else
                        {
                            // No break ahead: look back a little.
                            endIndex = searchStartIndex;

                            // Looks back at most six glyphs. With endIndex 20 and a hyphen at 17,
                            // back is 3 and the line ends at 18, just after it. If nothing is
                            // found, the break falls inside the word at searchStartIndex.
                            for (int back = 1; back < juce::jmin(7, endIndex - startIndex - 1); ++back)
                            {
                                if (isBreakableGlyph(ga.getGlyph(endIndex - back)))
                                {
                                    endIndex -= back - 1;
                                    break;
                                }
                            }

                            break;
                        }

                        ++endIndex;
                    }

                    break;
                }

                ++endIndex;
            }

            return endIndex;
        }

        int insertEllipsis(const juce::Font& font, float maxXPos, int startIndex, int endIndex)
        {
            int numDeleted = 0;
            int removed = 0;

            if (ga.getNumGlyphs() == 0)
                return 0;

            juce::Array<int> dotGlyphs;
            juce::Array<float> dotXs;
            // Two dots are measured because the second one's x position is the advance of a single
            // dot.
            font.getGlyphPositions("..", dotGlyphs, dotXs);

            const float dx = dotXs[1];
            float xOffset = 0.0f, yOffset = 0.0f;

            // New glyphs can only be appended, so the lines after this one are set aside and put
            // back behind the dots.
            std::vector<juce::PositionedGlyph> tail;
            for (int i = endIndex; i < ga.getNumGlyphs(); ++i)
                tail.push_back(ga.getGlyph(i));
            ga.removeRangeOfGlyphs(endIndex, -1);

            while (endIndex > startIndex)
            {
                const auto& pg = ga.getGlyph(--endIndex);
                // The position is copied before the removal, since pg refers to the glyph about to
                // go.
                xOffset = pg.getLeft();
                yOffset = pg.getBaselineY();

                ga.removeRangeOfGlyphs(endIndex, 1);
                ++numDeleted;
                ++removed;

                // Stops once three dots fit from the removed glyph's left edge: with dots 4 wide
                // and a limit of 100, that edge must be at 88 or less.
                if (xOffset + dx * 3 <= maxXPos)
                    break;
            }

            for (int i = 3; --i >= 0;)
            {
                ga.addGlyph(juce::PositionedGlyph(font, '.', dotGlyphs.getFirst(), xOffset, yOffset, dx, false));
                --numDeleted;
                xOffset += dx;

                // Where even an emptied line is too narrow for three dots, fewer are added, but at
                // least one.
                if (xOffset > maxXPos)
                    break;
            }

            for (const auto& glyph : tail)
                ga.addGlyph(glyph);

            dropped += ellipsisStep ? numDeleted : removed;
            return numDeleted;
        }

        juce::GlyphArrangement& ga;
        const float lineHeightFactor;
        const bool ellipsisStep;
    };
} // namespace

namespace sx
{
    int addFittedText(juce::GlyphArrangement& glyphs, const juce::Font& f, const juce::String& text, float x, float y,
                      float width, float height, juce::Justification layout, int maximumLines,
                      float minimumHorizontalScale, float lineHeightFactor, bool ellipsisStep)
    {
        if (minimumHorizontalScale == 0.0f)
            minimumHorizontalScale = juce::Font::getDefaultMinimumHorizontalScaleFactor();
        if (lineHeightFactor <= 0.0f)
            lineHeightFactor = 1.0f;

        FittedTextLayout run(glyphs, lineHeightFactor, ellipsisStep);

        if (text.containsAnyOf("\r\n"))
        {
            // This path wraps at the width but never shrinks or cuts the text, and it ignores
            // maximumLines, so nothing is counted as dropped.
            run.addLinesWithLineBreaks(text, f, x, y, width, height, layout);
            return 0;
        }

        // The arrangement may already hold other text; glyphs before this index are left alone.
        const int startIndex = glyphs.getNumGlyphs();
        const auto trimmed = text.trim();
        glyphs.addLineOfText(f, trimmed, x, y);
        const int numGlyphs = glyphs.getNumGlyphs() - startIndex;

        if (numGlyphs > 0)
        {
            const float lineWidth =
                glyphs.getGlyph(glyphs.getNumGlyphs() - 1).getRight() - glyphs.getGlyph(startIndex).getLeft();

            if (lineWidth > 0)
            {
                // The line fits if squeezed no further than the minimum: 120 wide in 100 at 0.7
                // counts as 84, so it is scaled by 0.83 and keeps all its glyphs.
                if (lineWidth * minimumHorizontalScale < width)
                {
                    if (lineWidth > width)
                        glyphs.stretchRangeOfGlyphs(startIndex, numGlyphs, width / lineWidth);

                    glyphs.justifyGlyphs(startIndex, numGlyphs, x, y, width, height, layout);
                }
                else if (maximumLines <= 1)
                {
                    run.fitLineIntoSpace(startIndex, numGlyphs, x, y, width, height, f, layout, minimumHorizontalScale);
                }
                else
                {
                    run.splitLines(trimmed, f, startIndex, x, y, width, height, maximumLines, lineWidth, layout,
                                   minimumHorizontalScale);
                }
            }
        }

        return run.dropped;
    }
} // namespace sx
