#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

// Told when Return is pressed in a kit slider's value box (the value may or
// may not have changed).
class SxSliderReturnListener
{
public:
    virtual ~SxSliderReturnListener() = default;
    virtual void sliderTextBoxReturnKeyPressed(juce::Slider* slider) { juce::ignoreUnused(slider); }
};

// The one slider of the kit: writes its value straight into a model variable
// of its owner and reads it back on update.
// - Binding: the owner stores the address of its float in boundFloat and/or of
//   its byte in boundByte after construction (not owned; they must outlive the
//   slider). Every change that carries a notification writes them; a byte gets
//   the value truncated toward zero and clamped to 0..255.
// - Text: below a range of 3 the value shows as percent (value x 100); the
//   number is rounded to the nearest integer, halves to even, followed by the
//   text-value suffix. Typed text drops the suffix and leading "+" signs and
//   reads the leading run of "0123456789.,-" (none reads 0).
// - A mouse-down that starts a drag is kept from the mouse listeners of
//   ancestors (sx::hideMouseDownFromListeners).
// - Drawn by the shared SxSliderLookAndFeel, which it installs itself.
class SxSliderBase : public juce::Slider
{
public:
    explicit SxSliderBase(const juce::String& componentName);
    ~SxSliderBase() override;

    void valueChanged() override;
    double getValueFromText(const juce::String& text) override;
    juce::String getTextFromValue(double value) override;
    void mouseDown(const juce::MouseEvent& e) override;
    // The kit's rule: the mouse passes over a disabled or transparent slider.
    bool hitTest(int x, int y) override;

    // Re-reads the bound variables without notification: the float first, then
    // the byte (so with both bound the byte wins); with neither bound it leaves
    // the slider alone.
    void update();

    // Installs the shared look-and-feel again if another one was set, then
    // enables or disables the slider.
    virtual void setEnabledWithLook(bool enabled);

    void addReturnListener(SxSliderReturnListener* listener) { returnListeners.add(listener); }
    void removeReturnListener(SxSliderReturnListener* listener) { returnListeners.remove(listener); }
    // Called by the value box after Return; tells the return listeners.
    void textBoxReturnKeyPressed();

    float* boundFloat = nullptr;
    std::uint8_t* boundByte = nullptr;

private:
    bool showsPercent() const { return getMaximum() - getMinimum() < 3.0; }

    juce::LookAndFeel* kitLookAndFeel;
    juce::ListenerList<SxSliderReturnListener> returnListeners;

    JUCE_DECLARE_NON_COPYABLE(SxSliderBase)
};

// Draws every kit slider: a thin two-tone track, (79, 195, 212) left of the
// thumb and (168, 173, 176) right of it ((28, 112, 131) and (115, 120, 122)
// when disabled), and the "ui_slider_thumb_phone" picture at half size (half
// opaque when disabled). Its value box tells an SxSliderBase of Return.
class SxSliderLookAndFeel : public juce::LookAndFeel_V2
{
public:
    SxSliderLookAndFeel();

    void drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                    float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                                    juce::Slider& slider) override;
    void drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                               float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                               juce::Slider& slider) override;
    juce::Label* createSliderTextBox(juce::Slider& slider) override;
    int getSliderPopupPlacement(juce::Slider& slider) override;
};

// The shared look-and-feel, created on first use and kept for the whole run.
SxSliderLookAndFeel& getSharedSliderLookAndFeel();

// A slider's value box: ignores the mouse wheel; after the stock handling of
// Return it tells its slider (when that is an SxSliderBase still alive).
class SxSliderLabelComp : public juce::Label
{
public:
    explicit SxSliderLabelComp(juce::Slider& owner);

    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void textEditorReturnKeyPressed(juce::TextEditor& editor) override;

private:
    juce::Component::SafePointer<juce::Slider> slider;
};
