/*
 * Shows a set of pictures as a grid of clickable cells, in place, in a panel that slides in, or in
 * a call-out box. build makes the grid with the pictures already cached, and startFilling leaves
 * the others to a background job whose results come back through pictureDecoded. A click on the
 * main button opens the grid; a click on a cell stores selectedIndex and reports it, with timers
 * finishing the slides. With lazyCells the grid is released after closing, so the scroller and the
 * pointers into it can be null between uses.
 */
#include "GenericImageList.h"

#include "SxAppHost.h"
#include "SxBorderComponents.h"
#include "SxCallOutBox.h"
#include "SxCheckbox.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxImageListParts.h"
#include "SxKitImages.h"
#include "SxKitWorker.h"
#include "SxNamedImageCache.h"
#include "SxPanelComponent.h"
#include "SxPropertiesFileWriter.h"
#include "SxThumbnailFiller.h"

#include <algorithm>

namespace
{
    const char* const autoCloseKey = "shouldCloseImageList";
    // The panel's height when the host has no effect column.
    constexpr int fallbackPanelHeight = 256;
    // Where the scroller sits in the panel's frame.
    constexpr int scrollerTop = 35;
    // The call-out content's height when the owner gives no bounds.
    constexpr int fallbackCallOutHeight = 320;

    // The picture scaled, proportions kept, to cover a square of `side` pixels
    // (centred, cut at the edges), at low resampling quality.
    juce::Image scaledToCover(const juce::Image& picture, int side)
    {
        // An invalid picture, or a side of 0 or less, is handed back unscaled.
        if (!picture.isValid() || side <= 0)
            return picture;
        juce::Image scaled(juce::Image::ARGB, side, side, true);
        juce::Graphics g(scaled);
        g.setImageResamplingQuality(juce::Graphics::lowResamplingQuality);
        // A 200 x 100 picture for a side of 50 is scaled to 100 x 50, and 25 px are cut off on the
        // left and on the right.
        g.drawImage(picture, scaled.getBounds().toFloat(), juce::RectanglePlacement::fillDestination);
        return scaled;
    }

    void addColourBar(juce::Component& parent, juce::uint8 grey, const juce::String& bounds)
    {
        auto* bar = new SxColorComponent();
        bar->setComponentID("titleBar");
        bar->setColor(packColor(255, grey, grey, grey));
        parent.addAndMakeVisible(bar);
        sx::setBounds(*bar, bounds);
    }

    SxAppHost* kitHost()
    {
        return SxAppHost::getInstance();
    }

    juce::Component* effectColumn()
    {
        auto* host = kitHost();
        return host != nullptr ? host->getEffectControlComponent() : nullptr;
    }
} // namespace

ImageListModalContainer::ImageListModalContainer() : SxComponent("slideComponent")
{
}

void ImageListModalContainer::inputAttemptOnMouseUpWhenModal()
{
    // buildPanel sets the owner; a container without one ignores the attempt.
    if (owner != nullptr)
        owner->dismiss();
}

GenericImageList::GenericImageList(const juce::String& contentBounds)
    : SxComponent("ImageListMainComponent"), callOutContentBounds(contentBounds)
{
}

GenericImageList::~GenericImageList()
{
    // The worker must let go of the fill job before the members it was given go. Modal panels are
    // ended before they are destroyed, and the call-out box goes before the content it was built
    // around.
    stopFilling();
    cancelPendingUpdate();
    for (const int timer : { panelArrivedTimer, panelGoneTimer, reportTimer, modalEndTimer })
        stopTimer(timer);
    for (juce::Component* modal : { panel.get(), static_cast<juce::Component*>(callOutBox.get()) })
        if (modal != nullptr && modal->isCurrentlyModal(false))
            if (auto* host = kitHost())
                host->endModalPanel(modal);
    panel.reset();
    callOutBox.reset();
    callOutContent.reset();
    deleteChildrenLastFirst(*this);
}

juce::Component* GenericImageList::host() const
{
    auto* appHost = kitHost();
    return appHost != nullptr ? appHost->getMainComponent() : nullptr;
}

void GenericImageList::toggleOpen()
{
    if (mainButton != nullptr)
        buttonClicked(mainButton);
}

void GenericImageList::rebuild()
{
    // With lazyCells a pop-up list gets its main button and picture here and then drops the grid
    // again; the cells are built on the click that opens the list.
    build(lazyCells);
    if (lazyCells)
        releaseCells();
}

void GenericImageList::setImageGroup(const juce::String& group)
{
    itemNames = SxKitImages::get().getPackItemNames(group, false);
    itemCount = itemNames.size();
    imageGroup = group;
}

void GenericImageList::setImageData(std::vector<juce::MemoryBlock> encodedPictures)
{
    // The pictures sit in a shared, constant vector that startFilling hands to the filler, so new
    // data replaces the pointer and leaves the old vector unchanged.
    itemData = std::make_shared<const std::vector<juce::MemoryBlock>>(std::move(encodedPictures));
    itemCount = static_cast<int>(itemData->size());
}

void GenericImageList::setColumns(int count)
{
    columns = count;
    // build makes a grid only when there is neither a scroller nor a cell, so the old ones have to
    // go before the new column count can take effect.
    releaseCells();
    rebuild();
}

juce::String GenericImageList::cacheKey(int index) const
{
    // A key needs both a group and a name in range: group "frames" with item "oak" gives
    // "frames/oak".
    if (imageGroup.isEmpty() || index < 0 || index >= itemNames.size())
        return {};
    return imageGroup + "/" + itemNames[index];
}

juce::Image GenericImageList::cachedPicture(int index) const
{
    return SxNamedImageCache::getInstance().get(cacheKey(index));
}

juce::Image GenericImageList::pictureNow(int index)
{
    if (index < 0 || index >= itemCount)
        return {};
    // On a cache miss the picture is decoded on the calling thread, so this serves single pictures
    // needed at once; grid cells use cachedPicture and wait for the filler.
    if (juce::Image cached = cachedPicture(index); cached.isValid())
        return cached;
    const SxThumbnailFiller::Item item { index, imageGroup.isNotEmpty() ? itemNames[index] : juce::String() };
    juce::Image picture = SxThumbnailFiller::decode(SxKitImages::get(), imageGroup, itemData.get(), item);
    SxNamedImageCache::getInstance().add(picture, cacheKey(index));
    return picture;
}

void GenericImageList::showPicture(juce::ImageButton& button, const juce::Image& picture, float normal, float over,
                                   float down)
{
    // The main button's picture is stretched to its bounds, while cells keep the proportions. One
    // picture serves all three button states, told apart by opacity.
    const bool keepProportions = &button != mainButton;
    sx::setButtonImages(button, false, true, keepProportions, picture, normal, {}, picture, over, {}, picture, down,
                        {});
}

void GenericImageList::showOnMainButton(const juce::Image& picture)
{
    if (mainButton != nullptr)
        showPicture(*mainButton, picture, 0.8f, 0.9f, 1.0f);
}

void GenericImageList::buildMainButton()
{
    // releaseCells leaves the main button alone, so a later grid build finds it here and must not
    // add a second one.
    if (mainButton != nullptr)
        return;
    auto* shadow = sx::addListImage(*this, "shadow-image-list", juce::RectanglePlacement::stretchToFit);
    sx::setBounds(*shadow, "2, 2, left + parent.width - 2, top + parent.height - 2");
    auto* border = new WhiteTurquoiseBorderComponent("TempImageComp");
    border->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(border);
    sx::setBounds(*border, "0, 0, left + parent.width, top + parent.height");

    // buttonClicked goes by this name: slidePanelIn changes it to ImageButtonOpened and close
    // changes it back.
    mainButton = new SxImageButton("ImageButtonClosed");
    addAndMakeVisible(mainButton);
    showOnMainButton(itemData != nullptr ? pictureNow(0) : SxKitImages::get().getUIImage("drag-image-here_smaller"));
    sx::setBounds(*mainButton, "2, 2, left + parent.width - 4, top + parent.height - 4");
    mainButton->addListener(this);
}

void GenericImageList::buildPanel()
{
    const int marginWidth = slideGeometry().margin;
    if (panel != nullptr)
        deleteChildrenLastFirst(*panel);
    else if (fullWindow)
        panel = std::make_unique<SxDeleteChildrenComponent>("slideComponent");
    else
    {
        auto container = std::make_unique<ImageListModalContainer>();
        container->owner = this;
        panel = std::move(container);
    }
    // Sized as if just beyond the right edge of the component it slides over,
    // but built off screen: filling a panel that is showing would lay out and
    // repaint every piece through the window system.
    if (const auto* parent = fullWindow ? host() : effectColumn())
        panel->setBounds(parent->getWidth() + 1, 0, parent->getWidth() + marginWidth, parent->getHeight());
    else
        panel->setBounds(0, 0, panelWidth + marginWidth, fallbackPanelHeight);

    const juce::String margin(marginWidth);
    addColourBar(*panel, 34, "0, 29, left+parent.width + " + margin + ", top+parent.height");
    addColourBar(*panel, 65, "0, parent.height - 70, left+parent.width + " + margin + ", top+parent.height");
    addColourBar(*panel, 65, "0, 0, left+parent.width + " + margin + ", top+30");
    auto* topShadow = sx::addListImage(*panel, "bar_top-shadow", juce::RectanglePlacement::stretchToFit);
    sx::setBounds(*topShadow, "0, 0, left + parent.width, top+8");
    panel->addAndMakeVisible(scroller);
    auto* titleLabel = sx::makeListLabel("presetEffectTitleLabel", title, 14.0f);
    panel->addAndMakeVisible(titleLabel);
    // The margin is the part of the panel that hangs past the main component's right edge once it
    // is open, so the title and the scroller leave it out of their widths.
    sx::setBounds(*titleLabel, "0, 3, left + parent.width-" + margin + "-5, top + 23");
    sx::setBounds(*scroller, juce::String::formatted("2, %d, left + parent.width - %d - 2, parent.height - 71",
                                                     scrollerTop, marginWidth));
}

void GenericImageList::buildCallOutContent()
{
    callOutContent = std::make_unique<SxPanelComponent>(false);
    if (callOutContentBounds.isNotEmpty())
        sx::setBounds(*callOutContent, callOutContentBounds);
    else
        callOutContent->setSize(panelWidth, fallbackCallOutHeight);
    callOutContent->setTitle(title);
    callOutContent->buildFrame();
    callOutContent->addAndMakeVisible(scroller);
    sx::setBounds(*scroller, "0, 27, left + parent.width, top + parent.height - 41");
}

void GenericImageList::buildFrame()
{
    const juce::String margin(slideGeometry().margin);
    sx::addListTiles(*this, "ui_rpanel-top-", "0, 0, left+parent.width + " + margin + ", top+27");
    sx::addListTiles(*this, "ui_bpanel-", "0, 27, left + parent.width + " + margin + ", top + parent.height - 27 - 27");
    sx::addListTiles(*this, "ui_rpanel-bottom-", "0, parent.height - 27, left + parent.width + " + margin + ", top+27");
    sx::addListInset(*this, "topInsetImgComp", "ui_inset-rpanel-top", "3, 30, left+parent.width - 6, top+27");
    sx::addListInset(*this, "centerInsetImgComp", "ui_inset-rpanel-center",
                     "3, 27, left+parent.width - 6, parent.height - 27 - 71");
    auto* fill = new ColorComponent();
    fill->colour = juce::Colour(32, 32, 32);
    fill->setOpaque(true);
    addAndMakeVisible(fill);
    sx::setBounds(*fill, "4, 27, left+parent.width - 7, parent.height - 27 - 71");
    sx::addListInset(*this, "bottomInsetImgComp", "ui_inset-rpanel-bottom",
                     "3, parent.height - 27 - 71, left+parent.width - 6, top+27");
    auto* titleLabel = sx::makeListLabel("presetEffectTitleLabel", title, 14.0f);
    addAndMakeVisible(titleLabel);
    sx::setBounds(*titleLabel, "0, 3, left + parent.width, top + 23");
    // Added last, so that it lies above the dark fill and the insets.
    addAndMakeVisible(scroller);
    sx::setBounds(*scroller, "0, 30, left + parent.width-2, parent.height - 73");
}

void GenericImageList::build(bool skipCells)
{
    // The first use of the system typeface in a process loads it, which takes
    // tens of milliseconds: done here, ahead of the click, rather than in the
    // panel's first paint while the pictures fill in. Later calls only look
    // it up.
    juce::Font().getTypefacePtr();
    std::vector<int> missing;
    if (scroller == nullptr && cells.empty())
        missing = buildGrid(skipCells);
    // The panel waits without a parent until slidePanelIn adds it to the main component.
    if (panel != nullptr)
        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent(panel.get());
    // Derives savedScroll from the selected cell, and startFilling uses that to tell which cells
    // are in view. It therefore runs after the grid is built and before the filling starts.
    setSelectedIndex(selectedIndex);
    startFilling(missing);
}

std::vector<int> GenericImageList::buildGrid(bool skipCells)
{
    setInterceptsMouseClicks(false, true);
    scroller = new SxScroller("ImageListScroller");
    scroller->setComponentID("scrollerComponent");
    scroller->setInterceptsMouseClicks(true, true);
    if (popUp)
    {
        buildMainButton();
        if (callOut)
        {
            // Clearing the flag makes cancel close the list instead of calling cancelCallback.
            framed = false;
            buildCallOutContent();
        }
        else
            buildPanel();
    }
    else if (framed)
        buildFrame();
    else
    {
        addAndMakeVisible(scroller);
        sx::setBounds(*scroller, "0, 0, left + parent.width, top +parent.height");
    }

    // Cell sizes are derived from the scroller, so it must have its parent and bounds by now.
    const int width = scroller->getWidth();
    const int height = scroller->getHeight();
    // Decided before columns is raised to at least 1, so a column count of 0 gives a vertical grid
    // even when rows is set.
    horizontal = columns == 1 && rows != 0;
    columns = juce::jmax(1, columns);
    // A vertical grid 256 wide with 3 columns gets cells of (256 - 16) / 3 - 12 = 68, a spacing of
    // (256 - 204) / 4 = 13 and a step of 81, so its cells start at 13, 94 and 175.
    cellSize = horizontal ? height - 12 : (width - 16) / columns - 12;
    spacing = horizontal ? 15 : (width - columns * cellSize) / (columns + 1);
    const int step = spacing + cellSize;
    // Rounded up: 7 items in 2 rows need 4 cells per row.
    const int cellsPerRow = horizontal ? (itemCount + rows - 1) / rows : 0;

    auto* grid = new SxDeleteChildrenComponent("insideComponent");
    // The height is provisional; once the cells are placed, the real one replaces it below.
    grid->setSize(horizontal ? spacing + cellsPerRow * step : width, 2 * cellSize * itemCount);
    grid->setVisible(true);

    std::vector<int> missing;
    if (!skipCells)
    {
        // Every cell's shadow is the same picture at the same size: scaled
        // once here instead of in every paint of every shadow.
        const juce::Image shadowPicture =
            showShadows ? scaledToCover(SxKitImages::get().getUIImage("shadow-preset"), cellSize + 8) : juce::Image();
        // With insetCells the shadow starts 4 px before its cell on both axes and sticks out 4 px
        // on each side. x0 moves back by the same 4, so the cells keep their columns.
        const int x0 = insetCells ? spacing - 4 : spacing;
        int x = x0;
        int y = 5;
        for (int i = 0; i < itemCount; ++i)
        {
            if (showShadows)
            {
                auto* shadow = sx::addListImage(*grid, shadowPicture, juce::RectanglePlacement::fillDestination);
                shadow->setResamplingQuality(juce::Graphics::lowResamplingQuality);
                shadow->setBounds(x, y, cellSize + 8, cellSize + 8);
            }
            // The name is the item's index, which cellClicked reads back.
            auto* cell = new SxImageButton(juce::String(i));
            const juce::Image picture = cachedPicture(i);
            // The cell stays blank for now; the returned indexes tell startFilling what to decode.
            if (!picture.isValid())
                missing.push_back(i);
            showPicture(*cell, picture, 1.0f, 1.0f, 0.7f);
            cell->setBufferedToImage(true);
            const int inset = insetCells ? 4 : 0;
            cell->setBounds(x + inset, y + inset, cellSize, cellSize);
            cell->addListener(this);
            grid->addAndMakeVisible(cell);
            cells.push_back(cell);

            if (showNumbers)
                sx::addNumberBadge(*cell, i + 1, cellSize);
            if (i == 0 && showSelectionFrame)
            {
                selectionFrame = sx::addListImage(*grid, "ImageListBorder", juce::RectanglePlacement::stretchToFit);
                selectionFrame->setBounds(cell->getX() - 3, cell->getY() - 3, cellSize + 6, cellSize + 6);
            }
            x += step;
            // Wraps when the next cell would pass the grid's right edge: at a width of 256 and
            // cells of 68, x = 175 still fits (243) and x = 256 does not (324).
            if (grid->getWidth() < x + cellSize)
            {
                x = x0;
                y += step;
            }
        }
        if (!callOut && (popUp || framed))
            addFooter(popUp ? *panel : *this);
        // After a full last row y has already moved on and is the height; after a partial one a
        // step is added. With a step of 81, three cells in 3 columns give 86 and four give 86 + 81
        // = 167.
        int gridHeight = y;
        if (!cells.empty() && cells.back()->getY() >= gridHeight)
            gridHeight += step;
        grid->setSize(horizontal ? spacing + cellsPerRow * step : grid->getWidth(), gridHeight);
    }

    scroller->dragsHorizontally = false;
    if (horizontal)
    {
        scroller->setScrollBarsShown(false, true);
        scroller->setScrollBarThickness(5);
        scroller->dragsHorizontally = true;
        // One row in a scroller 100 high has cells of 88, and the new height is 3 * 15 + 88 = 133.
        scroller->setSize(scroller->getWidth(), spacing * (rows + 2) + rows * cellSize);
    }
    else
    {
        scroller->setScrollBarsShown(true, false);
        scroller->setScrollBarThickness(10);
    }
    // Passing true hands the grid over to the scroller, which deletes it along with itself.
    scroller->setViewedComponent(grid, true);
    savedScroll = scroller->getViewPosition();
    // The scroller also hears the mouse events of the nested cells, so a drag that starts on a
    // button can scroll.
    grid->addMouseListener(scroller, true);
    return missing;
}

void GenericImageList::addFooter(juce::Component& parent)
{
    auto& images = SxKitImages::get();
    auto* cancel = new SxImageButton("ImageListCancel");
    const juce::Image normal = images.getUIImage("butn_iphone-dialog");
    sx::setButtonImages(*cancel, true, true, true, normal, 1.0f, {}, normal, 1.0f, {},
                        images.getUIImage("butn_iphone-dialog-down"), 1.0f, {});
    parent.addAndMakeVisible(cancel);
    sx::setBounds(
        *cancel,
        fullWindow
            ? juce::String::formatted("(parent.width / 2) - (width / 2), parent.height - 31 - 17, left + %d, top + %d",
                                      normal.getWidth() / 2, normal.getHeight() / 2)
            : "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");
    cancel->addListener(this);
    cancelButton = cancel;
    auto* caption = sx::makeListLabel("cancelImageListLabel", "Close", 12.0f);
    caption->setSize(190, 23);
    cancel->addAndMakeVisible(caption);
    caption->setCentreRelative(0.5f, 0.5f);
    // A full-window list has no checkbox, so autoCloseCheckbox stays null; the stored setting
    // still applies to it through shouldCloseAfterChoice.
    if (fullWindow)
        return;

    autoCloseCheckbox = new SxCheckbox("shouldCloseImageListCheckbox", "Check to Auto-Close", this);
    parent.addAndMakeVisible(autoCloseCheckbox);
    sx::setBounds(*autoCloseCheckbox,
                  "(parent.width / 2) - (width / 2) + 4, parent.height - 31 + 7, left + 160, top + 14");
    autoCloseCheckbox->setLabelColour(juce::Colour(154, 155, 157));
    autoCloseCheckbox->getButton().setTooltip(
        "Checking this box closes the panel after each choice. Leave it unchecked to keep the panel open; when you "
        "are done choosing, use the 'Close' button or click outside the panel.");
    if (shouldCloseAfterChoice())
        autoCloseCheckbox->setChecked(true);
}

void GenericImageList::startFilling(const std::vector<int>& missing)
{
    stopFilling();
    if (missing.empty() || scroller == nullptr)
        return;

    // Rows in view when the panel opens first, then the rest in item order.
    const juce::Rectangle<int> view(savedScroll.x, savedScroll.y, scroller->getMaximumVisibleWidth(),
                                    scroller->getMaximumVisibleHeight());
    std::vector<SxThumbnailFiller::Item> order;
    // Two passes: with items 0 to 5 missing and 3 to 5 in view, the order is 3, 4, 5, 0, 1, 2.
    for (const bool inView : { true, false })
        for (const int index : missing)
            if (cells[static_cast<size_t>(index)]->getBounds().intersects(view) == inView)
                order.push_back({ index, imageGroup.isNotEmpty() ? itemNames[index] : juce::String() });

    // Each fill has its own number, so pictureDecoded can drop results still on their way from an
    // older one. The SafePointer covers a list deleted in the meantime.
    const int generation = ++fillGeneration;
    juce::Component::SafePointer<GenericImageList> self(this);
    filler = std::make_unique<SxThumbnailFiller>(SxKitImages::get(), imageGroup, itemData, std::move(order),
                                                 [self, generation](int index, juce::Image picture)
                                                 {
                                                     if (auto* list = self.getComponent())
                                                         list->pictureDecoded(generation, index, picture);
                                                 });
    // Passing false leaves the job owned by filler, so stopFilling must take it out of the pool
    // before freeing it.
    sx::kitWorker().addJob(filler.get(), false);
}

void GenericImageList::stopFilling()
{
    if (filler == nullptr)
        return;
    // Asks the job to stop and waits without a time limit; freeing it earlier could leave the
    // worker running a deleted object.
    sx::kitWorker().removeJob(filler.get(), true, -1);
    filler.reset();
}

void GenericImageList::pictureDecoded(int generation, int index, const juce::Image& picture)
{
    if (generation != fillGeneration)
        return;
    // Cached even if the cells have been released since, so that the next build finds the picture;
    // the range check then skips the cell.
    SxNamedImageCache::getInstance().add(picture, cacheKey(index));
    if (index >= 0 && index < static_cast<int>(cells.size()))
        showPicture(*cells[static_cast<size_t>(index)], picture, 1.0f, 1.0f, 0.7f);
}

bool GenericImageList::allPicturesShown() const
{
    // Also true when there are no cells.
    return std::all_of(cells.begin(), cells.end(),
                       [](const SxImageButton* cell) { return cell->getNormalImage().isValid(); });
}

juce::Component* GenericImageList::getGrid() const
{
    return scroller != nullptr ? scroller->getViewedComponent() : nullptr;
}

void GenericImageList::setSelectedIndex(int index)
{
    // Stored even without cells, since the next build calls this again and places the frame then.
    // The choice is not reported from here, and an index past the last item leaves the main
    // button's picture as it was.
    selectedIndex = index;
    const bool hasCell = index >= 0 && index < static_cast<int>(cells.size());
    if (selectionFrame != nullptr)
        selectionFrame->setVisible(index >= 0);
    if (hasCell && selectionFrame != nullptr)
    {
        const auto* cell = cells[static_cast<size_t>(index)];
        selectionFrame->setTopLeftPosition(cell->getX() - 3, cell->getY() - 3);
        selectionFrame->toFront(false);
    }
    if (index < 0)
        showOnMainButton({});
    else if (index < itemCount)
        showOnMainButton(pictureNow(index));
    if (hasCell)
    {
        int y = cells[static_cast<size_t>(index)]->getY();
        // Leaves one and a half cells of room above the chosen one where it can: with cells of 68,
        // y 167 gives 167 - 102 = 65, while y 5 ends as 0. The position is applied when the list
        // is next opened.
        if (y > cellSize + cellSize / 2)
            y -= cellSize + cellSize / 2;
        savedScroll = { 0, y < 10 ? 0 : y };
    }
}

void GenericImageList::selectByName(const juce::String& name)
{
    // Folder and extension are cut off, so "pics/oak.png" looks for "oak", ignoring case. Among
    // duplicates the last match wins; without a match item 0 is selected.
    const juce::String base = name.fromLastOccurrenceOf("\\", false, false)
                                  .fromLastOccurrenceOf("/", false, false)
                                  .upToLastOccurrenceOf(".", false, false);
    int found = 0;
    for (int i = 0; i < itemNames.size(); ++i)
        if (itemNames[i].equalsIgnoreCase(base))
            found = i;
    setSelectedIndex(found);
}

bool GenericImageList::shouldCloseAfterChoice() const
{
    auto* appHost = kitHost();
    // True without a host, and also until the setting is first stored.
    return appHost == nullptr || appHost->getSettings().getBoolValue(autoCloseKey, true);
}

GenericImageList::SlideGeometry GenericImageList::slideGeometry() const
{
    if (fullWindow)
    {
        // A full-window list takes the main component's size, with no margin and no slide time.
        const auto* main = host();
        return { main != nullptr ? main->getWidth() : 0, 0, main != nullptr ? main->getHeight() : 0, 0, 0 };
    }
    const auto* column = effectColumn();
    return { panelWidth, panelTop, column != nullptr ? column->getHeight() : fallbackPanelHeight, slideMs,
             panelMargin };
}

juce::Rectangle<int> GenericImageList::offScreenBounds() const
{
    const auto* main = host();
    const SlideGeometry geometry = slideGeometry();
    return { (main != nullptr ? main->getWidth() : 0) + 1, geometry.top, geometry.width + geometry.margin,
             geometry.height };
}

void GenericImageList::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "ImageButtonClosed")
    {
        // With lazyCells the grid has to be made before it can be shown. Call-out lists keep the
        // name ImageButtonClosed, so a click on their main button comes here each time.
        if (lazyCells)
            build(false);
        if (callOut)
            showCallOut();
        else
            slidePanelIn();
    }
    else if (name == "ImageButtonOpened")
        close();
    else if (name == "ImageListCancel")
        cancel();
    else
        cellClicked(*button);
}

void GenericImageList::cancel()
{
    // A framed list leaves the decision to its owner: it passes on the cancel button and does not
    // close itself.
    if (!framed)
        close();
    else if (cancelCallback != nullptr && cancelButton != nullptr)
        cancelCallback->controlChanged(cancelButton);
}

void GenericImageList::showCallOut()
{
    auto* main = host();
    if (callOutContent == nullptr || main == nullptr)
        return;
    // A main component implies a host, so kitHost() is not null from here on. The old box goes
    // first; the content belongs to the list and is shown again in the new box.
    if (callOutBox != nullptr && callOutBox->isCurrentlyModal(false))
        kitHost()->endModalPanel(callOutBox.get());
    callOutBox.reset();
    scroller->setViewPosition(savedScroll);
    callOutBox = std::make_unique<SxCallOutBox>(
        *callOutContent, main->getLocalArea(mainButton, mainButton->getLocalBounds()), main, true);
    callOutBox->callback = this;
    kitHost()->beginModalPanel(callOutBox.get(), false);
    open = true;
}

void GenericImageList::slidePanelIn()
{
    auto* main = host();
    if (panel == nullptr || main == nullptr || animator.isAnimating(panel.get()))
        return;
    const SlideGeometry geometry = slideGeometry();
    // Placed just beyond the main component's right edge before it is shown,
    // so that its contents are laid out once, off screen.
    panel->setPositioner(nullptr);
    panel->setBounds(offScreenBounds());
    main->addAndMakeVisible(panel.get(), -1);
    panel->setWantsKeyboardFocus(true);
    panel->addKeyListener(this);
    panel->grabKeyboardFocus();
    // With a main width of 1000, a panelWidth of 250 and a margin of 10, the panel is 260 wide,
    // starts at 1001 and stops at 1001 + 10 - 260 - 1 = 750, its last 10 px past the edge.
    animator.animateComponent(panel.get(),
                              panel->getBounds().withX(panel->getX() + geometry.margin - panel->getWidth() - 1), 1.0f,
                              geometry.durationMs, false, 0.5, 0.5, 10);
    scroller->setViewPosition(savedScroll);
    startTimer(panelArrivedTimer, geometry.durationMs);
    // A removal still pending from the last close would take the panel away again.
    stopTimer(panelGoneTimer);
    mainButton->setName("ImageButtonOpened");
    if (!fullWindow)
        kitHost()->beginModalPanel(panel.get(), false);
    if (autoCloseCheckbox != nullptr)
        autoCloseCheckbox->setChecked(shouldCloseAfterChoice());
    open = true;
}

void GenericImageList::cellClicked(juce::Button& cell)
{
    if (scroller != nullptr)
    {
        // The release that ends a drag over the cells is no choice.
        if (scroller->isDragScrolling)
            return;
        savedScroll = scroller->getViewPosition();
    }
    selectedIndex = cell.getName().getIntValue();
    if (selectionFrame != nullptr)
    {
        selectionFrame->setVisible(true);
        selectionFrame->setTopLeftPosition(cell.getX() - 3, cell.getY() - 3);
        selectionFrame->toFront(false);
    }
    showOnMainButton(pictureNow(selectedIndex));

    if (callOut && callOutBox != nullptr)
    {
        reportChoice();
        // Cleared first, so that a close() during the dismissal does not dismiss the box again.
        open = false;
        callOutBox->dismiss();
        return;
    }
    // A list without a main button has nothing to close, and with auto-close off the panel stays
    // open; both report at once.
    if (mainButton == nullptr || !shouldCloseAfterChoice())
    {
        reportChoice();
        return;
    }
    // The slide starts now, and the choice is reported by a timer reportDelayMs later, outside
    // this click.
    close();
    startTimer(reportTimer, reportDelayMs);
    open = false;
}

void GenericImageList::close()
{
    if (callOutBox != nullptr)
    {
        if (open)
            callOutBox->dismiss();
        return;
    }
    if (panel == nullptr || !open || animator.isAnimating(panel.get()))
        return;
    // Drops the relative bounds set on arrival, since the animation moves the panel by plain
    // positions.
    panel->setPositioner(nullptr);
    const auto bounds = panel->getBounds();
    const SlideGeometry geometry = slideGeometry();
    // With the numbers from slidePanelIn, the panel goes from 750 to 750 + 1 + 250 = 1001, the
    // same place offScreenBounds gives.
    animator.animateComponent(panel.get(), bounds.withX(bounds.getX() + 1 + geometry.width), 1.0f, geometry.durationMs,
                              false, 0.5, 0.5, 9);
    startTimer(panelGoneTimer, geometry.durationMs);
    startTimer(modalEndTimer, geometry.durationMs);
    // Firing during the slide out, this timer would put the panel back in its open position.
    stopTimer(panelArrivedTimer);
    if (mainButton != nullptr)
        mainButton->setName("ImageButtonClosed");
    open = false;
}

void GenericImageList::timerCallback(int timerId)
{
    // These timers repeat until stopped, so this makes each of them fire once per start.
    stopTimer(timerId);
    switch (timerId)
    {
    case panelArrivedTimer:
        // Relative bounds let the arrived panel follow later changes in its parent's size.
        if (panel != nullptr && fullWindow)
            sx::setBounds(*panel, "0, 0, left + parent.width, top + parent.height");
        else if (panel != nullptr && effectColumn() != nullptr)
            sx::setBounds(*panel, juce::String::formatted(
                                      "parent.width - %d, %d, left + %d + %d, top + effectControlComponent.height",
                                      panelWidth, panelTop, panelWidth, panelMargin));
        break;
    case panelGoneTimer:
        // modalEndTimer may have run first and, with lazyCells, freed the panel.
        if (panel != nullptr)
        {
            panel->setBounds(offScreenBounds());
            if (auto* parent = panel->getParentComponent())
                parent->removeChildComponent(panel.get());
        }
        break;
    case reportTimer:
        reportChoice();
        break;
    // Reached after a panel has slid out and, with lazyCells, shortly after a call-out box was
    // dismissed.
    case modalEndTimer:
        if (auto* appHost = kitHost())
            appHost->endModalPanel(panel.get());
        if (lazyCells)
            releaseCells();
        break;
    default:
        break;
    }
}

void GenericImageList::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The qualified call reports at once and bypasses an override in a derived class.
    GenericImageList::handleAsyncUpdate();
}

void GenericImageList::handleAsyncUpdate()
{
    // Passes the selection as it stands when this runs, which can be later than the click that
    // asked for the report.
    if (callback != nullptr)
        callback->imageListItemChosen(this, selectedIndex);
}

void GenericImageList::controlChanged(juce::Component* sender)
{
    if (sender != nullptr && sender == callOutBox.get())
    {
        open = false;
        // The box is still in its dismissal: the grid goes once it is over.
        if (lazyCells)
            startTimer(modalEndTimer, 1);
        return;
    }
    auto* appHost = kitHost();
    // The null check on sender matters because autoCloseCheckbox is itself null while no footer
    // exists. The checkbox state is saved at once, so other lists that read the same setting see
    // it.
    if (sender == nullptr || sender != autoCloseCheckbox || appHost == nullptr)
        return;
    appHost->getSettings().setValue(autoCloseKey, autoCloseCheckbox->isChecked());
    appHost->saveSettings();
}

bool GenericImageList::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // Escape counts only without Shift, Ctrl or Alt; returning false leaves the key to others.
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isShiftDown() ||
        key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown())
        return false;
    cancel();
    return true;
}

void GenericImageList::releaseCells()
{
    stopFilling();
    if (callOutBox != nullptr && callOutBox->isCurrentlyModal(false))
        kitHost()->endModalPanel(callOutBox.get());
    callOutBox.reset();
    // The scroller sits in the panel, in the call-out content or directly in the list, so deleting
    // that holder, or else the scroller itself, takes the grid and its cells along.
    if (panel != nullptr)
    {
        if (panel->isOnDesktop())
            panel->removeFromDesktop();
        panel.reset();
    }
    else if (callOutContent != nullptr)
        callOutContent.reset();
    else if (scroller != nullptr)
        delete scroller;
    // These pointed into what was just deleted. The null scroller and the empty cells also tell
    // build to make a new grid; the main button stays as it is.
    scroller = nullptr;
    cells.clear();
    selectionFrame = nullptr;
    autoCloseCheckbox = nullptr;
    cancelButton = nullptr;
}
