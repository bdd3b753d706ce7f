/*
 * Shows the saved palettes as preview buttons in a sliding modal panel and reports the chosen one.
 * show loads the palettes and builds frame and grid, then a timer starts the slide; a deletion
 * leads by another timer to rebuild, which replaces the grid. Cells and badges carry a palette
 * index as their name, so palettes and the grid must come from the same load. close starts the
 * slide out and a last timer deletes the object.
 */
#include "SxColorPaletteList.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxImageComponent.h"
#include "SxKitImages.h"
#include "SxPanelComponent.h"
#include "SxScroller.h"
#include "SxThreeImageButton.h"

#include <algorithm>

namespace
{
    juce::Component* parentColumn()
    {
        auto* host = SxAppHost::getInstance();
        if (host == nullptr)
            return nullptr;
        if (auto* column = host->getEffectControlComponent())
            return column;
        return host->getMainComponent();
    }

    template <typename Item> int indexOf(const std::vector<Item*>& items, const juce::Button* button)
    {
        const auto found = std::find(items.begin(), items.end(), button);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    }
} // namespace

SxColorPaletteList::SxColorPaletteList() : SxComponent("colorPaletteList"), files(SxPaletteFiles::ofHost())
{
}

SxColorPaletteList::~SxColorPaletteList()
{
    stopTimer(slideInTimer);
    stopTimer(deleteTimer);
    stopTimer(rebuildTimer);
    // A list destroyed without close having run may still be modal; false also finds it beneath
    // another modal component.
    if (isCurrentlyModal(false))
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(this);
    deleteChildrenLastFirst(*this);
}

void SxColorPaletteList::show(SxColorPaletteListCallback* listCallback)
{
    callback = listCallback;
    loadPalettes();
    if (auto* column = parentColumn())
        column->addAndMakeVisible(this, -1);
    // The expression refers to the parent, so the list has to be added first.
    sx::setBounds(*this, "parent.width, 0, left + parent.width, top+parent.height");

    panel = new SxPanelComponent(true);
    addAndMakeVisible(panel);
    sx::setBounds(*panel, "0, 0, left + parent.width, top + parent.height");
    panel->setTitle("Color Palette Presets");
    panel->buildFrame();

    // Holds just the scroller, so rebuild can delete everything in it and leave the frame and the
    // Close button alone.
    inner = new SxComponent("PanelInsideComponent");
    addAndMakeVisible(inner);
    sx::setBounds(*inner, "0, 0, left + parent.width, top + parent.height - 33");
    // build reads the scroller's width to size the cells, so inner needs its bounds by now.
    build();

    auto* closeButton = new SxThreeImageButton("closeButton", "Close");
    addAndMakeVisible(closeButton);
    sx::setBounds(*closeButton, "(parent.width / 2) - (100 / 2), parent.height - 30, left + 100, top + 23");
    closeButton->addListener(this);

    startTimer(slideInTimer, 100);
    if (auto* host = SxAppHost::getInstance())
        host->beginModalPanel(this, false);
}

void SxColorPaletteList::close()
{
    if (closing)
        return;
    closing = true;
    // Without this, closing within the first 100 ms would let the pending slide in start after the
    // slide out.
    stopTimer(slideInTimer);
    animator.animateComponent(this, getBounds().withX(getWidth() + 1), 1.0f, 500, false, 0.5, 0.5, 10);
    startTimer(deleteTimer, 400);
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(this);
}

void SxColorPaletteList::forgetCallback()
{
    callback = nullptr;
    close();
}

void SxColorPaletteList::inputAttemptOnMouseUpWhenModal()
{
    close();
}

juce::Component* SxColorPaletteList::getGrid() const
{
    return scroller != nullptr ? scroller->getViewedComponent() : nullptr;
}

void SxColorPaletteList::loadPalettes()
{
    palettes = files.list();
}

void SxColorPaletteList::build()
{
    setInterceptsMouseClicks(false, true);
    scroller = new SxScroller("ImageListScroller");
    inner->addAndMakeVisible(scroller);
    sx::setBounds(*scroller, "3, 27, left+parent.width - 6, top + parent.height - 27 - 5");
    scroller->setComponentID("scrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);

    const int w = scroller->getWidth();
    // With w = 216 a cell is (216 - 16) / 2 - 12 = 88 wide and the gap is (216 - 176) / 3 = 13,
    // which puts the columns at x 13 and 114.
    cellSize = (w - 16) / 2 - 12;
    const int gap = (w - 2 * cellSize) / 3;
    const int count = static_cast<int>(palettes.size());

    auto* grid = new SxDeleteChildrenComponent("insideComponent");
    // A provisional height, replaced below once at least one cell exists.
    grid->setBounds(0, 0, w, count * cellSize * 2);

    auto& images = SxKitImages::get();
    const auto shadowImage = images.getUIImage("palette_shadow");
    const auto badgeImage = images.getUIImage("palette_delete_badge");
    int x = gap, y = 10;
    for (int i = 0; i < count; ++i)
    {
        const auto preview = SxPaletteFiles::readPreview(palettes[static_cast<size_t>(i)].file);
        // Skipping leaves no hole in the grid, as x and y move on only after a cell is placed.
        if (!preview.isValid())
            continue;

        auto* shadow = new SxImageComponent({});
        shadow->setImage(shadowImage, juce::RectanglePlacement::fillDestination);
        shadow->setInterceptsMouseClicks(false, false);
        shadow->setBounds(x, y, cellSize + 8, cellSize + 8);
        grid->addAndMakeVisible(shadow);

        // The name is the index in palettes, not the cell's position: if palette 1 of three has no
        // preview, the two cells are named "0" and "2".
        auto* button = new SxImageButton(juce::String(i));
        sx::setButtonImages(*button, false, true, true, preview, 1.0f, {}, preview, 0.7f, {}, preview, 0.7f, {});
        button->setBufferedToImage(true);
        button->setBounds(x, y, cellSize, cellSize);
        button->addListener(this);
        grid->addAndMakeVisible(button);
        paletteButtons.push_back(button);

        auto* badge = new SxImageButton(juce::String(i));
        sx::setButtonImages(*badge, false, true, true, badgeImage, 0.8f, {}, badgeImage, 0.9f, {}, badgeImage, 1.0f,
                            {});
        badge->setBounds(0, 0, 23, 23);
        badge->addListener(this);
        button->addAndMakeVisible(badge);
        deleteBadges.push_back(badge);

        auto* label = new juce::Label("textLabel", palettes[static_cast<size_t>(i)].name);
        label->setFont(juce::Font(12.0f, juce::Font::plain));
        label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
        label->setBounds(x, y + cellSize + 5, cellSize, 12);
        label->setMinimumHorizontalScale(0.65f);
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        grid->addAndMakeVisible(label);

        // With w = 216, x = 13 gives 202 and the next cell goes to the right column; x = 114 gives
        // 303, so a new row starts 88 + 13 + 15 = 116 lower.
        if (w < x + gap + 2 * cellSize)
        {
            x = gap;
            y += cellSize + gap + 15;
        }
        else
            x += cellSize + gap;
    }
    if (!paletteButtons.empty())
        grid->setSize(w, paletteButtons.back()->getY() >= y ? y + cellSize + gap + 15 : y);

    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(10);
    scroller->dragsHorizontally = false;
    scroller->setViewedComponent(grid, true);
    // true includes the nested cells, so the scroller also hears of a drag that begins on a
    // button.
    grid->addMouseListener(scroller, true);
    // Comes after the grid is sized and installed, since the position refers to that content;
    // savedScroll is 0 on the first build.
    scroller->setViewPosition(0, savedScroll);
}

void SxColorPaletteList::rebuild()
{
    if (inner == nullptr)
        return;
    // Read before the scroller is deleted along with inner's children.
    if (scroller != nullptr)
        savedScroll = scroller->getViewPositionY();
    deleteChildrenLastFirst(*inner);
    // These pointers refer to components just deleted, and build appends to the two lists, so all
    // are reset first.
    scroller = nullptr;
    paletteButtons.clear();
    deleteBadges.clear();
    loadPalettes();
    build();
}

void SxColorPaletteList::deletePalette(int index)
{
    if (index < 0 || index >= static_cast<int>(palettes.size()))
        return;
    // The clicked badge belongs to the grid that rebuild deletes, so the rebuild waits until the
    // click is over. Until then palettes keeps its order and the indices in the names stay valid;
    // a second deletion within 300 ms restarts the timer.
    if (SxPaletteFiles::remove(palettes[static_cast<size_t>(index)].file))
        startTimer(rebuildTimer, 300);
}

void SxColorPaletteList::buttonClicked(juce::Button* button)
{
    if (closing)
        return;
    if (button->getName() == "closeButton")
    {
        close();
        return;
    }
    // The release that ends a drag over the grid is no choice.
    if (scroller != nullptr && scroller->isDragScrolling)
        return;
    // A cell and its badge have the same name, so the pointer lists tell them apart.
    if (const int badge = indexOf(deleteBadges, button); badge >= 0)
    {
        deletePalette(button->getName().getIntValue());
        return;
    }
    if (indexOf(paletteButtons, button) < 0)
        return;
    const auto& palette = palettes[static_cast<size_t>(button->getName().getIntValue())];
    // Name, colours and listener are copied so that the report, made last, reads nothing from the
    // list.
    const auto name = palette.name;
    const auto colors = palette.colors;
    auto* listener = callback;
    close();
    if (listener != nullptr)
        listener->paletteChosen(name, colors);
}

void SxColorPaletteList::timerCallback(int timerID)
{
    // MultiTimer timers repeat until stopped; this makes each one fire once.
    stopTimer(timerID);
    switch (timerID)
    {
    case slideInTimer:
        animator.animateComponent(this, getBounds().withX(0), 1.0f, 300, false, 0.5, 0.5, 10);
        break;
    case rebuildTimer:
        rebuild();
        break;
    case deleteTimer:
        // No member may be touched after this.
        delete this;
        break;
    default:
        break;
    }
}
