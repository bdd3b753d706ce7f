/*
 * Builds the strip once, then moves it between a parked state and a docked, modal one. The first
 * build creates the scroller, hangs it in a panel, a call-out or the list itself, measures it and
 * fills it with cells whose pictures are rendered off screen. Clicks on the main button and on the
 * cells arrive in one handler, which tells them apart by component name. The scroller must be
 * placed before the cells are made, because its height sets their size.
 */
#include "SxHorizontalMobileImageList.h"

#include "HorizontalTileComponent.h"
#include "SxAppHost.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxImageListParts.h"
#include "SxPanelComponent.h"

namespace
{
    constexpr int firstX = 15;
    constexpr int firstY = 5;
    constexpr int gap = 15;

    // Null while there is no host or the host has no main component; callers test for it before
    // docking or removing the panel.
    juce::Component* mainComponent()
    {
        auto* host = SxAppHost::getInstance();
        return host != nullptr ? host->getMainComponent() : nullptr;
    }

    // Where the closed panel waits: the main component in full-window mode,
    // else the effect column (the main component when there is none).
    juce::Component* panelHome(bool fullWindow)
    {
        auto* host = SxAppHost::getInstance();
        if (host == nullptr)
            return nullptr;
        auto* column = fullWindow ? nullptr : host->getEffectControlComponent();
        return column != nullptr ? column : host->getMainComponent();
    }

    void addTiles(juce::Component& panel, const char* slices, const juce::String& bounds)
    {
        // Mouse clicks pass through the tiles, so the decoration does not take them from what lies
        // beneath.
        sx::addListTiles(panel, slices, bounds)->setInterceptsMouseClicks(false, false);
    }

    void addInset(juce::Component& panel, const juce::String& name, const char* picture, const juce::String& bounds)
    {
        // Opaque tells JUCE that it need not paint what lies behind, so an inset's picture has to
        // cover its whole area.
        sx::addListInset(panel, name, picture, bounds)->setOpaque(true);
    }
} // namespace

void SxHorizontalMobileImageList::buildStripButton()
{
    // The picture and its shadow sit 2 px inside the border, which is added last and so lies over
    // both.
    const juce::Rectangle<int> area(2, 2, getWidth() - 4, getHeight() - 4);
    // buttonClicked recognises the main button by this name; the two must change together.
    mainButton = new SxImageButton("ImageButtonClosed");
    addAndMakeVisible(mainButton);
    mainButton->setBounds(area);
    showOnMainButton(pictureNow(0));
    mainButton->addListener(this);
    auto* shadow = sx::addListImage(*this, "shadow-image-list", juce::RectanglePlacement::stretchToFit);
    shadow->setBounds(area);
    auto* border = sx::addListImage(*this, "ImageListBorder", juce::RectanglePlacement::stretchToFit);
    border->setName("TempImageComp");
    border->setBounds(getLocalBounds());
}

void SxHorizontalMobileImageList::buildStripPanel()
{
    auto container = std::make_unique<ImageListModalContainer>();
    container->owner = this;
    panel = std::move(container);
    if (auto* parent = panelHome(fullWindow))
    {
        parent->addAndMakeVisible(panel.get());
        panel->toFront(false);
        // Parks the panel one pixel beyond the parent's right edge but at the parent's full width,
        // so the scroller inside gets a real size for build to measure.
        sx::setBounds(*panel, juce::String::formatted("parent.width + 1, 0, left + parent.width, top+%d", stripHeight));
    }
    else
        panel->setSize(getWidth(), stripHeight);
    buildStripFrame(*panel);
    // Added after the frame, so it lies above the tiles and the fill. In a 120 px panel it is 120
    // - 27 - 5 = 88 px high, from which build derives 68 px cells.
    panel->addAndMakeVisible(scroller);
    sx::setBounds(*scroller, "3, 27, left+parent.width - 6, top + parent.height - 27 - 5");
}

void SxHorizontalMobileImageList::buildStripCallOut()
{
    // Has to come first: it provides callOutContent, which the rest of the method fills.
    buildCallOutContent();
    if (framed)
        buildStripFrame(*callOutContent);
    callOutContent->addAndMakeVisible(scroller);
    sx::setBounds(*scroller, "0, 27, left + parent.width, top + parent.height");
}

void SxHorizontalMobileImageList::buildStripFrame(juce::Component& holder)
{
    // The three tile rows meet without a gap: at 120 px they are 27, 66 and 27 px high.
    addTiles(holder, "ui_rpanel-top-", "0, 0, left+parent.width, top+27");
    addTiles(holder, "ui_bpanel-", "0, 27, left + parent.width, top + parent.height - 27 - 27");
    addTiles(holder, "ui_rpanel-bottom-", "0, parent.height - 27, left + parent.width, top+27");
    addInset(holder, "topInsetImgComp", "ui_inset-rpanel-top", "3, 30, left+parent.width - 6, top+27");
    auto* body = new SxColorComponent();
    body->setColor(packColor(255, 32, 32, 32));
    body->setOpaque(true);
    holder.addAndMakeVisible(body);
    sx::setBounds(*body, "3, 27, left+parent.width - 6, top + parent.height - 5");
    addInset(holder, "bottomInsetImgComp", "ui_inset-rpanel-bottom",
             "3, parent.height - 27 - 71, left+parent.width - 6, top+27");
    auto* titleLabel = sx::makeListLabel("presetEffectTitleLabel", title, 14.0f);
    holder.addAndMakeVisible(titleLabel);
    sx::setBounds(*titleLabel, "0, 3, left + parent.width-5, top + 23");
}

// Composes the item from real components in a temporary container and returns a snapshot, so a
// cell later draws one image instead of a shadow, a picture and a badge.
juce::Image SxHorizontalMobileImageList::renderThumbnail(int index, int side)
{
    SxDeleteChildrenComponent container("ThumbContainer");
    container.setSize(side + 8, side + 8);
    if (showShadows)
    {
        // Added before the picture so that it is painted under it.
        auto* shadow = sx::addListImage(container, "shadow-preset", juce::RectanglePlacement::fillDestination);
        shadow->setResamplingQuality(juce::Graphics::lowResamplingQuality);
        shadow->setBounds(container.getLocalBounds());
    }
    auto* picture = new SxImageButton(juce::String(index));
    container.addAndMakeVisible(picture);
    showPicture(*picture, pictureNow(index), 1.0f, 0.7f, 0.7f);
    const int inset = insetCells ? 4 : 0;
    // With insetCells the 8 px of extra room is split evenly, 4 px on each side; without it the
    // picture starts at the corner and the room is left at the right and bottom.
    picture->setBounds(inset, inset, side, side);
    if (showNumbers)
        sx::addNumberBadge(*picture, index + 1, side);
    // Scale 2 keeps the picture sharp on dense displays: a 68 px side gives a 76 px container and
    // a 152 px image.
    return container.createComponentSnapshot(container.getLocalBounds(), true, 2.0f);
}

void SxHorizontalMobileImageList::buildStripCells(juce::Component& grid, int side)
{
    const int step = side + gap;
    int x = firstX;
    int y = firstY;
    for (int i = 0; i < itemCount; ++i)
    {
        const juce::Image thumbnail = renderThumbnail(i, side);
        auto* cell = new SxImageButton(juce::String(i));
        // The same image serves all three states; hover and press differ just by the 0.7 opacity.
        sx::setButtonImages(*cell, false, true, true, thumbnail, 1.0f, {}, thumbnail, 0.7f, {}, thumbnail, 0.7f, {});
        cell->setBounds(x, y, side + 8, side + 8);
        cell->addListener(this);
        grid.addAndMakeVisible(cell);
        cells.push_back(cell);
        if (i == 0 && showSelectionFrame)
        {
            // Created with the first cell and placed around it: with a side of 68 it starts at
            // (12, 2) and is 74 px square.
            selectionFrame = sx::addListImage(grid, "ImageListBorder", juce::RectanglePlacement::stretchToFit);
            selectionFrame->setBounds(x - 3, y - 3, side + 6, side + 6);
        }
        // x + 2 * side + gap is where the next picture would end. With a side of 68 and three
        // cells a row the grid is 264 px wide: at x = 98 the next one ends at 249 and fits, at x =
        // 181 it would end at 332, so the row wraps.
        if (grid.getWidth() < x + 2 * side + gap)
        {
            x = firstX;
            y += step;
        }
        else
            x += step;
    }
    // A wrap after the last cell has already moved y below the full row; otherwise the unfinished
    // row still needs its step. Without items the height is just firstY.
    grid.setSize(grid.getWidth(), x != firstX ? y + step : y);
}

void SxHorizontalMobileImageList::build(bool skipCells)
{
    // Holds for the first call alone, since the scroller stays set; later calls skip to the
    // parking step below, even if the first one skipped the cells.
    if (scroller == nullptr && cells.empty())
    {
        setInterceptsMouseClicks(false, true);
        scroller = new SxScroller("ImageListScroller");
        scroller->setComponentID("scrollerComponent");
        scroller->setInterceptsMouseClicks(true, true);
        if (popUp)
        {
            buildStripButton();
            if (callOut)
                buildStripCallOut();
            else
                buildStripPanel();
        }
        else
        {
            addAndMakeVisible(scroller);
            sx::setBounds(*scroller, "0,0, parent.width, parent.height");
            rows = 1;
        }
        rows = juce::jmax(1, rows);
        // Reads the height that the branches above gave the scroller.
        cellSize = scroller->getHeight() - 20;
        spacing = gap;
        const int step = cellSize + gap;
        // Rounds up: 10 items in 3 rows give (10 + 2) / 3 = 4 a row.
        const int perRow = (itemCount + rows - 1) / rows;
        auto* grid = new SxDeleteChildrenComponent("insideComponent");
        // The width decides where buildStripCells wraps; the height is provisional and is cut to
        // the rows used there.
        grid->setSize(perRow * step + gap, 2 * cellSize * itemCount);
        grid->setVisible(true);
        if (!skipCells)
        {
            buildStripCells(*grid, cellSize);
            scroller->setScrollBarsShown(false, true);
            scroller->setScrollBarThickness(10);
            scroller->dragsHorizontally = true;
            scroller->setSize(scroller->getWidth(), step * rows + 30);
        }
        // Passing true makes the viewport delete the grid.
        scroller->setViewedComponent(grid, true);
        savedScroll = scroller->getViewPosition();
        // Lets the scroller hear mouse events that land on the cells, so a drag may begin on one.
        grid->addMouseListener(scroller, true);
    }
    if (panel != nullptr)
    {
        // Dropping the positioner ends the parked layout, which would otherwise keep following the
        // parent's size. Buttonclicked gives the panel a new one when it docks.
        panel->setPositioner(nullptr);
        panel->toFront(false);
        if (auto* main = mainComponent(); main != nullptr && panel->getParentComponent() == main)
            main->removeChildComponent(panel.get());
    }
}

void SxHorizontalMobileImageList::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "ImageButtonClosed" && callOut)
        showCallOut();
    else if (name == "ImageButtonClosed")
    {
        auto* main = mainComponent();
        // A click during a running panel animation is ignored.
        if (panel == nullptr || main == nullptr || animator.isAnimating(panel.get()))
            return;
        scroller->setViewPosition(savedScroll);
        const int height = panel->getHeight();
        main->addAndMakeVisible(panel.get(), -1);
        // In a 600 px high main component a 120 px panel lands at y = 600 - 120 - 10 = 470.
        sx::setBounds(*panel,
                      juce::String::formatted("0, %d, left + %d, top + %d", main->getHeight() - height - dockMargin,
                                              main->getWidth(), height));
        // The host needs no null test here: a non-null main component came from it.
        SxAppHost::getInstance()->beginModalPanel(panel.get(), false);
        open = true;
    }
    else
        cellClicked(*button);
}

void SxHorizontalMobileImageList::close()
{
    if (callOut)
    {
        GenericImageList::close();
        return;
    }
    if (panel == nullptr)
        return;
    // The modal state ends before the panel leaves its parent.
    if (auto* host = SxAppHost::getInstance())
        host->endModalPanel(panel.get());
    if (auto* main = mainComponent(); main != nullptr && panel->getParentComponent() == main)
        main->removeChildComponent(panel.get());
}
