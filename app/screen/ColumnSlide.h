#pragma once

#include "EaseComponentAnimator.h"

#include <functional>

class AppSettings;
class MainScreen;

// Slides the Adjust column in from the right edge and out again, 150 ms each,
// linked with the style browser, and swaps the two arrow buttons: while the
// column is shown only the hide arrow takes clicks, while it is hidden only
// the show arrow. Each slide stores "effectControlComponentOpened" and saves
// the settings; the column's final bounds expression and the arrows' last
// steps follow when the slide's timer fires (finishShow, finishHide).
// Message thread only.
class ColumnSlide
{
public:
    // startTimer(id, milliseconds) starts the main component's one-shot timer.
    ColumnSlide(MainScreen& screen, AppSettings& settings, std::function<void(int, int)> startTimer);

    // Timer ids of the ends of the slides.
    static constexpr int hiddenTimer = 100;
    static constexpr int shownTimer = 101;

    // False (nothing happens) while the column is sliding.
    bool show();
    bool hide();

    void finishShow();
    void finishHide();

    bool isSliding() const;

private:
    void slideBy(int dx, int easing);

    MainScreen& screen;
    AppSettings& settings;
    std::function<void(int, int)> startTimer;
    EaseComponentAnimatorLinkedBottomToTopComponent linkedAnimator;
    EaseComponentAnimator animator;
};
