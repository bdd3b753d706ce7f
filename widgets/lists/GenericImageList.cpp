#include "GenericImageList.h"

#include "SxAppHost.h"
#include "SxBorderComponents.h"
#include "SxCheckbox.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxImageListParts.h"
#include "SxKitImages.h"
#include "SxKitWorker.h"
#include "SxNamedImageCache.h"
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

    constexpr auto& addImage = sx::addListImage;
    constexpr auto& makeLabel = sx::makeListLabel;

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
    if (owner != nullptr)
        owner->dismiss();
}

GenericImageList::GenericImageList() : SxComponent("ImageListMainComponent")
{
}

GenericImageList::~GenericImageList()
{
    stopFilling();
    cancelPendingUpdate();
    for (const int timer : { panelArrivedTimer, panelGoneTimer, reportTimer, modalEndTimer })
        stopTimer(timer);
    if (panel != nullptr && panel->isCurrentlyModal(false))
        if (auto* host = kitHost())
            host->endModalPanel(panel.get());
    panel.reset();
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
    itemData = std::make_shared<const std::vector<juce::MemoryBlock>>(std::move(encodedPictures));
    itemCount = static_cast<int>(itemData->size());
}

void GenericImageList::setColumns(int count)
{
    columns = count;
    releaseCells();
    rebuild();
}

juce::String GenericImageList::cacheKey(int index) const
{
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
    if (mainButton != nullptr)
        return;
    auto* shadow = addImage(*this, "shadow-image-list", juce::RectanglePlacement::stretchToFit);
    sx::setBounds(*shadow, "2, 2, left + parent.width - 2, top + parent.height - 2");
    auto* border = new WhiteTurquoiseBorderComponent("TempImageComp");
    border->setInterceptsMouseClicks(false, false);
    addAndMakeVisible(border);
    sx::setBounds(*border, "0, 0, left + parent.width, top + parent.height");

    mainButton = new SxImageButton("ImageButtonClosed");
    addAndMakeVisible(mainButton);
    showOnMainButton(itemData != nullptr ? pictureNow(0) : SxKitImages::get().getUIImage("drag-image-here_smaller"));
    sx::setBounds(*mainButton, "2, 2, left + parent.width - 4, top + parent.height - 4");
    mainButton->addListener(this);
}

void GenericImageList::buildPanel()
{
    if (panel != nullptr)
        deleteChildrenLastFirst(*panel);
    else
    {
        panel = std::make_unique<ImageListModalContainer>();
        panel->owner = this;
    }
    if (auto* column = effectColumn())
    {
        column->addAndMakeVisible(panel.get());
        panel->toFront(false);
        sx::setBounds(*panel, juce::String::formatted(
                                  "parent.width + 1, 0, left + parent.width + %d, top+parent.height", panelMargin));
    }
    else
        panel->setBounds(0, 0, panelWidth + panelMargin, fallbackPanelHeight);

    const juce::String margin(panelMargin);
    addColourBar(*panel, 34, "0, 29, left+parent.width + " + margin + ", top+parent.height");
    addColourBar(*panel, 65, "0, parent.height - 70, left+parent.width + " + margin + ", top+parent.height");
    addColourBar(*panel, 65, "0, 0, left+parent.width + " + margin + ", top+30");
    auto* topShadow = addImage(*panel, "bar_top-shadow", juce::RectanglePlacement::stretchToFit);
    sx::setBounds(*topShadow, "0, 0, left + parent.width, top+8");
    panel->addAndMakeVisible(scroller);
    auto* titleLabel = makeLabel("presetEffectTitleLabel", title, 14.0f);
    panel->addAndMakeVisible(titleLabel);
    sx::setBounds(*titleLabel, "0, 3, left + parent.width-" + margin + "-5, top + 23");
    sx::setBounds(*scroller, juce::String::formatted("2, %d, left + parent.width - %d - 2, parent.height - 71",
                                                     scrollerTop, panelMargin));
}

void GenericImageList::build(bool skipCells)
{
    std::vector<int> missing;
    if (scroller == nullptr && cells.empty())
        missing = buildGrid(skipCells);
    if (panel != nullptr)
        if (auto* parent = panel->getParentComponent())
            parent->removeChildComponent(panel.get());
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
        buildPanel();
    }
    else
    {
        addAndMakeVisible(scroller);
        sx::setBounds(*scroller, "0, 0, left + parent.width, top +parent.height");
    }

    const int width = scroller->getWidth();
    const int height = scroller->getHeight();
    horizontal = columns == 1 && rows != 0;
    columns = juce::jmax(1, columns);
    cellSize = horizontal ? height - 12 : (width - 16) / columns - 12;
    spacing = horizontal ? 15 : (width - columns * cellSize) / (columns + 1);
    const int step = spacing + cellSize;
    const int cellsPerRow = horizontal ? (itemCount + rows - 1) / rows : 0;

    auto* grid = new SxDeleteChildrenComponent("insideComponent");
    grid->setSize(horizontal ? spacing + cellsPerRow * step : width, 2 * cellSize * itemCount);
    grid->setVisible(true);

    std::vector<int> missing;
    if (!skipCells)
    {
        const int x0 = insetCells ? spacing - 4 : spacing;
        int x = x0;
        int y = 5;
        for (int i = 0; i < itemCount; ++i)
        {
            if (showShadows)
            {
                auto* shadow = addImage(*grid, "shadow-preset", juce::RectanglePlacement::fillDestination);
                shadow->setResamplingQuality(juce::Graphics::lowResamplingQuality);
                shadow->setBounds(x, y, cellSize + 8, cellSize + 8);
            }
            auto* cell = new SxImageButton(juce::String(i));
            const juce::Image picture = cachedPicture(i);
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
                selectionFrame = addImage(*grid, "ImageListBorder", juce::RectanglePlacement::stretchToFit);
                selectionFrame->setBounds(cell->getX() - 3, cell->getY() - 3, cellSize + 6, cellSize + 6);
            }
            x += step;
            if (grid->getWidth() < x + cellSize)
            {
                x = x0;
                y += step;
            }
        }
        if (popUp)
            addFooter();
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
        scroller->setSize(scroller->getWidth(), spacing * (rows + 2) + rows * cellSize);
    }
    else
    {
        scroller->setScrollBarsShown(true, false);
        scroller->setScrollBarThickness(10);
    }
    scroller->setViewedComponent(grid, true);
    savedScroll = scroller->getViewPosition();
    grid->addMouseListener(scroller, true);
    return missing;
}

void GenericImageList::addFooter()
{
    auto& images = SxKitImages::get();
    auto* cancel = new SxImageButton("ImageListCancel");
    const juce::Image normal = images.getUIImage("butn_iphone-dialog");
    sx::setButtonImages(*cancel, true, true, true, normal, 1.0f, {}, normal, 1.0f, {},
                        images.getUIImage("butn_iphone-dialog-down"), 1.0f, {});
    panel->addAndMakeVisible(cancel);
    sx::setBounds(*cancel, "(parent.width / 2) - (width / 2) - 25, parent.height - 31 - 30 + 1, left + 92, top + 31");
    cancel->addListener(this);
    auto* caption = makeLabel("cancelImageListLabel", "Close", 12.0f);
    caption->setSize(190, 23);
    cancel->addAndMakeVisible(caption);
    caption->setCentreRelative(0.5f, 0.5f);

    autoCloseCheckbox = new SxCheckbox("shouldCloseImageListCheckbox", "Check to Auto-Close", this);
    panel->addAndMakeVisible(autoCloseCheckbox);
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
    for (const bool inView : { true, false })
        for (const int index : missing)
            if (cells[static_cast<size_t>(index)]->getBounds().intersects(view) == inView)
                order.push_back({ index, imageGroup.isNotEmpty() ? itemNames[index] : juce::String() });

    const int generation = ++fillGeneration;
    juce::Component::SafePointer<GenericImageList> self(this);
    filler = std::make_unique<SxThumbnailFiller>(SxKitImages::get(), imageGroup, itemData, std::move(order),
                                                 [self, generation](int index, juce::Image picture)
                                                 {
                                                     if (auto* list = self.getComponent())
                                                         list->pictureDecoded(generation, index, picture);
                                                 });
    sx::kitWorker().addJob(filler.get(), false);
}

void GenericImageList::stopFilling()
{
    if (filler == nullptr)
        return;
    sx::kitWorker().removeJob(filler.get(), true, -1);
    filler.reset();
}

void GenericImageList::pictureDecoded(int generation, int index, const juce::Image& picture)
{
    if (generation != fillGeneration)
        return;
    SxNamedImageCache::getInstance().add(picture, cacheKey(index));
    if (index >= 0 && index < static_cast<int>(cells.size()))
        showPicture(*cells[static_cast<size_t>(index)], picture, 1.0f, 1.0f, 0.7f);
}

bool GenericImageList::allPicturesShown() const
{
    return std::all_of(cells.begin(), cells.end(),
                       [](const SxImageButton* cell) { return cell->getNormalImage().isValid(); });
}

juce::Component* GenericImageList::getGrid() const
{
    return scroller != nullptr ? scroller->getViewedComponent() : nullptr;
}

void GenericImageList::setSelectedIndex(int index)
{
    selectedIndex = index;
    const bool hasCell = index >= 0 && index < static_cast<int>(cells.size());
    if (hasCell && selectionFrame != nullptr)
    {
        const auto* cell = cells[static_cast<size_t>(index)];
        selectionFrame->setTopLeftPosition(cell->getX() - 3, cell->getY() - 3);
        selectionFrame->toFront(false);
    }
    if (index >= 0 && index < itemCount)
        showOnMainButton(pictureNow(index));
    if (hasCell)
    {
        int y = cells[static_cast<size_t>(index)]->getY();
        if (y > cellSize + cellSize / 2)
            y -= cellSize + cellSize / 2;
        savedScroll = { 0, y < 10 ? 0 : y };
    }
}

void GenericImageList::selectByName(const juce::String& name)
{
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
    return appHost == nullptr || appHost->getSettings().getBoolValue(autoCloseKey, true);
}

juce::Rectangle<int> GenericImageList::offScreenBounds() const
{
    auto* main = host();
    auto* column = effectColumn();
    const int width = main != nullptr ? main->getWidth() : 0;
    return { width + 1, panelTop, panelWidth + panelMargin,
             column != nullptr ? column->getHeight() : fallbackPanelHeight };
}

void GenericImageList::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "ImageButtonClosed")
    {
        if (lazyCells)
            build(false);
        auto* main = host();
        if (panel == nullptr || main == nullptr || animator.isAnimating(panel.get()))
            return;
        const juce::Rectangle<int> start = offScreenBounds();
        main->addAndMakeVisible(panel.get(), -1);
        sx::setBounds(*panel, juce::String::formatted("%d + 1, %d, left + %d + %d, top + %d", main->getWidth(),
                                                      panelTop, panelWidth, panelMargin, start.getHeight()));
        panel->setWantsKeyboardFocus(true);
        panel->addKeyListener(this);
        panel->grabKeyboardFocus();
        panel->setPositioner(nullptr);
        animator.animateComponent(panel.get(),
                                  panel->getBounds().withX(panel->getX() + panelMargin - panel->getWidth() - 1), 1.0f,
                                  slideMs, false, 0.5, 0.5, 10);
        scroller->setViewPosition(savedScroll);
        startTimer(panelArrivedTimer, slideMs);
        stopTimer(panelGoneTimer);
        mainButton->setName("ImageButtonOpened");
        kitHost()->beginModalPanel(panel.get(), false);
        if (autoCloseCheckbox != nullptr)
            autoCloseCheckbox->setChecked(shouldCloseAfterChoice());
        open = true;
    }
    else if (name == "ImageButtonOpened")
        close();
    else if (name == "ImageListCancel")
        close();
    else
        cellClicked(*button);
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
        selectionFrame->setTopLeftPosition(cell.getX() - 3, cell.getY() - 3);
        selectionFrame->toFront(false);
    }
    showOnMainButton(pictureNow(selectedIndex));

    if (mainButton == nullptr || !shouldCloseAfterChoice())
    {
        reportChoice();
        return;
    }
    close();
    startTimer(reportTimer, reportDelayMs);
    open = false;
}

void GenericImageList::close()
{
    if (panel == nullptr || !open || animator.isAnimating(panel.get()))
        return;
    panel->setPositioner(nullptr);
    const auto bounds = panel->getBounds();
    animator.animateComponent(panel.get(), bounds.withX(bounds.getX() + 1 + panelWidth), 1.0f, slideMs, false, 0.5, 0.5,
                              9);
    startTimer(panelGoneTimer, slideMs);
    startTimer(modalEndTimer, slideMs);
    stopTimer(panelArrivedTimer);
    if (mainButton != nullptr)
        mainButton->setName("ImageButtonClosed");
    open = false;
}

void GenericImageList::timerCallback(int timerId)
{
    stopTimer(timerId);
    switch (timerId)
    {
    case panelArrivedTimer:
        if (panel != nullptr && effectColumn() != nullptr)
            sx::setBounds(*panel, juce::String::formatted(
                                      "parent.width - %d, %d, left + %d + %d, top + effectControlComponent.height",
                                      panelWidth, panelTop, panelWidth, panelMargin));
        break;
    case panelGoneTimer:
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

void GenericImageList::handleAsyncUpdate()
{
    if (callback != nullptr)
        callback->imageListItemChosen(this, selectedIndex);
}

void GenericImageList::controlChanged(juce::Component* sender)
{
    auto* appHost = kitHost();
    if (sender == nullptr || sender != autoCloseCheckbox || appHost == nullptr)
        return;
    appHost->getSettings().setValue(autoCloseKey, autoCloseCheckbox->isChecked());
    sx::savePropertiesFile(appHost->getSettings());
}

bool GenericImageList::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey || key.getModifiers().isShiftDown() ||
        key.getModifiers().isCtrlDown() || key.getModifiers().isAltDown())
        return false;
    close();
    return true;
}

void GenericImageList::releaseCells()
{
    stopFilling();
    if (panel != nullptr)
    {
        if (panel->isOnDesktop())
            panel->removeFromDesktop();
        panel.reset();
    }
    else if (scroller != nullptr)
        delete scroller;
    scroller = nullptr;
    cells.clear();
    selectionFrame = nullptr;
    autoCloseCheckbox = nullptr;
}
