/*
 * Builds and drives the preset browser: a scrolling row of effect segments, an optional row of
 * categories above it, the thumbnail list and the tool buttons. The object returned by owner()
 * supplies the effects and categories and is told of the user's choices. buildUI creates the parts
 * once and afterwards only refreshes the list, while rebuild also replaces the effect row. Clicks
 * arrive in segmentClicked and buttonClicked, and timers finish what a scroll or a slide has
 * begun. Whether the browser is slid in or out is kept in the host's settings.
 */
#include "PresetManager.h"

#include "Layer.h"
#include "LayerManager.h"
#include "PresetLibrary.h"
#include "SxAppHost.h"
#include "SxColorComponent.h"
#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SxLabel.h"
#include "SxPanelComponent.h"
#include "SxScroller.h"

namespace
{
    // Serves both as the length of the slide and as the delay of the timer that sets the final
    // bounds after it.
    constexpr int slideMilliseconds = 150;
    const char* const openedKey = "PresetManagerOpened";
    // Relative to the browser's parent, which holds the arrow so that it stays on screen when the
    // browser has slid out. In a parent 600 high it starts at 567 and ends at 597.
    const char* const upArrowBounds = "0, parent.height - 33, left + 41, top + 30";
    const juce::String rowHeightText(PresetManager::rowHeight);
} // namespace

// The index that a delayed report passes on when its timer fires. Being static, each of the two is
// one value for the whole class, not one per browser.
int PresetManager::pendingEffectIndex = 0;
int PresetManager::pendingCategoryIndex = 0;

juce::Image PresetManager::uiImage(const char* name)
{
    return SxKitImages::get().getUIImage(name);
}

PresetManager::PresetManager() = default;

PresetManager::~PresetManager()
{
    // Stops a slide or fade still under way before the components it moves are destroyed.
    animator.cancelAllAnimations();
}

// An explicit callback comes first; without one the application host is used if it implements the
// interface. The result can be null, so every use has to check it, and it is looked up at each
// call instead of being stored.
PresetManagerCallback* PresetManager::owner() const
{
    return callback != nullptr ? callback : dynamic_cast<PresetManagerCallback*>(SxAppHost::getInstance());
}

// Hover and normal share one picture, so only a press changes the look. The caller adds the button
// to a parent and keeps it. The name matters, because buttonClicked tells the buttons apart by it.
std::unique_ptr<juce::ImageButton> PresetManager::makeButton(const juce::String& name, const char* image,
                                                             const char* downImage, const juce::String& tooltip,
                                                             bool keepProportions)
{
    auto button = std::make_unique<juce::ImageButton>(name);
    const juce::Image normal = uiImage(image);
    const juce::Image down = uiImage(downImage);
    // The first two flags leave the button's size alone and scale the picture to it, as the size
    // comes from the bounds set later.
    button->setImages(false, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    button->setTooltip(tooltip);
    button->addListener(this);
    return button;
}

// Without an owner the result is empty, so the index checks in buildUI and chooseEffect fail and
// no effect is touched.
std::vector<Layer*> PresetManager::currentEffects() const
{
    auto* target = owner();
    return target != nullptr ? target->getCurrentCategoryEffects() : std::vector<Layer*>();
}

// These names are what chooseEffectByName compares with. Preset folders go by
// getDisplayNameDefault instead, so the two are not interchangeable.
juce::StringArray PresetManager::getEffectNames() const
{
    juce::StringArray names;
    for (const Layer* effect : currentEffects())
        names.add(effect->getDisplayName());
    return names;
}

// The first call creates everything; once the list and the effect row exist, a call only points
// the list at the selected effect's folder and rebuilds it. The order below matters: buildFrame
// makes the background and inner that hold the other parts, and buildRowParts makes the scroller
// that buildSegmentRow fills.
void PresetManager::buildUI()
{
    if (imageList != nullptr && segmentRow != nullptr)
    {
        // A negative index, such as -1, becomes 0, so the first effect's folder is used then.
        const int index = juce::jmax(0, segmentRow->getSelectedIndex());
        const std::vector<Layer*> effects = currentEffects();
        // When there is no such effect the list keeps its folder name but is still rebuilt.
        if (index < (int)effects.size())
            imageList->setFolderName(effects[(size_t)index]->getDisplayNameDefault());
        imageList->rebuild();
        return;
    }
    buildFrame();
    // The bounds end in an open "top + ", to which buildRowParts adds the row height. Without a
    // category row the holder leaves room for the buttons beside it: in a browser 1000 wide it
    // starts at 60, is 730 wide and ends at 790.
    buildRowParts(showsCategoryRow() ? "0, 0, left + parent.width, top + "
                                     : "60, 0, left + parent.width-60-210, top + ",
                  false);
    addImageList(std::make_unique<PresetImageList>());
    imageList->rebuild();
    buildSegmentRow(getSegmentNames());

    auto* target = owner();
    if (target != nullptr && target->usesLayers())
    {
        // The effect row is hidden here, not left out: buildUI takes a non-null segmentRow as part
        // of the sign that the browser has been built.
        holder->setVisible(false);
        title = std::make_unique<SxLabel>("presetsTitle", "PRESETS");
        title->setFont(juce::Font(15.0f));
        title->setColour(juce::Label::textColourId, juce::Colour(67, 67, 67));
        title->setJustificationType(juce::Justification::centred);
        inner->addAndMakeVisible(*title);
        sx::setBounds(*title, "parent.width / 2 - 40, 0, left + 80, 30");
    }
    buildCategoryRow();
    buildButtons();
    buildRandomizeButton();
}

// Makes the two layers everything else sits on. The background fills the browser and carries the
// title bar and the category row; inner is added after it, so it lies in front, and holds the
// effect row and the list. With a title bar inner starts 30 lower, which keeps the bar uncovered.
void PresetManager::buildFrame()
{
    auto* target = owner();
    const bool host7 = target != nullptr && target->isHost(7);
    const bool withTitleBar = !host7 && showsCategoryRow();
    auto fill = std::make_unique<SxColorComponent>();
    fill->setColor(host7 ? packColor(255, 52, 52, 52) : packColor(255, 77, 77, 77));
    background = std::move(fill);
    addAndMakeVisible(*background);
    sx::setBounds(*background, "0, 0, left + parent.width, top + parent.height");
    if (withTitleBar)
    {
        titleBar = std::make_unique<SxColorComponent>();
        titleBar->setColor(packColor(255, 65, 65, 65));
        background->addAndMakeVisible(*titleBar);
        sx::setBounds(*titleBar, "0, 0, left + parent.width, top + " + juce::String(titleBarHeight));
    }

    inner = std::make_unique<juce::Component>();
    inner->setComponentID("mainInsideComponent");
    addAndMakeVisible(*inner);
    sx::setBounds(*inner, withTitleBar ? "0, 30, left + parent.width, top + parent.height"
                                       : "0, 0, left + parent.width, top + parent.height");
}

// Needs the background from buildFrame. Without an owner or a category row to show, the category
// members stay null, and the code that uses them later checks for that.
void PresetManager::buildCategoryRow()
{
    auto* target = owner();
    if (target == nullptr || !showsCategoryRow())
        return;
    const juce::String height(titleBarHeight);
    categoryHolder = std::make_unique<SxColorComponent>();
    categoryHolder->setColor(packColor(255, 77, 77, 77));
    categoryHolder->setComponentID("appSelectionScrollerParent");
    background->addAndMakeVisible(*categoryHolder);
    // Leaves 60 at the left and 200 at the right: 740 of a width of 1000.
    sx::setBounds(*categoryHolder, "60, 0, left + parent.width-60-200, top + " + height);

    categoryScroller = std::make_unique<SxScroller>("appSelectionScroller");
    categoryScroller->setComponentID("appSelectionScroller");
    categoryScroller->setScrollBarsShown(false, true);
    categoryScroller->setScrollBarThickness(0);
    categoryScroller->scrollerCallback = this;
    categoryHolder->addAndMakeVisible(*categoryScroller);
    sx::setBounds(*categoryScroller, "0, 0, left + parent.width, top + " + height);

    const juce::StringArray names = target->getCategoryNames();
    auto* row = new PresetSegmentController();
    row->setName("appSelectionSegmentController");
    row->selectedTextColour = juce::Colour(72, 72, 72);
    row->normalTextColour = juce::Colours::white;
    row->callback = this;
    // The 32 is only a starting width; the real one is set below, once the segments have been
    // added.
    row->setSize(32, titleBarHeight);
    for (int i = 0; i < names.size(); ++i)
    {
        // The last name takes the "-r" pictures and the others "-l": of three names, 0 and 1 get
        // "-l" and 2 gets "-r".
        const juce::String stem = i + 1 < names.size() ? "tab-app-name-l" : "tab-app-name-r";
        const juce::Image normal = uiImage(stem.toRawUTF8());
        row->addSegment(normal, normal, uiImage((stem + "-active").toRawUTF8()), names[i]);
    }
    // Three segments of 100 make a row 300 wide. The container takes this width over, and
    // placeScroller compares it with the holder's.
    row->setSize(row->getSegmentWidth() * names.size(), titleBarHeight);
    row->layoutSegments();
    // Carries over a state set before this row existed, since setEnabled reaches only the rows
    // there are at the time.
    row->setEnabled(enabled);
    categoryRow = row;
    // The scroller owns what it shows and deletes the children of it: the row, in a container of its size.
    auto* container = new juce::Component();
    container->setSize(row->getWidth(), titleBarHeight);
    container->addAndMakeVisible(row);
    categoryScroller->setViewedComponent(container, true);
    for (juce::Component* part :
         { (juce::Component*)categoryHolder.get(), (juce::Component*)categoryScroller.get(), (juce::Component*)row })
        part->setAlwaysOnTop(true);
    // Comes after setViewedComponent, because the width of the viewed container decides whether
    // the row is centred.
    placeScroller();
}

// The given bounds must end in "top + ", as the row height is appended to them. The scroller is
// left empty here and gets its content from buildSegmentRow. With hoverArrows the arrows take
// separate "-hover" pictures; otherwise hovering shows the normal one.
void PresetManager::buildRowParts(const juce::String& holderBounds, bool hoverArrows)
{
    auto* target = owner();
    const bool host7 = target != nullptr && target->isHost(7);
    rowBackground = std::make_unique<juce::ImageComponent>();
    rowBackground->setImage(uiImage(host7                 ? "butn-style-bar-stretch"
                                    : showsCategoryRow() ? "butn-style-bar-stretch_mac_multiApps"
                                                         : "butn-style-bar-stretch_mac"),
                            juce::RectanglePlacement::stretchToFit);
    rowBackground->setInterceptsMouseClicks(false, false);
    inner->addAndMakeVisible(*rowBackground);
    sx::setBounds(*rowBackground, "0, 0, left + parent.width, top + " + rowHeightText);

    holder = std::make_unique<SxComponent>("scrollerParent");
    // The arrows' bounds refer to scrollerParent, so this ID and those expressions have to change
    // together. The arrows lie just outside the holder, 30 wide on either side.
    holder->setComponentID("scrollerParent");
    inner->addAndMakeVisible(*holder);
    sx::setBounds(*holder, holderBounds + rowHeightText);

    scroller = std::make_unique<SxScroller>("PresetScroller");
    scroller->setComponentID("PresetScrollerComponent");
    scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(0);
    scroller->dragsHorizontally = true;
    scroller->scrollerCallback = this;
    holder->addAndMakeVisible(*scroller);
    sx::setBounds(*scroller, "0, 0, left + parent.width, top + " + rowHeightText);

    // The names given to the arrows are the ones buttonClicked looks for.
    const auto makeArrow = [this, hoverArrows](const char* name, const juce::String& image)
    {
        auto arrow = std::make_unique<juce::ImageButton>(name);
        const juce::Image normal = uiImage(image.toRawUTF8());
        const juce::Image over = hoverArrows ? uiImage((image + "-hover").toRawUTF8()) : normal;
        arrow->setImages(false, true, true, normal, 1.0f, {}, over, 1.0f, {}, uiImage((image + "-down").toRawUTF8()),
                         1.0f, {});
        arrow->addListener(this);
        inner->addAndMakeVisible(*arrow);
        return arrow;
    };
    leftArrow = makeArrow("leftArrowButton", "tool_arrowL");
    sx::setBounds(*leftArrow, "scrollerParent.left - 30, 0, left + 30, top + " + rowHeightText);
    // The row starts at its left end, with nothing to scroll back to. scrolled shows this arrow
    // once the visible area no longer begins at 0.
    leftArrow->setVisible(false);
    rightArrow = makeArrow("rightArrowButton", "tool_arrowR");
    sx::setBounds(*rightArrow, "scrollerParent.right, 0, left + 30, top + " + rowHeightText);
}

// Runs at the first build and again from rebuild, when the new container takes the old one's place
// in the scroller. It needs the scroller and holder of buildRowParts.
void PresetManager::buildSegmentRow(const juce::StringArray& names)
{
    auto* target = owner();
    auto* container = new juce::Component();
    container->setSize(32, rowHeight);
    auto* row = new PresetSegmentController();
    row->setName("presetSegmentController");
    container->addAndMakeVisible(row);
    row->setBounds(0, 0, 32, rowHeight);
    row->callback = this;
    const juce::String suffix = target != nullptr && target->isHost(7) ? ""
                                : showsCategoryRow()                   ? "_mac_multi"
                                                                       : "_mac";
    for (int i = 0; i < names.size(); ++i)
    {
        // The last segment takes the stem without "-l". The suffix goes after "-active", so a
        // segment before the last uses, for example, "butn-style-bar-l-active_mac" as its third
        // picture.
        const juce::String stem = i + 1 < names.size() ? "butn-style-bar-l" : "butn-style-bar";
        const juce::Image normal = uiImage((stem + suffix).toRawUTF8());
        row->addSegment(normal, normal, uiImage((stem + "-active" + suffix).toRawUTF8()), names[i]);
    }
    row->layoutSegments();
    row->setAlwaysOnTop(true);
    row->setEnabled(enabled);
    // The final width is known only now: five segments of 80 make 400. The row is then fitted to
    // the container, so both have the same size.
    container->setSize(row->getSegmentWidth() * names.size(), rowHeight);
    row->setBounds(container->getLocalBounds());
    // Set before setViewedComponent removes the old container, so the member does not go on
    // pointing at a row deleted with it.
    segmentRow = row;
    scroller->setViewedComponent(container, true);
    // Passes the mouse events of all nested children to the scroller as well, so it also hears of
    // a drag that begins on a segment button.
    container->addMouseListener(scroller.get(), true);
    placeScroller();
}

namespace
{
    // Centres a scroller whose row is narrower than the holder, else fills the holder with it;
    // true when centred.
    bool centreNarrowRow(const juce::Component* holder, SxScroller* rowScroller)
    {
        // resized can come before the parts are built, and the category row may not exist at all;
        // nothing is placed then.
        if (holder == nullptr || rowScroller == nullptr || rowScroller->getViewedComponent() == nullptr)
            return false;
        const int rowWidth = rowScroller->getViewedComponent()->getWidth();
        // The present height is kept, so only the horizontal placement changes.
        const juce::String height(rowScroller->getHeight());
        const bool narrow = rowWidth < holder->getWidth();
        // A row 200 wide in a holder 500 wide starts at 250 - 100 = 150. A row exactly as wide as
        // the holder does not count as narrow and fills it.
        sx::setBounds(*rowScroller, narrow ? "(parent.width / 2) - (width / 2), 0, left + " + juce::String(rowWidth) +
                                                 ", top + " + height
                                           : "0, 0, left + parent.width, top + " + height);
        return narrow;
    }
} // namespace

// A centred row fits completely, so it needs no arrows. They are not shown again here: scrolled
// decides that from the visible area. The category row has no arrows, so its result is not used.
void PresetManager::placeScroller()
{
    if (centreNarrowRow(holder.get(), scroller.get()))
    {
        // The arrows exist by now: a true result needs a scroller with content, and buildRowParts
        // makes the arrows before buildSegmentRow supplies that content.
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
    }
    centreNarrowRow(categoryHolder.get(), categoryScroller.get());
}

void PresetManager::resized()
{
    // A new width can turn a narrow row into one that has to scroll, or the reverse, so the choice
    // is made again.
    placeScroller();
}

juce::Component* PresetManager::getSegmentHolder() const
{
    return holder.get();
}

// Both scrollers report here, but only the effect row has arrows. With a row 900 wide and 500
// visible, x = 0 gives a right edge of 500 and shows only the right arrow; x = 400 gives 900 and
// shows only the left one.
void PresetManager::scrolled(SxScroller* source, juce::Rectangle<int> visibleArea)
{
    if (source != scroller.get() || scroller->getViewedComponent() == nullptr)
        return;
    rightArrow->setVisible(visibleArea.getRight() < scroller->getViewedComponent()->getWidth());
    leftArrow->setVisible(visibleArea.getX() != 0);
}

// Builds the browser first if needed, then selects the segment and shows that effect's presets.
// The owner is not told; that is left to reportSegment. An index out of range leaves the selection
// and the list's folder as they are.
void PresetManager::chooseEffect(int index)
{
    if (imageList == nullptr || segmentRow == nullptr)
        buildUI();
    const std::vector<Layer*> effects = currentEffects();
    if (index < 0 || index >= (int)effects.size())
        return;
    segmentRow->selectSegment(index);
    imageList->setFolderName(effects[(size_t)index]->getDisplayNameDefault());
    imageList->rebuild();
}

// Compares without regard to case. The search goes on after a match, so of several effects with
// the same name the last one stays chosen; without a match nothing is selected.
void PresetManager::chooseEffectByName(const juce::String& name)
{
    if (imageList == nullptr || segmentRow == nullptr)
        buildUI();
    const juce::StringArray names = getEffectNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase(name))
            chooseEffect(i);
}

// Brings the display in line with a category without reporting it to the owner, unlike a click on
// the row. An index outside the row is ignored.
void PresetManager::showCategory(int index)
{
    auto* target = owner();
    if (target == nullptr || categoryRow == nullptr || index < 0 || index >= categoryRow->getNumSegments())
        return;
    categoryRow->selectSegment(index);
    setPanelTitle(target->getCategoryNames()[index]);
    // Replaces the effect row but leaves categoryRow alone, so the segment can still be scrolled
    // to afterwards.
    rebuild();
    if (categoryScroller != nullptr)
        scrollToSegment(*categoryScroller, *categoryRow->getSegment(index));
}

// Aims to bring the segment's middle to the middle of the view, and passes on animateScrollTo's
// result, on which segmentClicked bases its choice between reporting now and later.
bool PresetManager::scrollToSegment(SxScroller& rowScroller, juce::Component& segment)
{
    const juce::Component* row = rowScroller.getViewedComponent();
    // The segment lies inside the row and the row inside the container, so its position is
    // converted to the container's coordinates, in which the scroller moves.
    const int x = row != nullptr ? row->getLocalPoint(&segment, juce::Point<int>()).x : segment.getX();
    // For a segment 100 wide at x = 600 in a view 400 wide, the target is 50 + 600 - 200 = 450.
    // The value is not limited here: at x = 0 it is 50 + 0 - 200 = -150.
    return rowScroller.animateScrollTo({ segment.getWidth() / 2 + x - rowScroller.getWidth() / 2, 0 });
}

void PresetManager::setPanelTitle(const juce::String& text)
{
    // The title is set only if the background is an SxPanelComponent; for any other kind the call
    // has no effect.
    if (auto* panel = dynamic_cast<SxPanelComponent*>(background.get()))
        panel->setTitle(text);
}

// Handles clicks of both rows. If scrollToSegment returns false the click is reported at once;
// otherwise the index is stored and the row's timer reports it after segmentReportDelay. Clicks
// from a row that is neither of the current two are ignored.
void PresetManager::segmentClicked(int index, PresetSegmentController* row, juce::Button* button)
{
    if (owner() == nullptr || row == nullptr || button == nullptr || (row != segmentRow && row != categoryRow))
        return;
    const bool effectRow = row == segmentRow;
    const int timerId = effectRow ? effectSegmentTimer : categorySegmentTimer;
    if (!scrollToSegment(effectRow ? *scroller : *categoryScroller, *button))
    {
        reportSegment(timerId, index);
        return;
    }
    (effectRow ? pendingEffectIndex : pendingCategoryIndex) = index;
    // Another click on the same row that scrolls too overwrites the index and restarts the timer,
    // so only the later one is reported.
    startTimer(timerId, segmentReportDelay);
}

// The timer's id also says which row was clicked, so immediate and delayed reports take the same
// path. The owner is looked up anew, as it may be gone when the timer fires.
void PresetManager::reportSegment(int timerId, int index)
{
    auto* target = owner();
    if (target == nullptr)
        return;
    if (timerId == effectSegmentTimer)
        target->appChosen(index);
    else
        target->categoryChosen(index, 0, true);
}

// Takes over the list and destroys an earlier one. It needs inner, so buildFrame has to come
// first.
void PresetManager::addImageList(std::unique_ptr<PresetImageList> list)
{
    imageList = std::move(list);
    imageList->callback = this;
    // JUCE does not draw what lies behind an opaque component, so the list has to paint its whole
    // area.
    imageList->setOpaque(true);
    inner->addAndMakeVisible(*imageList);
    // The list begins directly under the effect row and has a fixed height of 113.
    sx::setBounds(*imageList, "0, " + juce::String(rowHeight) + ", left + parent.width, top + 113");
}

void PresetManager::buildButtons()
{
    const bool overCategories = showsCategoryRow();
    const char* const hideImage = overCategories ? "ui_arrow-down" : "ui_arrow_down_grey";
    hideArrow = makeButton("presetArrowDownButton", hideImage, hideImage, "Click to hide the Style Browser.", true);
    addAndMakeVisible(*hideArrow);
    sx::setBounds(*hideArrow, overCategories ? "0, 0, left + 41, top + 30" : "0, -1, left + 41, top + 30");

    upArrow = makeButton("upArrowButton", "ui_arrow-up", "ui_arrow-up", "Click to show the Style Browser.", true);
    upArrow->setAlpha(1.0f);
    // Has no effect while the browser has no parent; slideIn and the end of slideOut place the
    // arrow again.
    placeUpArrow();

    const auto [save, saveDown] = toolPictures("tool_save-preset", "tool_save-preset-down");
    saveButton = makeButton("addPresetButton", save, saveDown,
                            "Save Preset. This saves the current settings to a file located in the 'Style Browser' "
                            "and allows you to apply the settings to future projects.",
                            false);
    addAndMakeVisible(*saveButton);
    // Measured from the right edge, the save button covers 103 to 59 and the delete button 55 to
    // 11, which leaves 4 pixels between them. The -8 puts the middle of the 44 pixel height at 14.
    sx::setBounds(*saveButton, "parent.width - 103, -8, left + 44, top + 44");

    const auto [remove, removeDown] = toolPictures("tool_delete-preset", "tool_delete-preset-down");
    deleteButton = makeButton("removePresetButton", remove, removeDown,
                              "Delete icons will appear on the preset thumbnails in the 'Style Browser'- use "
                              "them to delete. If you delete a default preset (one that came with the app), go to "
                              "the File menu in Preferences and choose 'Rebuild Default Presets'.",
                              true);
    addAndMakeVisible(*deleteButton);
    sx::setBounds(*deleteButton, "parent.width - 55, -8, left + 44, top + 44");

    // The arrows that slide the browser in and out are left out, so it can still be opened and
    // closed while disabled.
    for (juce::Button* button : { saveButton.get(), deleteButton.get() })
        button->setEnabled(enabled);
}

// With a category row the two pictures change places: the "-down" one is the normal look and the
// plain one shows on a press.
std::pair<const char*, const char*> PresetManager::toolPictures(const char* image, const char* downImage) const
{
    return showsCategoryRow() ? std::pair { downImage, image } : std::pair { image, downImage };
}

void PresetManager::buildRandomizeButton()
{
    const auto [random, randomDown] = toolPictures("tool_random-style", "tool_random-style-down");
    randomButton = makeButton("randomizeEffectButton", random, randomDown,
                              "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust "
                              "settings.",
                              true);
    addAndMakeVisible(*randomButton);
    sx::setBounds(*randomButton, "parent.width - 150, -8, left + 44, top + 44");
    randomButton->setAlwaysOnTop(true);
    auto* target = owner();
    // Hidden when the owner uses layers or has exactly one effect. This is decided once, when the
    // button is built.
    randomButton->setVisible(target != nullptr && !target->usesLayers() && currentEffects().size() != 1);
    randomButton->setEnabled(enabled);
}

// Makes a new effect row from the current names; buildUI then finds the parts in place and only
// refreshes the list. Before the first build the row step is skipped and buildUI creates
// everything.
void PresetManager::rebuild()
{
    if (segmentRow != nullptr)
        buildSegmentRow(getSegmentNames());
    buildUI();
}

juce::File PresetManager::effectPresetFolder()
{
    auto* host = SxAppHost::getInstance();
    // An empty File stands for a missing host, and getPresetFolder tests for it.
    return host != nullptr ? PresetLibrary::effectFolder(host->getProductName()) : juce::File();
}

juce::File PresetManager::getPresetFolder()
{
    const juce::File base = effectPresetFolder();
    auto* target = owner();
    LayerManager* layers = target != nullptr && !target->usesLayers() ? target->getLayerStack() : nullptr;
    // The sub-folder is named after layer 1, the second in the stack, so at least two layers are
    // needed. With fewer, or with an owner that uses layers, the base folder itself is returned.
    if (base == juce::File() || layers == nullptr || layers->getNumLayers() < 2)
        return base;
    return base.getChildFile(layers->getLayer(1)->getDisplayNameDefault());
}

juce::File PresetManager::getLayerPresetFolder() const
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? PresetLibrary::layerFolder(host->getProductName()) : juce::File();
}

// The state is remembered for rows and buttons built later. It does not go through
// juce::Component::setEnabled, so the thumbnail list is unaffected; setThumbnailsEnabled controls
// that.
void PresetManager::setEnabled(bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
    for (PresetSegmentController* row : { segmentRow, categoryRow })
        if (row != nullptr)
            row->setEnabled(shouldBeEnabled);
    const std::initializer_list<juce::Button*> buttons { saveButton.get(), deleteButton.get(), randomButton.get(),
                                                         changeAppButton.get() };
    for (juce::Button* button : buttons)
        if (button != nullptr)
            button->setEnabled(shouldBeEnabled);
}

// Takes over the button, which must not be null. It starts out disabled whatever the browser's
// state is, until setEnabled turns it on. Its name must be changeAppButton for a click to open the
// menu.
void PresetManager::setChangeAppButton(std::unique_ptr<juce::Button> button)
{
    changeAppButton = std::move(button);
    changeAppButton->addListener(this);
    changeAppButton->setEnabled(false);
    addAndMakeVisible(*changeAppButton);
}

// Four kinds of host go without the row however many categories there are; the rest need at least
// two. The answer picks bounds and pictures during the build, so a later change does not restyle
// the frame or the buttons.
bool PresetManager::showsCategoryRow() const
{
    auto* target = owner();
    if (target == nullptr)
        return false;
    for (const int host : { 7, 2, 9, 10 })
        if (target->isHost(host))
            return false;
    return target->getCategoryNames().size() >= 2;
}

void PresetManager::showCategoryMenu()
{
    auto* target = owner();
    if (target == nullptr)
        return;
    juce::PopupMenu menu;
    const juce::StringArray names = target->getCategoryNames();
    // Item ids start at 1 because JUCE reports 0 for a menu closed without a choice.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(i + 1, names[i]);
    const juce::Point<int> at = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    // The call returns at once and the choice arrives later. The plus sign turns the lambda into a
    // plain function pointer, from which forComponent can deduce its types.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({ at.x, at.y, 1, 1 }),
                       juce::ModalCallbackFunction::forComponent(
                           +[](int result, PresetManager* browser)
                           {
                               // JUCE passes null here if the browser was deleted while the menu
                               // was open.
                               if (browser != nullptr)
                                   browser->menuItemChosen(result);
                           },
                           this));
}

// Undoes the shift of the item ids: result 3 chooses category 2, and 0 chooses none.
void PresetManager::menuItemChosen(int result)
{
    if (result <= 0)
        return;
    if (auto* target = owner())
        target->categoryChosen(result - 1, 0, true);
}

// Can be called repeatedly: JUCE does not add a child twice to the same parent, so a later call
// only makes the arrow visible and sets its bounds.
void PresetManager::placeUpArrow()
{
    if (upArrow == nullptr || getParentComponent() == nullptr)
        return;
    getParentComponent()->addAndMakeVisible(*upArrow);
    sx::setBounds(*upArrow, upArrowBounds);
}

bool PresetManager::isSliding() const
{
    return animator.isAnimating(this);
}

// Moves the browser down by its height and one pixel. In a parent 600 high, a browser 200 high
// goes from y = 400 to 601, and timerCallback then sets it to 600. A call during a slide is
// ignored, so restingHeight is not taken in mid-movement.
void PresetManager::slideOut()
{
    if (isSliding())
        return;
    restingHeight = getHeight();
    // Without a positioner a resized parent cannot pull the browser back during the slide.
    // timerCallback gives it bounds by expression again at the end.
    setPositioner(nullptr);
    animator.animateComponent(this, getBounds().translated(0, getHeight() + 1), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, 0);
    // The finishing work hangs on this timer, which runs as long as the animation, not on a signal
    // from the animator.
    startTimer(hiddenTimer, slideMilliseconds);
    if (SxAppHost* host = modalPanelHost())
        host->endModalPanel(this);
}

// The reverse of slideOut, upwards by the height and one pixel. It starts from the present
// position, so the browser should be lying just below the parent's edge.
void PresetManager::slideIn()
{
    if (isSliding())
        return;
    restingHeight = getHeight();
    setPositioner(nullptr);
    animator.animateComponent(this, getBounds().translated(0, -getHeight() - 1), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, 1);
    startTimer(shownTimer, slideMilliseconds);
    if (upArrow != nullptr)
    {
        // The arrow becomes transparent, not invisible; it is faded in again when the next
        // slide-out ends.
        upArrow->setAlpha(0.0f);
        placeUpArrow();
    }
    if (SxAppHost* host = modalPanelHost())
        host->beginModalPanel(this, true);
}

// Null except on host 7, so only there does slideIn begin a modal panel and slideOut end it.
SxAppHost* PresetManager::modalPanelHost() const
{
    auto* target = owner();
    return target != nullptr && target->isHost(7) ? SxAppHost::getInstance() : nullptr;
}

// Does not slide the browser out itself; that happens in inputAttemptOnMouseUpWhenModal.
void PresetManager::inputAttemptWhenModal()
{
    juce::Component::inputAttemptWhenModal();
    sx::armModalMouseUpWatcher();
}

void PresetManager::inputAttemptOnMouseUpWhenModal()
{
    slideOut();
}

void PresetManager::timerCallback(int timerId)
{
    // A MultiTimer keeps firing until stopped, and each of these timers is meant to act once per
    // start.
    stopTimer(timerId);
    // The slide may still be under way, its frame a pixel taller than the browser at rest.
    const juce::String height(restingHeight);
    if (timerId == hiddenTimer)
    {
        // The browser stays visible but lies just below its parent's lower edge. As an expression,
        // this still holds when the parent is resized.
        sx::setBounds(*this, "0, parent.height, left + parent.width, top + " + height);
        if (upArrow != nullptr)
            animator.fadeIn(upArrow.get(), 300);
        storeOpened(false);
        placeUpArrow();
    }
    else if (timerId == shownTimer)
    {
        // Rests on the parent's lower edge: 600 - 200 = 400 for a browser 200 high in a parent 600
        // high.
        sx::setBounds(*this, "0, parent.height - " + height + ", left + parent.width, top + " + height);
        storeOpened(true);
    }
    else if (timerId == effectSegmentTimer)
        reportSegment(timerId, pendingEffectIndex);
    else if (timerId == categorySegmentTimer)
        reportSegment(timerId, pendingCategoryIndex);
}

// A missing setting counts as opened, so with fresh settings a slide-in writes nothing and the
// first slide-out does.
void PresetManager::storeOpened(bool opened)
{
    auto* host = SxAppHost::getInstance();
    // Only a change is written: the slide-in at start-up follows the stored state and writes nothing.
    if (host == nullptr || host->getSettings().getBoolValue(openedKey, true) == opened)
        return;
    // An empty value reads back as false.
    host->getSettings().setValue(openedKey, opened ? juce::var(true) : juce::var(juce::String()));
    host->saveSettings();
}

// Goes by the button's name, so the names here must match those given when the buttons are made.
// The row's arrows go all the way to an end, not one page on: the right one asks for an x equal to
// the row's full width.
void PresetManager::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "presetArrowDownButton")
        slideOut();
    else if (name == "upArrowButton")
        slideIn();
    else if (name == "addPresetButton")
    {
        if (auto* target = owner())
            target->showSavePresetDialog();
    }
    else if (name == "removePresetButton" && imageList != nullptr)
    {
        // Set before the refresh, so that the thumbnails are refreshed with the mode already on.
        imageList->setDeleteMode(true);
        refreshThumbnails();
    }
    else if (name == "randomizeEffectButton")
        randomizeEffect();
    else if (name == "leftArrowButton" && scroller != nullptr)
        scroller->animateScrollTo({ 0, 0 });
    else if (name == "rightArrowButton" && scroller != nullptr && scroller->getViewedComponent() != nullptr)
        scroller->animateScrollTo({ scroller->getViewedComponent()->getWidth(), 0 });
    else if (name == "changeAppButton")
        showCategoryMenu();
}

// The parameter hides the member of the same name, so the browser's own state does not change.
void PresetManager::setThumbnailsEnabled(bool enabled)
{
    if (imageList != nullptr)
        imageList->setEnabled(enabled);
}

// Before the list exists the call is dropped, not remembered for later; the same goes for the
// other calls passed on to the list below.
void PresetManager::clearRenderedPreviews()
{
    if (imageList != nullptr)
        imageList->clearRenderedPreviews();
}

void PresetManager::refreshThumbnails()
{
    if (imageList != nullptr)
        imageList->refreshThumbnails();
}

void PresetManager::setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image)
{
    if (imageList != nullptr)
        imageList->setRenderedPreview(path, image);
    repaint();
}

void PresetManager::forgetRenderedPreview(const juce::String& path)
{
    if (imageList != nullptr)
        imageList->forgetRenderedPreview(path);
}

// Called with the path of a thumbnail's preset. juce::File expects an absolute path.
void PresetManager::presetChosen(const juce::String& path)
{
    if (auto* target = owner())
        target->presetChosen(juce::File(path));
}

void PresetManager::randomizeEffect()
{
    if (auto* target = owner())
        target->randomizeEffect();
}

// Only passes the news on to the owner; the browser rebuilds nothing by itself here.
void PresetManager::presetsChanged()
{
    if (auto* target = owner())
        target->presetsChanged();
}
