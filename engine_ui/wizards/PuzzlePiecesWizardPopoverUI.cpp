/*
 * Builds the jigsaw wizard's panel in one pass and takes it apart in a safe order. The member
 * initialisers first create the scroller and its content, then place the controls into that
 * content, each at coordinates of its own. The constructor body adds captions and dividers,
 * connects the lists and buttons to the panel, and only then puts the content into the scroller
 * and sets the size. The content is held by the panel and merely shown by the scroller, so the
 * destructor has to undo both links between them.
 */
#include "PuzzlePiecesWizardPopoverUI.h"

#include "GenericImageList.h"
#include "SxLabelSliderPro.h"
#include "SxRoundRectangleButton.h"
#include "SxScaleToFillImageButton.h"
#include "SxScroller.h"

namespace
{
    // The panel is 10 pixels wider than its content (253 against 243), which leaves room for the 8
    // pixel vertical bar without covering a control.
    constexpr int panelWidth = 253;
    constexpr int panelHeight = 368;
    constexpr int insideWidth = 243;

    // Configured before its first build: the panel's constructor builds it once it is placed.
    std::unique_ptr<GenericImageList> makeShapeList(const juce::String& name, const juce::String& group,
                                                    const juce::String& title, int columns, int side)
    {
        // The size set at the end matches the square written in the bounds text of the placing
        // call, for instance 50 for "180, 34, left + 50, top + 50"; change the two together.
        auto list = std::make_unique<GenericImageList>();
        list->setName(name);
        list->setImageGroup(group);
        list->columns = columns;
        list->title = title;
        list->popUp = true;
        list->showNumbers = true;
        list->showSelectionFrame = true;
        list->setSize(side, side);
        return list;
    }

    std::unique_ptr<SxRoundRectangleButton> makeApplyButton()
    {
        // The component name matters more than the caption: it has to equal the entry in the
        // panel's forwarding list and the name the wizard acts on.
        return std::make_unique<SxRoundRectangleButton>("applyButton", "Apply", juce::String(), 3,
                                                        packColor(255, 39, 39, 39), packColor(255, 129, 129, 129),
                                                        packColor(255, 79, 195, 212), packColor(255, 49, 49, 49));
    }

    std::unique_ptr<juce::Component> makeScrollerInside()
    {
        auto inside = std::make_unique<juce::Component>("scrollerInsideComponent");
        inside->setBounds(317, 0, insideWidth, panelHeight);
        return inside;
    }
} // namespace

// The strings handed to the base are the names of controls whose changes go on to the owner, so
// each must equal the name given to its control below. Members are initialised in the order the
// class declares them, which is why scrollerInside comes before the controls: by the first place
// call it is already their parent.
PuzzlePiecesWizardPopoverUI::PuzzlePiecesWizardPopoverUI()
    : EffectPanel(
          { 0, 0 }, 0,
          { "puzzleSizeSlider", "addCustomShapeButton", "addCustomShapeButton2", "inverseButton", "applyButton" }),
      scroller(std::make_unique<SxScroller>("sxScroller")), scrollerInside(holdingControls(makeScrollerInside())),
      addShapeImageList(place(makeShapeList("addShapeImageList", "Thumbnail_Puzzle_Cutout", "Cutout Shape", 3, 24),
                              "102, 153, left + 24, top + 24")),
      addCustomShapeButton(
          place(std::make_unique<SxScaleToFillImageButton>("addCustomShapeButton"), "189, 153, left + 24, top + 24")),
      puzzleSizeSlider(addSliderRow("puzzleSizeSlider", "Puzzle Size", "0, 96, left + 235, top + 24", 0.0, 1.0, {})),
      puzzleShapeImageList(
          place(makeShapeList("puzzleShapeImageList", "Thumbnail_Puzzle_Shapes", "Puzzle Style", 2, 50),
                "180, 34, left + 50, top + 50")),
      conformShapeImageList(
          place(makeShapeList("conformShapeImageList", "Thumbnail_Puzzle_Conform", "Conform Shape", 3, 24),
                "102, 218, left + 24, top + 24")),
      addCustomShapeButton2(
          place(std::make_unique<SxScaleToFillImageButton>("addCustomShapeButton2"), "189, 218, left + 24, top + 24")),
      inverseButton(
          place(std::make_unique<SxScaleToFillImageButton>("inverseButton"), "151, 278, left + 24, top + 24")),
      inverseLabel(addLabel("inverseLabel", "Invert Shape", "64, 284, left + 85, top + 24", 12.0f,
                            juce::Justification::topRight, juce::Colours::white)),
      applyButton(place(makeApplyButton(), "50, 333, left + 150, top + 24"))
{
    // The captions and dividers, which nothing refers to afterwards.
    const juce::Colour white = juce::Colours::white;
    // Coordinates alone decide where these appear, not the order of the calls: "Puzzle Style" at
    // 54 stands above "Cutout Shape" at 158. The dividers at 132, 197 and 261 span the content's
    // full 243 pixels.
    addLabel("label6", "Cutout Shape", "15, 158, left + 83, top + 24", 12.0f, juce::Justification::topRight, white);
    addLabel("label4", "Custom", "136, 158, left + 53, top + 24", 12.0f, juce::Justification::topRight, white);
    addImage("sxImageComponent", "ui_divider-line", "0, 132, left + 243, top + 2");
    addLabel("label3", "Puzzle Style", "89, 54, left + 83, top + 24", 12.0f, juce::Justification::topRight, white);
    addImage("sxImageComponent2", "ui_divider-line", "0, 197, left + 243, top + 2");
    addLabel("conformToShapeLabel", "Conform Shape", "15, 219, left + 91, top + 24", 12.0f,
             juce::Justification::centredLeft, white);
    addLabel("label7", "Custom", "140, 223, left + 49, top + 24", 12.0f, juce::Justification::topRight, white);
    addImage("sxImageComponent3", "ui_divider-line", "0, 261, left + 243, top + 2");

    // makeShapeList knows no panel, so the callback is set here, before the rebuild.
    for (GenericImageList* list : { &addShapeImageList, &puzzleShapeImageList, &conformShapeImageList })
    {
        list->callback = this;
        list->rebuild();
    }
    dressImageButton(addCustomShapeButton, "icon_Mtab_add-photo", "icon_Mtab_add-photo", "icon_Mtab_add-photo_active",
                     {});
    dressImageButton(addCustomShapeButton2, "icon_Mtab_add-photo", "icon_Mtab_add-photo", "icon_Mtab_add-photo_active",
                     {});
    dressImageButton(inverseButton, "icon_Mtab_invert", "icon_Mtab_invert", "icon_Mtab_invert_active", {});
    // Without this registration a click on Apply would not reach the panel, and so could not be
    // forwarded.
    applyButton.addListener(this);

    getMainTab().addAndMakeVisible(*scroller);
    scroller->setScrollBarsShown(true, false);
    scroller->setScrollBarThickness(8);
    scroller->dragsHorizontally = false;
    scroller->setViewedComponent(scrollerInside.get(), false);
    // The second argument includes nested children, so a drag that starts on a control inside the
    // content reaches the scroller as well.
    scrollerInside->addMouseListener(scroller.get(), true);
    // Changing the size runs resized, so this waits until the scroller has its content.
    setSize(panelWidth, panelHeight);
}

std::unique_ptr<juce::Component> PuzzlePiecesWizardPopoverUI::holdingControls(std::unique_ptr<juce::Component> inside)
{
    // Called from within the initialiser list, so that the parent is set before the next member
    // places its control. Handing the pointer on does not move the component, and its address
    // stays good.
    placeControlsIn(*inside);
    return inside;
}

PuzzlePiecesWizardPopoverUI::~PuzzlePiecesWizardPopoverUI()
{
    // The controls belong to the panel: the scroller lets go of them before it goes.
    scrollerInside->removeMouseListener(scroller.get());
    scroller->setViewedComponent(nullptr, false);
}

void PuzzlePiecesWizardPopoverUI::resized()
{
    // The base lays out first so that the bounds set below have the last word. At the built height
    // of 368 the scroller gets 358 pixels, from 8 to 366, so 10 pixels of the content are reached
    // by scrolling.
    EffectPanel::resized();
    scrollerInside->setSize(insideWidth, panelHeight);
    scroller->setBounds(0, 8, panelWidth, getHeight() - 10);
}
