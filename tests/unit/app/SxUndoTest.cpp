/*
 * Runs the undo history through short scripts of pushes, undos and redos, then checks what a
 * snapshot of the layer stack stores and how counting snapshots affects the settings. Snapshots
 * carry just a one-letter name, so the letters given back show where the cursor went. The history
 * holds five snapshots and its cursor stands on the current one.
 */
#include "SxUndo.h"
#include "AppSettings.h"
#include "LayerManager.h"
#include "StaticImageLayer.h"
#include "TestFiles.h"
#include "UndoSnapshot.h"

#include <gtest/gtest.h>

namespace
{
    SxPropertySet snapshotNamed(const juce::String& name)
    {
        SxPropertySet snapshot;
        snapshot.setString("name", name);
        return snapshot;
    }

    // The name of the snapshot a step gave back; "-" for an empty set.
    juce::String nameOf(const SxPropertySet& snapshot)
    {
        return snapshot.isEmpty() ? "-" : snapshot.getValue("name");
    }

    struct UndoScript
    {
        const char* name;
        // Pushes are letters, "<" an undo, ">" a redo; each undo and redo
        // appends what it gave back.
        const char* steps;
        const char* results;
    };
} // namespace

TEST(SxUndo, StepsBackAndForthThroughTheLastFiveSnapshots)
{
    // In the first script C is current after the pushes, so the undos give B, A and then nothing.
    // The cursor stays on A, and the redos give B, C and nothing. With six pushes A falls out,
    // leaving E, D, C and B to step back through. In "AB<C><" the push of C replaces B, so the
    // redo finds nothing and the undo gives A.
    const UndoScript scripts[] = {
        { "three pushes, back to the start and forward to the end", "ABC<<<>>>", "BA-BC-" },
        { "six pushes keep the last five", "ABCDEF<<<<<", "EDCB-" },
        { "a push after an undo drops the redo branch", "AB<C><", "A-A" },
        { "an empty history gives nothing either way", "<>", "--" },
        { "undo at the oldest stays there", "AB<<<>", "A--B" },
        { "redo at the newest of a full history gives nothing", "ABCDE><>", "-DE" },
    };
    for (const auto& script : scripts)
    {
        SxUndo undo;
        juce::String results;
        for (const char* step = script.steps; *step != 0; ++step)
        {
            if (*step == '<')
                results << nameOf(undo.undo());
            else if (*step == '>')
                results << nameOf(undo.redo());
            else
                undo.push(snapshotNamed(juce::String::charToString(*step)));
        }
        EXPECT_EQ(results, script.results) << script.name;
    }
}

// What enables the undo and redo buttons: each says whether its step gives a
// snapshot back, after every step of every script.
TEST(SxUndo, CanUndoAndCanRedoForetellWhetherTheStepGivesASnapshot)
{
    // These scripts also step past both ends and start with steps on an empty history, where a
    // button enabled wrongly would show.
    const char* const scripts[] = { "ABC<<<>>>", "ABCDEF<<<<<>>>>>>", "AB<C><<", "<>", "<A<>", "A<>B<<>>" };
    for (const char* script : scripts)
    {
        SxUndo undo;
        int step = 0;
        const auto check = [&]
        {
            // The steps are tried on copies, as undo() and redo() move the cursor and would upset
            // the rest of the script.
            SxUndo back = undo, forward = undo;
            EXPECT_EQ(undo.canUndo(), !back.undo().isEmpty()) << script << " after step " << step;
            EXPECT_EQ(undo.canRedo(), !forward.redo().isEmpty()) << script << " after step " << step;
        };
        // Covers the empty history before the first step.
        check();
        for (const char* c = script; *c != 0; ++c, ++step)
        {
            if (*c == '<')
                undo.undo();
            else if (*c == '>')
                undo.redo();
            else
                undo.push(snapshotNamed(juce::String::charToString(*c)));
            check();
        }
    }
}

TEST(SxUndo, ResetEmptiesTheHistory)
{
    SxUndo undo;
    for (const char* name : { "A", "B", "C" })
        undo.push(snapshotNamed(name));
    undo.undo();
    undo.reset();
    // A cursor of -1 means an empty history; the first push after a reset moves it to 0.
    EXPECT_EQ(undo.getCursor(), -1);
    EXPECT_EQ(nameOf(undo.redo()), "-");
    undo.push(snapshotNamed("D"));
    EXPECT_EQ(undo.getCursor(), 0);
    EXPECT_EQ(undo.getTop(), 0);
    // The only snapshot is the current state itself, so there is nothing before it to go back to.
    EXPECT_EQ(nameOf(undo.undo()), "-");
    EXPECT_EQ(nameOf(undo.redo()), "-");
}

TEST(SxUndo, ASnapshotIsACopyOfWhatWasPushed)
{
    SxUndo undo;
    SxPropertySet a = snapshotNamed("A");
    undo.push(a);
    undo.push(snapshotNamed("B"));
    // Changes first the set that was pushed, then one that was given back. Neither may reach the
    // history, so the names still come out as A and B.
    a.setString("name", "changed");
    EXPECT_EQ(nameOf(undo.undo()), "A");
    auto restored = undo.redo();
    restored.setString("name", "changed");
    EXPECT_EQ(nameOf(undo.undo()), "A");
    EXPECT_EQ(nameOf(undo.redo()), "B");
}

TEST(UndoSnapshot, CarriesTheActiveLayerOnlyWithExactlyOneSelected)
{
    LayerManager stack;
    std::vector<Layer*> layers;
    for (int i = 0; i < 3; ++i)
        layers.push_back(stack.appendLayer(std::make_unique<StaticImageLayer>()));

    stack.selectLayer(layers[2], true);
    const SxPropertySet one = UndoSnapshot::take(stack);
    EXPECT_EQ(one.getIntValue("LayerCount"), 2); // the photo layer is not stored
    ASSERT_TRUE(one.containsKey("ActiveUndoLayer"));
    // The position in the stack counted from 0 with the photo layer included, so it can equal the
    // number of stored layers.
    EXPECT_EQ(one.getIntValue("ActiveUndoLayer"), 2);

    // Adds to the selection instead of replacing it, which makes two selected layers.
    stack.setLayerSelected(layers[1], true);
    const SxPropertySet two = UndoSnapshot::take(stack);
    EXPECT_EQ(two.getIntValue("LayerCount"), 2);
    EXPECT_FALSE(two.containsKey("ActiveUndoLayer"));

    stack.selectLayer(nullptr, true);
    EXPECT_FALSE(UndoSnapshot::take(stack).containsKey("ActiveUndoLayer"));
    // With nothing selected the snapshot still has content, so it cannot be mistaken for the empty
    // set undo() gives when there is no step.
    EXPECT_FALSE(UndoSnapshot::take(stack).isEmpty());
}

TEST(UndoSnapshot, TheSecondSnapshotMarksTheProjectChanged)
{
    testing_support::TemporaryFolder folder;
    AppSettings settings(folder / "settings.plist");
    settings.setBool(AppSettings::freshProject, true);

    UndoSnapshot::count(settings);
    EXPECT_EQ(settings.getFreshProjectUndoCount(), 1);
    // The first count leaves the fresh mark as it was; the second clears it.
    EXPECT_EQ(settings.file().getValue(AppSettings::freshProject), "1");

    UndoSnapshot::count(settings);
    UndoSnapshot::count(settings);
    EXPECT_EQ(settings.getFreshProjectUndoCount(), 3);
    // The key itself is kept when its value is cleared, so it is checked apart from the value.
    EXPECT_TRUE(settings.file().containsKey(AppSettings::freshProject));
    EXPECT_EQ(settings.file().getValue(AppSettings::freshProject), "");
}
