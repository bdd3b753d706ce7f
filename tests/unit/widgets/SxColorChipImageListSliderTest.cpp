/*
 * Checks a row that joins a colour chip to a list of thumbnail images. Selecting by name changes
 * the list without a report, while a new colour is written to the bound variable and reported with
 * the chip as sender.
 */
#include "SxColorChipImageListSlider.h"
#include "FakeHost.h"
#include "MessagePump.h"
#include "SxColorPicker.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

namespace
{
    struct Recorder : public SxControlChangedCallback, public GenericImageListCallback
    {
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        void imageListItemChosen(GenericImageList*, int index) override { chosen.push_back(index); }
        std::vector<juce::Component*> senders;
        std::vector<int> chosen;
    };
} // namespace

TEST(SxColorChipImageListSlider, ForwardsSelectByNameSilentlyAndReportsItsChip)
{
    testing_support::FakeHost host;
    testing_support::TestImageStore store;
    juce::Image white(juce::Image::ARGB, 8, 8, true);
    for (const char* name : { "plain.png", "wave.png", "dots.png" })
        store.putPackImage("Thumbnail_Border", name, white);

    PackedColor colour = packColor(255, 0, 0, 0);
    SxColorChipImageListSlider row("border", nullptr, &colour);
    Recorder owner;
    row.callback = &owner;
    row.imageList->callback = &owner;
    row.imageList->setImageGroup("Thumbnail_Border");

    // Matches "wave.png", the second picture put in, so neither the folder nor the letter case
    // counts.
    row.selectByName("borders/Wave.png");
    EXPECT_EQ(row.imageList->getSelectedIndex(), 1);

    const PackedColor red = packColor(255, 255, 0, 0);
    row.colorChanged(row.chip, red);
    EXPECT_EQ(colour, red);
    EXPECT_EQ(owner.senders, std::vector<juce::Component*> { row.chip });
    EXPECT_EQ(row.chip->getColor(), red);

    // A choice reported through a posted message would arrive only now, so the queue is run before
    // silence is claimed.
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_TRUE(owner.chosen.empty());
}
