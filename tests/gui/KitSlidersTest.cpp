/*
 * Checks when sliders, labels and editors write a value and when they tell their listeners, which
 * are separate events here. The labelled slider writes its bound float once, at the release, while
 * the pro slider writes it at each drag step; both report the change later, through the message
 * loop. Tests therefore pump until a report has come, and a little longer where a further one must
 * not come. Spies count the reports, and ProSliderScene builds the row that two of the tests use.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxHiddenMouseDown.h"
#include "SxLabelSliderPro.h"
#include "SxSlider.h"
#include "SxTextEditor.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // Value changes and Return presses arrive by separate interfaces, so a test can tell a Return
    // that changed nothing from one that did.
    struct SliderSpy : juce::Slider::Listener, SxSliderReturnListener
    {
        void sliderValueChanged(juce::Slider* slider) override
        {
            ++changes;
            lastSlider = slider;
        }
        void sliderTextBoxReturnKeyPressed(juce::Slider*) override { ++returns; }
        int changes = 0;
        int returns = 0;
        juce::Slider* lastSlider = nullptr;
    };

    // Listens to nested children as kit containers do: a press hidden by a
    // slider is not counted.
    struct AncestorSpy : juce::MouseListener
    {
        void mouseDown(const juce::MouseEvent& e) override
        {
            // Only presses are filtered; drags and releases count even when the press that began
            // them was hidden.
            if (!sx::isHiddenMouseDown(e))
                ++downs;
        }
        void mouseDrag(const juce::MouseEvent&) override { ++drags; }
        void mouseUp(const juce::MouseEvent&) override { ++ups; }
        int downs = 0, drags = 0, ups = 0;
    };

    struct LabelSpy : juce::Label::Listener, SxLabelReturnListener
    {
        void labelTextChanged(juce::Label*) override { ++changes; }
        void labelReturnKeyPressed(juce::Label*) override { ++returns; }
        int changes = 0, returns = 0;
    };

    struct FocusSpy : SxTextEditorFocusListener
    {
        void textEditorFocusGained(juce::TextEditor&) override { ++gains; }
        int gains = 0;
    };

    juce::Point<int> thumbOf(SxSliderBase& slider)
    {
        const double proportion = slider.valueToProportionOfLength(slider.getValue());
        const int indent = slider.getLookAndFeel().getSliderThumbRadius(slider);
        // The thumb's centre travels between the two indents, not over the full width. With a
        // width of 200, an indent of 10 and a proportion of 0.5 it lies at 10 + 0.5 x 180 = 100.
        return { indent + juce::roundToInt(proportion * (slider.getWidth() - 2 * indent)), slider.getHeight() / 2 };
    }

    void typeText(juce::Component& component, const juce::String& text)
    {
        for (const auto c : text)
            pressKey(component, juce::KeyPress(static_cast<int>(c), 0, c));
    }

    // A pro slider row on a panel in a window: 0 to 1 in hundredths, bound to
    // a float, its changes told to `owner`.
    struct ProSliderScene
    {
        ProSliderScene(const juce::String& name, const juce::String& caption, float start)
            : row(new SxLabelSliderPro(name, nullptr, caption)), bound(start)
        {
            panel.setSize(400, 80);
            panel.addAndMakeVisible(row);
            row->setBounds(0, 0, 300, 34);
            row->setRange(0.0, 1.0, 0.01);
            // The binding has to be in place before update(), which brings the slider to the start
            // value. The owner is added after that, so the set-up is not counted as a change.
            row->innerSlider->boundFloat = &bound;
            row->update();
            row->addListener(&owner);
            window = std::make_unique<TestWindow>(panel);
        }
        // A JUCE component does not delete its children, so the row is deleted here, while the
        // float and the listener it points to still exist.
        ~ProSliderScene() { deleteChildrenLastFirst(panel); }

        FakeHost host;
        juce::Component panel;
        SxLabelSliderPro* row;
        float bound;
        SliderSpy owner;
        std::unique_ptr<TestWindow> window;
        MouseDriver mouse;
    };
} // namespace

TEST(KitSliders, LabelledSliderWritesOnceOnRelease)
{
    FakeHost host;
    juce::Component panel;
    panel.setSize(400, 60);
    auto* row = new SxLabelSlider("pieceSizeSlider", nullptr, "Piece Size");
    panel.addAndMakeVisible(row);
    float bound = 0.5f;
    row->innerSlider->boundFloat = &bound;
    SliderSpy spy;
    row->addListener(&spy);
    AncestorSpy ancestor;
    panel.addMouseListener(&ancestor, true);
    TestWindow window(panel);
    MouseDriver mouse;
    auto& slider = *row->innerSlider;

    // The drag starts on the thumb, since a press elsewhere on the track could already move the
    // value.
    const auto start = thumbOf(slider);
    mouse.press(slider, start);
    mouse.dragTo(slider, start + juce::Point<int>(40, 0));
    mouse.dragTo(slider, start + juce::Point<int>(80, 0));
    EXPECT_FLOAT_EQ(bound, 0.5f) << "nothing is written during the drag";
    EXPECT_EQ(spy.changes, 0);
    mouse.release(slider, start + juce::Point<int>(80, 0));
    // The float is written within the release, but the listener hears of it later, so only the
    // count below is waited for.
    EXPECT_GT(bound, 0.6f);
    EXPECT_FLOAT_EQ(bound, static_cast<float>(slider.getValue()));
    ASSERT_TRUE(pumpUntil([&] { return spy.changes == 1; }));
    EXPECT_EQ(spy.lastSlider, &slider);
    EXPECT_EQ(spy.lastSlider->getName(), "pieceSizeSlider");
    EXPECT_EQ(ancestor.downs, 0);
    EXPECT_GE(ancestor.drags, 2);
    EXPECT_EQ(ancestor.ups, 1);

    // A drag that ends where it began writes nothing and tells nobody.
    bound = -1.0f;
    // The first drag moved the thumb, so its place is worked out anew.
    const auto again = thumbOf(slider);
    mouse.press(slider, again);
    mouse.dragTo(slider, again + juce::Point<int>(-50, 0));
    mouse.dragTo(slider, again);
    mouse.release(slider, again);
    pumpFor(100); // a report would have come by now
    EXPECT_FLOAT_EQ(bound, -1.0f);
    EXPECT_EQ(spy.changes, 1);

    // A plain click on the caption (no slider drag) reaches the ancestor.
    mouse.click(panel, { 390, 55 });
    EXPECT_EQ(ancestor.downs, 1);
    deleteChildrenLastFirst(panel);
}

TEST(KitSliders, ProSliderTakesATypedNumber)
{
    ProSliderScene scene("textureStrengthSlider", "Texture", 0.2f);
    auto* box = scene.row->getNumberBox();
    auto* editor = box->getEditor();
    EXPECT_EQ(box->getNumberLabel()->getText(), "20");

    // Four characters at most, digits and signs only; Escape keeps the editor
    // open, Return writes the number within the box limits.
    struct Case
    {
        const char* typed;
        bool escapeFirst;
        const char* editorText;
        float bound;
        const char* shown;
    };
    // In the second case the length limit leaves 1234, which is cut to the box's 100 and stored as
    // 1.0. In the third the sign is kept, but -5 lies under 0. Each result differs from the one
    // before, starting at 0.2, so each Return has a change to report.
    const Case cases[] = {
        { "75", false, "75", 0.75f, "75" },
        { "12345a", true, "1234", 1.0f, "100" },
        { "-5", false, "-5", 0.0f, "0" },
    };
    int told = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        scene.mouse.click(*box, { 18, 9 });
        ASSERT_TRUE(pumpUntil([&] { return editor->hasKeyboardFocus(false); }));
        EXPECT_TRUE(box->getHighlight()->isVisible());
        typeText(*editor, c.typed);
        // The same editor serves each case, so this also shows that typing replaces the number it
        // opened with.
        EXPECT_EQ(editor->getText(), c.editorText);
        if (c.escapeFirst)
        {
            pressKey(*editor, juce::KeyPress(juce::KeyPress::escapeKey));
            pumpFor(50); // a closing editor would be gone by now
            EXPECT_TRUE(editor->isVisible());
        }
        pressKey(*editor, juce::KeyPress(juce::KeyPress::returnKey));
        ASSERT_TRUE(pumpUntil([&] { return !editor->isVisible(); }));
        EXPECT_FLOAT_EQ(scene.bound, c.bound);
        EXPECT_EQ(box->getNumberLabel()->getText(), c.shown);
        ++told;
        ASSERT_TRUE(pumpUntil([&] { return scene.owner.changes == told; }));
        EXPECT_EQ(scene.owner.lastSlider, scene.row->innerSlider);
        pumpFor(100); // a second report would have come by now
        EXPECT_EQ(scene.owner.changes, told) << "told once, after the focus loss";
    }
}

TEST(KitSliders, ProSliderFollowsTheDragAndReportsAtTheEnd)
{
    ProSliderScene scene("pieceStrengthSlider", "Strength", 0.5f);
    auto& slider = *scene.row->innerSlider;
    auto* caption = scene.row->getCaption();
    auto* background = scene.row->getNumberBox()->getBackground();
    auto& mouse = scene.mouse;

    // Hovering over the slider lights the caption and shows the number's background. The point
    // (380, 70) lies outside the 300 x 34 row and takes both back.
    mouse.moveTo(slider, thumbOf(slider));
    EXPECT_EQ(caption->findColour(juce::Label::textColourId), juce::Colour(87, 195, 211));
    EXPECT_TRUE(background->isVisible());
    mouse.moveTo(scene.panel, { 380, 70 });
    EXPECT_EQ(caption->findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));
    EXPECT_FALSE(background->isVisible());

    const auto start = thumbOf(slider);
    mouse.press(slider, start);
    float last = scene.bound;
    // The steps are distances from the start, so each goes 20 px further than the last. On a track
    // of 300 px that would be about 0.07, well over the range's step of 0.01, so the float must
    // grow each time.
    for (const int step : { 20, 40, 60 })
    {
        mouse.dragTo(slider, start + juce::Point<int>(step, 0));
        EXPECT_GT(scene.bound, last) << "written at step " << step;
        last = scene.bound;
    }
    pumpFor(50); // a report during the drag would have come by now
    EXPECT_EQ(scene.owner.changes, 0) << "nothing told during the drag";
    EXPECT_EQ(scene.row->getNumberBox()->getNumberLabel()->getText(),
              juce::String(juce::roundToInt(scene.bound * 100.0f)));
    mouse.release(slider, start + juce::Point<int>(60, 0));
    ASSERT_TRUE(pumpUntil([&] { return scene.owner.changes == 1; }));
    pumpFor(100); // a second report would have come by now
    EXPECT_EQ(scene.owner.changes, 1);
}

TEST(KitSliders, ReturnIsReportedByValueBoxesLabelsAndEditors)
{
    FakeHost host;
    juce::Component panel;
    panel.setSize(400, 120);

    auto* slider = new SxSliderBase("boxed");
    slider->setRange(0.0, 1.0);
    slider->setValue(0.4, juce::dontSendNotification);
    slider->setTextBoxStyle(juce::Slider::TextBoxLeft, false, 80, 20);
    panel.addAndMakeVisible(slider);
    slider->setBounds(0, 0, 300, 20);
    SliderSpy sliderSpy;
    slider->addListener(&sliderSpy);
    slider->addReturnListener(&sliderSpy);

    auto* label = new SxLabel("nameLabel", "Name");
    label->setEditable(true);
    panel.addAndMakeVisible(label);
    label->setBounds(0, 40, 200, 20);
    LabelSpy labelSpy;
    label->addListener(&labelSpy);
    label->addReturnListener(&labelSpy);

    auto* editor = new SxTextEditor("infoField");
    panel.addAndMakeVisible(editor);
    editor->setBounds(0, 80, 200, 20);
    FocusSpy focusSpy;
    editor->addFocusListener(&focusSpy);

    TestWindow window(panel);

    slider->showTextBox();
    // The key press below is handed to the panel and has to reach the focused editor, so the focus
    // must have arrived first.
    ASSERT_TRUE(pumpUntil([&] { return juce::Component::getCurrentlyFocusedComponent() != nullptr; }));
    pressKey(panel, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(pumpUntil([&] { return sliderSpy.returns == 1; }));
    pumpFor(50); // a value change by the Return would have come by now
    // Return on an untouched text is reported, yet the value must come through unchanged and
    // without a change report.
    EXPECT_EQ(sliderSpy.changes, 0);
    EXPECT_DOUBLE_EQ(slider->getValue(), 0.4);

    // The first round presses Return without typing, which is a Return but not a change. In the
    // second the typed s replaces Name, so both counts grow.
    label->showEditor();
    ASSERT_NE(label->getCurrentTextEditor(), nullptr);
    pressKey(panel, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(pumpUntil([&] { return labelSpy.returns == 1; }));
    EXPECT_EQ(labelSpy.changes, 0);
    label->showEditor();
    ASSERT_NE(label->getCurrentTextEditor(), nullptr);
    typeText(panel, "s");
    pressKey(panel, juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(pumpUntil([&] { return labelSpy.returns == 2; }));
    EXPECT_EQ(labelSpy.changes, 1);
    EXPECT_EQ(label->getText(), "s") << "the editor opens with its text selected";

    editor->grabKeyboardFocus();
    EXPECT_EQ(focusSpy.gains, 0) << "arrives through the message queue";
    ASSERT_TRUE(pumpUntil([&] { return focusSpy.gains == 1; }));
    // The controls are deleted while the window and the spies they report to still exist.
    deleteChildrenLastFirst(panel);
}
