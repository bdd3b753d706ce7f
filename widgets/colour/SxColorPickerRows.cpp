/*
 * Builds rows of colour chips and colour buttons, spreads them over the row's width and carries
 * edits back to the owner. A chip's report enters at colorChanged, which writes the colour through
 * that chip's pointer, calls the owner and then refreshes the chips from their pointers. The bound
 * colours live in the owner and are the shared state, so they must outlive the row. An owner that
 * changes one itself calls update to show it. The button classes at the end do their own painting
 * and hit testing.
 */
#include "SxColorPickerRows.h"

#include "SxComponentTree.h"
#include "SxSlider.h"

#include <algorithm>

namespace
{
    // Item i of a row goes to x = i * b + offsets[i], b = (width - reserved) /
    // gaps (truncating), each 23 x 23 at y = 25; nothing while the row has no
    // width.
    void placeRow(const juce::Component& row, juce::Component* const* items, const int* offsets, int count,
                  int reserved, int gaps)
    {
        const int w = row.getWidth();
        // A width of 0 would make the step negative and push later items past the left edge, so
        // the items keep their bounds until the row has a size.
        if (w == 0 || count == 0)
            return;
        // For five chips in a row 240 wide, b = (240 - 125) / 4 = 28, which puts them at 11, 61,
        // 111, 161 and 211.
        const int b = (w - reserved) / gaps;
        for (int i = 0; i < count; ++i)
            items[i]->setBounds(i * b + offsets[i], 25, 23, 23);
    }

    // The second test sees the value already lowered. Pressed (90, 90): 200 becomes 110 and stays,
    // 100 drops to 10 and climbs back to 100, 50 becomes 140. Hovered (40, 90): 100 drops to 60
    // and ends at 150. With these limits the result stays within 0 to 255, so the cast loses
    // nothing.
    juce::Colour channelsMoved(juce::Colour c, int lowerAbove, int raiseBelow)
    {
        auto move = [&](juce::uint8 v)
        {
            int value = v;
            if (value > lowerAbove)
                value -= lowerAbove;
            if (value < raiseBelow)
                value += raiseBelow;
            return static_cast<juce::uint8>(value);
        };
        const auto alpha = c.getAlpha() == 0 ? juce::uint8(40) : c.getAlpha();
        return juce::Colour(move(c.getRed()), move(c.getGreen()), move(c.getBlue()), alpha);
    }
} // namespace

SxColorChipGroup::SxColorChipGroup(const juce::String& componentName) : SxComponent({})
{
    setName(componentName);
}

SxColorChipGroup::~SxColorChipGroup()
{
    // The children are made with new and held by raw pointers, and the base juce::Component
    // destructor detaches children without deleting them.
    deleteChildrenLastFirst(*this);
}

// The returned reference stays valid when more chips are added: the vector moves its small
// records, not the chips they point to.
SxColorPicker& SxColorChipGroup::addChip(const juce::String& suffix, PackedColor* bound)
{
    auto* chip = new SxColorPicker(getName() + "Color" + suffix, juce::Colours::white, juce::Colours::white);
    addAndMakeVisible(chip);
    chip->callback = this;
    chips.push_back({ chip, bound });
    chip->setColor(*bound);
    return *chip;
}

void SxColorChipGroup::addChipRow(const juce::String& captionName, const juce::String& labelText,
                                  PackedColor* const* boundColors, int count)
{
    addCaption(*this, captionName, labelText, juce::Justification::centredLeft).setBounds(0, 0, 190, 23);
    for (int i = 0; i < count; ++i)
        addChip(juce::String(i + 1), boundColors[i]);
}

// The offsets array needs one entry for each chip. The caption is a child too, but it is not in
// chips and so keeps its fixed place.
void SxColorChipGroup::placeChipRow(const int* offsets, int reserved, int gaps)
{
    std::vector<juce::Component*> items;
    for (const auto& c : chips)
        items.push_back(c.chip);
    placeRow(*this, items.data(), offsets, static_cast<int>(items.size()), reserved, gaps);
}

void SxColorChipGroup::colorChanged(juce::Component* sender, PackedColor color)
{
    // Stays null when none of several chips is the sender; the write is then skipped, but the
    // report and the refresh still happen.
    PackedColor* bound = nullptr;
    if (chips.size() == 1)
        bound = chips.front().bound;
    else
        for (const auto& c : chips)
            if (c.chip == sender)
                bound = c.bound;

    if (bound != nullptr)
    {
        // An unchanged colour stops here, so a chip that echoes the value just given to it cannot
        // start another round of reports.
        if (*bound == color)
            return;
        *bound = color;
    }

    // The callback may delete this object. The safe pointer turns null in that case, and no member
    // may be touched after the call until it has been checked.
    juce::Component::SafePointer<SxColorChipGroup> self(this);
    if (callback != nullptr)
        callback->controlChanged(this);
    if (self != nullptr)
        update();
}

void SxColorChipGroup::update()
{
    for (const auto& c : chips)
    {
        c.chip->setColor(*c.bound);
        c.chip->repaint();
    }
}

void SxColorChipGroup::buttonClicked(juce::Button*)
{
    // The sender is the composite, whichever button was clicked; SxLabelSevenColorButton passes on
    // the button instead.
    if (callback != nullptr)
        callback->controlChanged(this);
}

SxLabelColorPicker::SxLabelColorPicker(const juce::String& componentName, const juce::String& labelText,
                                       PackedColor* boundColor)
    : SxColorChipGroup(componentName)
{
    sx::setBounds(*this, "0, 0, left + parent.width, top + 35");
    label = &addCaption(*this, "SxLabelColorPickerLabel", labelText, juce::Justification::centredRight);
    // In a parent 240 wide the label runs from 23 to 213 and the chip from 216 to 239, a gap of 3
    // pixels with 1 pixel free at the right edge.
    sx::setBounds(*label, "parent.width - (23  - 1) - 5 - 190, 0, left + 190, top + 23");
    auto& chip = addChip({}, boundColor);
    sx::setBounds(chip, "parent.width - 23 - 1, 0, left + 23, top + 23");
}

SxColorPickerStandAlone::SxColorPickerStandAlone(const juce::String& componentName, PackedColor* boundColor)
    : SxColorChipGroup(componentName)
{
    setSize(23, 23);
    sx::setBounds(addChip({}, boundColor), "0, 0, left + parent.width, top + parent.height");
}

SxLabelFiveColorPickers::SxLabelFiveColorPickers(const juce::String& componentName, const juce::String& labelText,
                                                 const std::array<PackedColor*, 5>& boundColors)
    : SxColorChipGroup(componentName)
{
    addChipRow("SxLabelFiveColorPickersLabel", labelText, boundColors.data(), 5);
}

void SxLabelFiveColorPickers::resized()
{
    static const int offsets[] = { 11, 33, 55, 77, 99 };
    placeChipRow(offsets, 125, 4);
}

SxLabelSixColorPickers::SxLabelSixColorPickers(const juce::String& componentName, const juce::String& labelText,
                                               const std::array<PackedColor*, 6>& boundColors)
    : SxColorChipGroup(componentName)
{
    addChipRow("SxLabelSixColorPickersLabel", labelText, boundColors.data(), 6);
}

void SxLabelSixColorPickers::resized()
{
    // The last offset is 21 past the one before, not 23, so the last gap is 2 pixels narrower. At
    // width 240, b = 18 and the chips stand at 11, 52, 93, 134, 175 and 214.
    static const int offsets[] = { 11, 34, 57, 80, 103, 124 };
    placeChipRow(offsets, 148, 5);
}

SxLabelSevenColorButton::SxLabelSevenColorButton(const juce::String& componentName, const juce::String& labelText,
                                                 const std::array<juce::Colour, 7>& colours)
    : SxComponent({})
{
    setName(componentName);
    addCaption(*this, "SxLabelSevenColorButtonLabel", labelText, juce::Justification::centredLeft)
        .setBounds(0, 0, 190, 23);
    for (size_t i = 0; i < colours.size(); ++i)
    {
        auto* button = new SxColorButton(componentName + juce::String(i + 1), colours[i], juce::Colours::white, true);
        addAndMakeVisible(button);
        button->addListener(this);
        buttons[i] = button;
    }
}

SxLabelSevenColorButton::~SxLabelSevenColorButton()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelSevenColorButton::resized()
{
    // Offsets grow by 23, one button width, so b is the free space between neighbours: at width
    // 240, b = 11 and the buttons start 34 pixels apart, from 11 to 215.
    static const int offsets[] = { 11, 34, 57, 80, 103, 126, 149 };
    placeRow(*this, buttons.data(), offsets, 7, 171, 6);
}

void SxLabelSevenColorButton::buttonClicked(juce::Button* button)
{
    if (callback != nullptr)
        callback->controlChanged(button);
}

SxColorButton::SxColorButton(const juce::String& componentName, juce::Colour fill, juce::Colour outline,
                             bool withOutline)
    : juce::Button(componentName), fillColour(fill), outlineColour(outline), drawOutline(withOutline)
{
}

SxColorButton::~SxColorButton()
{
    deleteChildrenLastFirst(*this);
}

bool SxColorButton::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Button::hitTest(x, y);
}

void SxColorButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    if (down || highlighted)
    {
        // With a transparent outline the button leaves its area unpainted while hovered or
        // pressed, and what lies behind it shows.
        if (outlineColour.getAlpha() == 0)
            return;
        g.fillAll(down ? channelsMoved(fillColour, 90, 90) : channelsMoved(fillColour, 40, 90));
        if (drawOutline)
            sx::drawChipFrame(g, *this, juce::Colours::white);
        return;
    }
    g.fillAll(fillColour);
    if (!drawOutline || outlineColour.getAlpha() == 0)
        return;
    // Only fully opaque black gets the single line. Any other visible outline colour merely
    // switches the chip frame on; its own value is not drawn.
    if (outlineColour == juce::Colour(0xff000000))
    {
        g.setColour(outlineColour);
        g.drawRect(getLocalBounds(), 1);
    }
    else
    {
        sx::drawChipFrame(g, *this, juce::Colours::white);
    }
}

SxTransparencyColorButton::SxTransparencyColorButton(const juce::String& componentName) : juce::Button(componentName)
{
}

SxTransparencyColorButton::~SxTransparencyColorButton()
{
    deleteChildrenLastFirst(*this);
}

bool SxTransparencyColorButton::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Button::hitTest(x, y);
}

void SxTransparencyColorButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // Half the size is cut to whole pixels, so a button 23 wide gets cells of 11.
    g.fillCheckerBoard(getLocalBounds().toFloat(), static_cast<float>(static_cast<int>(getWidth() * 0.5)),
                       static_cast<float>(static_cast<int>(getHeight() * 0.5)), juce::Colours::white,
                       juce::Colours::black);
    // The frame comes last so that the hover or press overlay does not tint it.
    sx::drawChipOverlay(g, highlighted, down);
    sx::drawChipFrame(g, *this, juce::Colours::white);
}
