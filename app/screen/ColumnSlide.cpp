/*
 * Runs each slide in two steps: show or hide starts the animation, stores the new state and starts
 * a timer, and finishShow or finishHide settles the bounds and the arrows once it fires. In
 * between, the column moves by a plain pixel offset. The running animation is itself the busy
 * flag, so a further call is refused until it ends.
 */
#include "ColumnSlide.h"

#include "AppSettings.h"
#include "MainScreen.h"
#include "SxComponentTree.h"

namespace
{
    constexpr int slideMilliseconds = 150;
}

ColumnSlide::ColumnSlide(MainScreen& mainScreen, AppSettings& appSettings, std::function<void(int, int)> timerStarter)
    : screen(mainScreen), settings(appSettings), startTimer(std::move(timerStarter))
{
}

bool ColumnSlide::isSliding() const
{
    return linkedAnimator.isAnimating(screen.effectColumn.get());
}

void ColumnSlide::slideBy(int dx, int easing)
{
    juce::Component& column = *screen.effectColumn;
    // The bounds expression would tie the column to its old place; finishShow or finishHide sets a
    // new one.
    column.setPositioner(nullptr);
    linkedAnimator.animateComponent(&column, column.getBounds().translated(dx, 0), 1.0f, slideMilliseconds, false, 0.5,
                                    0.5, easing, screen.styleBrowser.get());
}

bool ColumnSlide::show()
{
    if (isSliding())
        return false;
    // With a column 256 wide and a parent width of 1000, the left edge goes from 1000 to 744, as
    // in columnShownBounds.
    slideBy(-screen.effectColumn->getWidth(), 1);
    linkedAnimator.fadeIn(screen.arrowRightButton.get(), slideMilliseconds);
    settings.setBool(AppSettings::effectControlComponentOpened, true);
    settings.saveIfNeeded();
    sx::setBounds(*screen.arrowRightButton, MainScreenLayout::hideArrowBounds);
    startTimer(shownTimer, slideMilliseconds);
    screen.arrowRightButton->setEnabled(true);
    // The show arrow may still be fading in from the last hide: that fade ends here, or it
    // would draw the arrow again beside the shown column.
    animator.cancelAnimation(screen.leftArrowButton.get());
    sx::setAlphaAndShow(*screen.leftArrowButton, 0.0f);
    screen.leftArrowButton->setEnabled(false);
    sx::setBounds(*screen.leftArrowButton, MainScreenLayout::showArrowBounds);
    return true;
}

bool ColumnSlide::hide()
{
    if (isSliding())
        return false;
    slideBy(screen.effectColumn->getWidth(), 0);
    linkedAnimator.fadeOut(screen.arrowRightButton.get(), slideMilliseconds);
    sx::setBounds(*screen.arrowRightButton, MainScreenLayout::hideArrowBounds);
    startTimer(hiddenTimer, slideMilliseconds);
    screen.arrowRightButton->setEnabled(false);
    settings.setBool(AppSettings::effectControlComponentOpened, false);
    settings.saveIfNeeded();
    return true;
}

void ColumnSlide::finishShow()
{
    sx::setBounds(*screen.effectColumn, MainScreenLayout::columnShownBounds);
    sx::setAlphaAndShow(*screen.arrowRightButton, 1.0f);
}

void ColumnSlide::finishHide()
{
    sx::setBounds(*screen.effectColumn, MainScreenLayout::columnHiddenBounds);
    // This fade lasts 300 ms and isSliding does not look at it, so show can start while it still
    // runs.
    animator.fadeIn(screen.leftArrowButton.get(), 300);
    screen.leftArrowButton->setEnabled(true);
    sx::setBounds(*screen.leftArrowButton, MainScreenLayout::showArrowBounds);
}
