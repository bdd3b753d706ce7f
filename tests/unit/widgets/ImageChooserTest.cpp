/*
 * Checks that a replacement chooser answers chooseImageFile() in place of the current dialog, and
 * that passing null brings the dialog back. The current chooser is shared by the whole program.
 */
#include "ImageChooser.h"

#include <gtest/gtest.h>

namespace
{
    // Answers at once with a fixed file, as a user would later.
    class AnsweringChooser : public ImageChooser
    {
    public:
        explicit AnsweringChooser(juce::File answer) : answer(std::move(answer)) {}
        // Calls back before returning, so the test may capture locals by reference and check them
        // straight away.
        void choose(const juce::File&, Callback onChosen) override { onChosen(answer); }

    private:
        juce::File answer;
    };
}

TEST(ImageChooser, ReplacementAnswersInPlaceOfTheDialogUntilRemoved)
{
    ImageChooser& dialog = ImageChooser::getCurrent();
    // The empty file must reach the callback too, like a real choice.
    for (const juce::File& answer : { juce::File("/tmp/photo.jpg"), juce::File() })
    {
        ImageChooser::replaceCurrent(std::make_unique<AnsweringChooser>(answer));
        EXPECT_NE(&ImageChooser::getCurrent(), &dialog);
        int calls = 0;
        juce::File chosen("/somewhere/else");
        chooseImageFile(
            [&](const juce::File& file)
            {
                ++calls;
                chosen = file;
            });
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(chosen, answer);
    }
    // Has to come last, so that no replacement is left behind for other tests.
    ImageChooser::replaceCurrent(nullptr);
    EXPECT_EQ(&ImageChooser::getCurrent(), &dialog);
}
