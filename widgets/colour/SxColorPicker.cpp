/*
 * Paints a colour chip and runs the opening, reporting and closing of its selector. A click makes
 * the picker listen to the selector and puts the selector in a call-out box or a panel.
 * Announcements come back through changeListenerCallback, which updates the chip, then the bound
 * variable, then the callback. A dismissed box arrives in controlChanged and a Done click in
 * doneClicked; both go through closeBoxAndPanel before they report. The same selector serves each
 * opening and belongs to the picker, while the box and panel are made anew.
 */
#include "SxColorPicker.h"

#include "SxAppHost.h"
#include "SxCallOutBox.h"
#include "SxComponentTree.h"
#include "SxDeferredDelete.h"
#include "SxImageButton.h"
#include "SxKeys.h"
#include "SxKitImages.h"
#include "SxPackedColour.h"
#include "SxPanelComponent.h"

namespace
{
    // Alpha is passed separately so that a caller can force 255 and keep the red, green and blue
    // of `c`.
    PackedColor pack(juce::Colour c, juce::uint8 alpha)
    {
        return packColor(alpha, c.getRed(), c.getGreen(), c.getBlue());
    }

    // The chip's area in `target`'s coordinates.
    juce::Rectangle<int> areaIn(juce::Component& target, juce::Component& chip)
    {
        return target.getLocalArea(&chip, chip.getLocalBounds());
    }
} // namespace

SxColorPicker::SxColorPicker(const juce::String& componentName, const juce::Colour& initialColour,
                             const juce::Colour& border)
    : juce::Button(componentName), colour(initialColour), borderColour(border),
      selector(std::make_unique<SxColorSelector>())
{
    setName(componentName);
    // The picker listens to itself, so its own clicks and those of the Done button both arrive in
    // buttonClicked.
    addListener(this);
    selector->setLookAndFeel(&getSharedSliderLookAndFeel());
    repaint();
}

SxColorPicker::~SxColorPicker()
{
    removeListener(this);
    // The selector outlives the picker until the current message ends, so it must not keep a
    // pointer to it.
    selector->removeChangeListener(this);
    if (panel != nullptr)
        panel->removeKeyListener(this);
    if (callOutBox != nullptr)
    {
        // Cleared before the modal state ends, so that the dismissal cannot call controlChanged on
        // a picker being destroyed.
        callOutBox->callback = nullptr;
        if (auto* host = SxAppHost::getInstance())
            host->endModalPanel(callOutBox);
    }
    closeBoxAndPanel();
    // The selector is deleted separately, so no parent may still hold it.
    if (auto* parent = selector->getParentComponent())
        parent->removeChildComponent(selector.get());
    selector->setLookAndFeel(nullptr);
    // Deletion is deferred because the picker may be destroyed from colorChanged, while the
    // selector's own announcement is still running.
    sx::deleteAfterCurrentMessage(selector.release());
    deleteChildrenLastFirst(*this);
}

void SxColorPicker::setColor(PackedColor color)
{
    if (!active)
        return;
    const auto c = sx::toColour(color);
    selector->setCurrentColour(c);
    colour = c;
    repaint();
}

PackedColor SxColorPicker::getColor() const
{
    const auto c = selector->getCurrentColour();
    return pack(c, c.getAlpha());
}

void SxColorPicker::setAlphaShown(bool shown)
{
    alphaShown = shown;
    const int sections = selector->getSections();
    // Sets or clears the one alpha flag and leaves the other sections as they are.
    selector->setSections(shown ? sections | SxColourSelectorBase::showAlphaChannel
                                : sections & ~SxColourSelectorBase::showAlphaChannel);
}

bool SxColorPicker::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Button::hitTest(x, y);
}

void SxColorPicker::update()
{
    if (boundColor != nullptr)
        setColor(*boundColor);
}

PackedColor SxColorPicker::selectorColor(bool keepAlpha) const
{
    const auto c = selector->getCurrentColour();
    return pack(c, keepAlpha ? c.getAlpha() : juce::uint8(255));
}

void SxColorPicker::report(PackedColor color)
{
    if (callback != nullptr)
        callback->colorChanged(this, color);
}

void SxColorPicker::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (!active)
        return;
    colour = selector->getCurrentColour();
    repaint();
    // The variable is written before the report, so the callback already finds the new value in
    // it.
    if (boundColor != nullptr)
        *boundColor = pack(colour, colour.getAlpha());
    // Comes last because the owner may destroy the picker inside colorChanged.
    if (reportChanges)
        report(selectorColor(reportsAlpha()));
}

void SxColorPicker::buttonClicked(juce::Button* button)
{
    if (!active)
        return;
    // doneButton is set from buildPanel until closeBoxAndPanel, so a click on the chip cannot open
    // a second panel meanwhile.
    if (doneButton != nullptr)
    {
        if (button == doneButton)
            doneClicked();
        return;
    }
    if (button != this || SxAppHost::getInstance() == nullptr)
        return;

    if (pickOnClick)
    {
        colour = selector->getCurrentColour();
        repaint();
        report(pack(colour, reportsAlpha() ? colour.getAlpha() : juce::uint8(255)));
    }
    // The listener stays attached after closing; adding it again has no effect, as JUCE listener
    // lists ignore duplicates.
    selector->addChangeListener(this);
    if (panelMode)
    {
        openPanel();
        return;
    }
    selector->setBounds(0, 0, 300, 300);
    openSelectorInCallOut();
}

void SxColorPicker::openSelectorInCallOut()
{
    auto* host = SxAppHost::getInstance();
    auto* window = host->getMainWindow();
    if (window == nullptr)
        return;
    callOutBox = new SxCallOutBox(*selector, areaIn(*window, *this), window, false);
    // Set before the box becomes modal, so that its dismissal reaches controlChanged.
    callOutBox->callback = this;
    host->beginModalPanel(callOutBox, false);
}

void SxColorPicker::openPanel()
{
    auto* app = SxAppHost::getInstance()->getMainComponent();
    int w = app->getWidth(), h = app->getHeight();
    selector->setBounds(15, 15, w - 30, h - 30);
    // An application 1024 wide gets a 320 x 405 panel in a box, with a 290 x 320 selector. One of
    // 320 x 480 is covered by the panel, and the selector is 290 x 340.
    panelInCallOut = w > 320;
    if (panelInCallOut)
    {
        w = 320;
        h = 405;
    }
    buildPanel(w, h,
               panelInCallOut ? "15, 45, left + parent.width - 30, top + parent.height - 85"
                              : "15, 45, left + parent.width - 30, top + parent.height - 140",
               "Done", -1.0f, 0.47f, panelInCallOut);

    if (panelInCallOut)
    {
        // Hidden, not left out: dismissing the box ends the choice here, and the non-null
        // doneButton still blocks clicks on the chip.
        doneButton->setVisible(false);
        auto* host = SxAppHost::getInstance();
        callOutBox = new SxCallOutBox(*panel, areaIn(*app, *this), app, false);
        callOutBox->callback = this;
        host->beginModalPanel(callOutBox, false);
        return;
    }
    // There is no box to dismiss in this case, so the panel takes the key focus and passes Escape
    // to keyPressed.
    panel->addKeyListener(this);
    panel->setWantsKeyboardFocus(true);
    panel->grabKeyboardFocus();
}

void SxColorPicker::buildPanel(int w, int h, const juce::String& selectorBounds, const juce::String& doneText,
                               float doneCentreY, float labelCentreY, bool forCallOut)
{
    panel = new SxDialogPanelComponent();
    if (!forCallOut)
        SxAppHost::getInstance()->getMainComponent()->addAndMakeVisible(panel, -1);
    panel->setBounds(0, 0, w, h);
    panel->setTitle("Select Color");
    panel->buildFrame();
    panel->addAndMakeVisible(*selector);
    // The expression refers to the panel, so the selector must already be its child and the panel
    // must have its size.
    sx::setBounds(*selector, selectorBounds);

    auto& images = SxKitImages::get();
    const auto normal = images.getUIImage("butn_blu-dialog-r");
    const auto down = images.getUIImage("butn_blu-dialog-r-down");
    auto* button = new SxImageButton({});
    panel->addAndMakeVisible(button);
    // The button is half the image's size: 200 x 60 gives 100 x 30.
    const int bw = normal.getWidth() / 2, bh = normal.getHeight() / 2;
    button->setSize(bw, bh);
    button->setName("sxAlertDoneButton");
    sx::setButtonImages(*button, false, true, true, normal, 0.9f, {}, normal, 1.0f, {}, down, 1.0f, {}, 0.0f);
    // In a panel 480 high, a button 30 high starts at 480 - 30 - 36 = 414.
    if (doneCentreY < 0.0f)
        sx::setBounds(*button, "(parent.width / 2) - (width / 2), parent.height - " + juce::String(bh) +
                                   " - 36, left + " + juce::String(bw) + ", top + " + juce::String(bh));
    else
        button->setCentreRelative(0.5f, doneCentreY);
    button->addListener(this);
    doneButton = button;

    auto* label = new juce::Label("doneLabel", doneText);
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    label->setSize(190, 23);
    label->setJustificationType(juce::Justification::centred);
    label->setInterceptsMouseClicks(false, false);
    button->addAndMakeVisible(label);
    // labelCentreY is a fraction of the button's height: 0.47 of 30 is 14.1, rounded to 14.
    label->setCentrePosition(juce::roundToInt(bw * 0.5f), juce::roundToInt(bh * labelCentreY));
}

void SxColorPicker::closeBoxAndPanel()
{
    // This is reached from callbacks of the box and the Done button themselves, so both must
    // survive the current message. The members are cleared at once, so later calls find nothing
    // open.
    sx::deleteAfterCurrentMessage(callOutBox);
    callOutBox = nullptr;
    if (panel != nullptr)
    {
        panel->removeKeyListener(this);
        // The picker owns the selector and uses it again, so it must not go with the panel.
        panel->removeChildComponent(selector.get());
        // The panel's placement must not follow the selector into a box.
        selector->setPositioner(nullptr);
        sx::deleteAfterCurrentMessage(panel);
    }
    panel = nullptr;
    doneButton = nullptr;
}

void SxColorPicker::doneClicked()
{
    if (panelInCallOut && callOutBox != nullptr)
        SxAppHost::getInstance()->endModalPanel(callOutBox);
    closeBoxAndPanel();
    // Reported whatever reportChanges says, and last, since the callback may destroy the picker.
    report(selectorColor(reportsAlpha()));
}

void SxColorPicker::controlChanged(juce::Component* sender)
{
    // The null test matters because callOutBox is null when no box is open, and a null sender
    // would then match. A box already let go no longer matches either.
    if (sender == nullptr || sender != callOutBox)
        return;
    // Read first, because closeBoxAndPanel sets panel to null.
    const bool hadPanel = panel != nullptr;
    closeBoxAndPanel();
    if (!reportOnClose)
        return;
    // With a panel the selector's present colour counts; without one it is the chip's colour,
    // which follows the announcements.
    if (hadPanel)
        report(selectorColor(reportsAlpha()));
    else
        report(pack(colour, reportsAlpha() ? colour.getAlpha() : juce::uint8(255)));
}

bool SxColorPicker::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (!sx::isPlainEscape(key))
        return false;
    // Takes the same path as a click on Done, including the test of active. The report may destroy
    // the picker, so no member is used afterwards.
    if (doneButton != nullptr)
        buttonClicked(doneButton);
    return true;
}

namespace sx
{
    void fillChipCheckerBoard(juce::Graphics& g, const juce::Component& chip)
    {
        // For a chip 24 wide the area runs from -1 to 24, as the width passed is 25.
        g.fillCheckerBoard(juce::Rectangle<float>(-1.0f, -1.0f, static_cast<float>(chip.getWidth() + 1),
                                                  static_cast<float>(chip.getHeight() + 1)),
                           2.0f, 2.0f, juce::Colours::white, juce::Colours::black);
    }

    void drawChipOverlay(juce::Graphics& g, bool highlighted, bool down)
    {
        if (down)
            g.fillAll(juce::Colour::fromFloatRGBA(0.2f, 0.2f, 0.2f, 0.35f));
        else if (highlighted)
            g.fillAll(juce::Colours::white.withAlpha(0.35f));
    }

    void drawChipFrame(juce::Graphics& g, const juce::Component& chip, juce::Colour outer)
    {
        g.setColour(juce::Colours::black);
        g.drawRect(1, 1, chip.getWidth() - 2, chip.getHeight() - 2, 1);
        g.setColour(outer);
        g.drawRect(0, 0, chip.getWidth(), chip.getHeight(), 1);
    }
} // namespace sx

void SxColorPicker::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    // The cast picks the 0 to 255 overload of withAlpha; a plain 255 would be ambiguous with the
    // float one.
    const auto fill = alphaShown ? colour : colour.withAlpha(static_cast<juce::uint8>(255));
    // The checkerboard is for alpha 0 alone; a partly transparent colour is filled as it is.
    if (alphaShown && colour.getAlpha() == 0)
        sx::fillChipCheckerBoard(g, *this);
    else
        g.fillAll(active ? fill : inactiveColour());
    // Drawn before the frame, so hovering and pressing do not tint the border.
    sx::drawChipOverlay(g, highlighted, down);

    // The two-line frame has a black inner line, which would make a black border two pixels thick,
    // so black gets a single line.
    if (borderColour == juce::Colour(0xff000000))
    {
        g.setColour(borderColour);
        g.drawRect(getLocalBounds(), 1);
    }
    else
    {
        sx::drawChipFrame(g, *this, borderColour);
    }
}
