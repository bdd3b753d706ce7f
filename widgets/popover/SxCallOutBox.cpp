/*
 * Shows a borrowed component in a speech-bubble box whose arrow points at a target rectangle,
 * either inside a parent or as a temporary desktop window. Placement picks a side and stores the
 * arrow's tip; the resulting move or resize then rebuilds the outline used for both painting and
 * hit testing. Escape, a mouse release outside and loss of visibility all end in dismiss, which
 * ends the modal state, hides the box and tells the callback.
 */
#include "SxCallOutBox.h"

#include "SxAppHost.h"

namespace
{
    constexpr float outlineGap = 4.5f;
    constexpr float cornerSize = 9.0f;
} // namespace

SxCallOutBox::SxCallOutBox(juce::Component& contentToShow, juce::Rectangle<int> target, juce::Component* parent,
                           bool onlyAboveOrBelow)
    : juce::ComponentMovementWatcher(this), content(contentToShow), verticalOnly(onlyAboveOrBelow)
{
    setWantsKeyboardFocus(true);
    // The content has to be a child before updatePosition runs, which converts its size into the
    // box's coordinates.
    addAndMakeVisible(content);

    if (parent != nullptr)
    {
        // Added hidden and shown after placement, so the box does not flash up at a wrong
        // position. The target is in the parent's coordinates here and in screen coordinates in
        // the other branch.
        parent->addChildComponent(this);
        updatePosition(target, parent->getLocalBounds());
        setVisible(true);
    }
    else
    {
        updatePosition(target, juce::Desktop::getInstance().getDisplays().getDisplayForRect(target)->userArea);
        addToDesktop(juce::ComponentPeer::windowIsTemporary);
        setVisible(true);
    }
}

SxCallOutBox::~SxCallOutBox()
{
    // The box does not own the content; it is just detached.
    removeChildComponent(&content);
}

void SxCallOutBox::dismiss()
{
    // Set first, because hiding the box below triggers componentVisibilityChanged, which would
    // otherwise call dismiss again.
    dismissed = true;
    auto* host = SxAppHost::getInstance();
    // During shutdown the box is neither hidden nor reported.
    if (host != nullptr && host->isQuitting())
        return;

    if (host != nullptr)
        host->endModalPanel(this);
    else if (isCurrentlyModal(false))
        exitModalState(0);
    setVisible(false);

    // Clearing the pointer before the call means the callback is told at most once, however often
    // dismiss runs. Nothing touches the box after the call.
    if (auto* toTell = std::exchange(callback, nullptr))
        toTell->controlChanged(this);
}

void SxCallOutBox::paint(juce::Graphics& g)
{
    if (!g.isClipEmpty() && !outline.isEmpty())
    {
        g.setColour(juce::Colour::greyLevel(0.23f).withAlpha(fillAlpha));
        g.fillPath(outline);
    }
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(outline, juce::PathStrokeType(2.0f));
}

void SxCallOutBox::resized()
{
    content.setTopLeftPosition(borderSize, borderSize);
    refreshPath();
}

void SxCallOutBox::moved()
{
    // The arrow's tip is stored in the parent's coordinates, so a move alone changes the outline.
    refreshPath();
}

void SxCallOutBox::childBoundsChanged(juce::Component*)
{
    // When the content changes size the box is placed again around the same target.
    updatePosition(targetArea, availableArea);
}

bool SxCallOutBox::hitTest(int x, int y)
{
    // The corners outside the bubble do not count as part of the box, so a click there is an
    // outside click.
    return outline.contains(static_cast<float>(x), static_cast<float>(y));
}

bool SxCallOutBox::keyPressed(const juce::KeyPress& key)
{
    if (key.getKeyCode() != juce::KeyPress::escapeKey)
        return false;
    dismiss();
    return true;
}

void SxCallOutBox::inputAttemptWhenModal()
{
    // No beep and no dismissal: only the release outside counts.
    sx::armModalMouseUpWatcher();
}

void SxCallOutBox::inputAttemptOnMouseUpWhenModal()
{
    dismiss();
}

void SxCallOutBox::componentMovedOrResized(bool, bool)
{
}

void SxCallOutBox::componentPeerChanged()
{
}

void SxCallOutBox::componentVisibilityChanged()
{
    // Also covers a hidden ancestor, since isShowing looks at the whole parent chain.
    if (!isShowing() && !dismissed)
        dismiss();
}

// The framework's placement search: for each allowed side, the box centre
// nearest to the target's centre on the line where the arrow would touch the
// target, kept inside the available area; a side whose line lies wholly
// outside the area counts 1000 px further away.
void SxCallOutBox::updatePosition(juce::Rectangle<int> newTargetArea, juce::Rectangle<int> newAvailableArea)
{
    targetArea = newTargetArea;
    availableArea = newAvailableArea;

    // Just the size of this rectangle matters; the search below sets its position.
    auto newBounds = getLocalArea(
        &content, juce::Rectangle<int>(content.getWidth() + borderSize * 2, content.getHeight() + borderSize * 2));

    // Suppose a border of 20, an arrow size of 16 and content of 200 x 100: the box is 240 x 140,
    // hw is 120, hh is 70, hwReduced is 80 and arrowIndent is 4.
    const auto hw = newBounds.getWidth() / 2;
    const auto hh = newBounds.getHeight() / 2;
    const auto hwReduced = static_cast<float>(hw - borderSize * 2);
    const auto hhReduced = static_cast<float>(hh - borderSize * 2);
    const auto arrowIndent = static_cast<float>(borderSize) - arrowSize;

    using PointF = juce::Point<float>;
    // The order is box below, right, left and above the target.
    const PointF targets[4] = { { float(targetArea.getCentreX()), float(targetArea.getBottom()) },
                                { float(targetArea.getRight()), float(targetArea.getCentreY()) },
                                { float(targetArea.getX()), float(targetArea.getCentreY()) },
                                { float(targetArea.getCentreX()), float(targetArea.getY()) } };

    // Each line holds the possible box centres for one side. With the numbers above and a target
    // whose bottom centre is (500, 300), the first runs from x = 420 to 580 at y = 300 + 70 - 4 =
    // 366.
    const juce::Line<float> lines[4] = { { targets[0].translated(-hwReduced, float(hh) - arrowIndent),
                                           targets[0].translated(hwReduced, float(hh) - arrowIndent) },
                                         { targets[1].translated(float(hw) - arrowIndent, -hhReduced),
                                           targets[1].translated(float(hw) - arrowIndent, hhReduced) },
                                         { targets[2].translated(-(float(hw) - arrowIndent), -hhReduced),
                                           targets[2].translated(-(float(hw) - arrowIndent), hhReduced) },
                                         { targets[3].translated(-hwReduced, -(float(hh) - arrowIndent)),
                                           targets[3].translated(hwReduced, -(float(hh) - arrowIndent)) } };

    // A centre inside this reduced area keeps the whole box inside the available one.
    const auto centrePointArea = availableArea.reduced(hw, hh).toFloat();
    const auto targetCentre = targetArea.getCentre().toFloat();
    float nearest = 1.0e9f;

    for (int i = 0; i < 4; ++i)
    {
        const bool besideTarget = i == 1 || i == 2;
        if (verticalOnly && besideTarget)
            continue;

        const juce::Line<float> constrainedLine(centrePointArea.getConstrainedPoint(lines[i].getStart()),
                                                centrePointArea.getConstrainedPoint(lines[i].getEnd()));
        const auto centre = constrainedLine.findNearestPointTo(targetCentre);
        auto distanceFromCentre = centre.getDistanceFrom(targets[i]);
        // The penalty ranks such a side last without excluding it, so a position is found even
        // when no side fits.
        if (!centrePointArea.intersects(lines[i]))
            distanceFromCentre += 1000.0f;

        // The strict comparison lets the earlier side win a tie.
        if (distanceFromCentre < nearest)
        {
            nearest = distanceFromCentre;
            targetPoint = targets[i];
            newBounds.setPosition(static_cast<int>(centre.x - float(hw)), static_cast<int>(centre.y - float(hh)));
        }
    }

    // Comes after targetPoint is stored, because the callbacks it triggers rebuild the outline
    // from it.
    setBounds(newBounds);
}

void SxCallOutBox::refreshPath()
{
    repaint();
    outline.clear();
    // The bubble's body is the content plus a 4.5 px margin, and the arrow must stay within the
    // box's bounds. Subtracting the box's position turns the tip into local coordinates.
    outline.addBubble(getLocalArea(&content, content.getLocalBounds().toFloat()).expanded(outlineGap, outlineGap),
                      getLocalBounds().toFloat(), targetPoint - getPosition().toFloat(), cornerSize, arrowSize * 0.7f);
}
