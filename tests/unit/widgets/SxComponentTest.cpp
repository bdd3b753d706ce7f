/*
 * Checks who deletes a component's children, how an update travels down a component tree, and
 * where a mouse release during a modal state is reported. The child classes write into vectors and
 * counters owned by the test, so what happened can still be read after the children are gone. For
 * that reason the records are declared before the parents that fill them. Several children are
 * made with plain new and handed to a parent that is expected to delete them.
 */
#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxUIComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
    // A kit child that notes, as it is deleted, its name and whether it still
    // had a parent.
    class NotingChild : public SxComponent
    {
    public:
        // Holds references to the caller's records, which must outlive the child because its
        // destructor writes to them.
        NotingChild(const juce::String& name, std::vector<juce::String>& deletedNames, int& deletedWhileAttached)
            : SxComponent(name), deleted(deletedNames), attached(deletedWhileAttached)
        {
        }
        ~NotingChild() override
        {
            deleted.push_back(getName());
            // This has to be asked here: the juce::Component destructor, which runs after this
            // body, takes the component out of its parent itself and would hide the difference.
            if (getParentComponent() != nullptr)
                ++attached;
        }

    private:
        std::vector<juce::String>& deleted;
        int& attached;
    };

    // A kit child that counts the times it lost its parent while its bounds still
    // followed an expression.
    class DetachNotingChild : public SxComponent
    {
    public:
        explicit DetachNotingChild(int& followingWhenDetached) : SxComponent("child"), count(followingWhenDetached) {}
        void parentHierarchyChanged() override
        {
            // JUCE makes this call on removal as well as on adding, so the missing parent singles
            // out the removal. A positioner still in place at that moment means the bounds
            // expression was not dropped first.
            if (getParentComponent() == nullptr && getPositioner() != nullptr)
                ++count;
        }

    private:
        int& count;
    };

    // Stands in for a control in an update walk. It counts first and then runs an optional hook,
    // which may change the tree while the walk is under way.
    class CountingControl : public SxComponent
    {
    public:
        explicit CountingControl(const juce::String& name) : SxComponent(name) {}
        void update() override
        {
            ++updates;
            if (onUpdate)
                onUpdate();
        }

        int updates = 0;
        std::function<void()> onUpdate;
    };

    class CountingModelInput : public SxModelInputCallback
    {
    public:
        // Stores the sender instead of a bare count, so one comparison checks both the number of
        // calls and the component passed.
        void onModelInput(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };
} // namespace

TEST(SxComponentOwnership, ParentDeletesItsKitChildrenNewestFirstAfterDetachingThem)
{
    std::vector<juce::String> deleted;
    int deletedWhileAttached = 0;
    for (const bool plainContainer : { false, true })
    {
        SCOPED_TRACE(plainContainer ? "SxDeleteChildrenComponent" : "SxComponent");
        // The names are cleared for the second container, while the attached count runs on over
        // both, so one wrong detach in either keeps it above zero.
        deleted.clear();
        std::unique_ptr<juce::Component> parent;
        if (plainContainer)
            parent = std::make_unique<SxDeleteChildrenComponent>("parent");
        else
            parent = std::make_unique<SxComponent>("parent");
        for (const char* name : { "first", "second", "third" })
            parent->addAndMakeVisible(new NotingChild(name, deleted, deletedWhileAttached));

        // Deleting the parent must delete the three children in reverse order of adding: third,
        // second, first.
        parent.reset();
        EXPECT_EQ(deleted, (std::vector<juce::String> { "third", "second", "first" }));
        EXPECT_EQ(deletedWhileAttached, 0);
    }
}

TEST(SxComponentOwnership, ChildrenStopFollowingTheirParentNamingBoundsBeforeTheyAreDetached)
{
    int followingWhenDetached = 0;
    auto parent = std::make_unique<SxComponent>("parent");
    parent->setBounds(0, 0, 120, 40);
    std::vector<juce::Component*> children;
    for (int i = 0; i < 2; ++i)
    {
        children.push_back(new DetachNotingChild(followingWhenDetached));
        parent->addAndMakeVisible(children.back());
        sx::setBounds(*children.back(), "0, 0, parent.width, parent.height");
    }
    // Shows that the expressions took effect at 120 x 40, so the zero count at the end is not due
    // to children that never followed anything.
    for (const juce::Component* child : children)
        EXPECT_EQ(child->getBounds(), juce::Rectangle<int>(0, 0, 120, 40));

    // The expression names the parent's width and height, which have nothing to refer to once the
    // child is detached. The parent therefore has to drop the positioners before it removes the
    // children.
    parent.reset();
    EXPECT_EQ(followingWhenDetached, 0);
}

TEST(SxComponentOwnership, ChildRemovedBeforehandSurvivesItsParent)
{
    std::vector<juce::String> deleted;
    int deletedWhileAttached = 0;
    auto parent = std::make_unique<SxComponent>("parent");
    auto* kept = new NotingChild("kept", deleted, deletedWhileAttached);
    parent->addAndMakeVisible(kept);
    parent->addAndMakeVisible(new NotingChild("owned", deleted, deletedWhileAttached));

    parent->removeChildComponent(kept);
    // Ownership passes to the test once the child is out of the parent. This pointer is declared
    // after the records, so it is destroyed before them and the child's last note still finds its
    // vector.
    const std::unique_ptr<NotingChild> keptOwner(kept);
    parent.reset();

    EXPECT_EQ(deleted, std::vector<juce::String> { "owned" });
    EXPECT_EQ(kept->getName(), "kept");
    EXPECT_EQ(kept->getParentComponent(), nullptr);
}

TEST(SxUIComponentUpdate, ReachesControlsAtAnyDepthOnceEach)
{
    SxUIComponent panel("panel");
    auto* direct = new CountingControl("direct");
    auto* container = new juce::Component("plainContainer");
    auto* nested = new CountingControl("nested");
    panel.addAndMakeVisible(direct);
    panel.addAndMakeVisible(container);
    container->addAndMakeVisible(nested);

    // One call has to reach the direct child and also pass through a plain juce::Component, which
    // has no update of its own, to the control inside it.
    panel.update();

    EXPECT_EQ(direct->updates, 1);
    EXPECT_EQ(nested->updates, 1);
    // The plain container is not the panel's to delete.
    panel.removeChildComponent(container);
    // A plain juce::Component does not delete its children, so the nested control is detached and
    // deleted by hand before its container.
    container->removeChildComponent(nested);
    delete nested;
    delete container;
}

TEST(SxUIComponentUpdate, ControlDeletedByAnEarlierUpdateIsSkipped)
{
    SxUIComponent panel("panel");
    auto* deletedLater = new CountingControl("deletedLater");
    auto* deleting = new CountingControl("deleting");
    panel.addAndMakeVisible(deletedLater);
    panel.addAndMakeVisible(deleting); // last child: updated first
    deleting->onUpdate = [&]
    {
        // Both steps leave a pointer to a dead control in the list being walked, so the walk has
        // to notice the deletion before it calls that entry.
        panel.removeChildComponent(deletedLater);
        delete deletedLater;
        panel.addAndMakeVisible(new CountingControl("added"));
    };

    panel.update();

    EXPECT_EQ(deleting->updates, 1);
    // The children were deletedLater and deleting; with the first removed and a new one appended,
    // the new control sits at index 1.
    auto* added = dynamic_cast<CountingControl*>(panel.getChildComponent(1));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->updates, 0); // not in the walk's copy
}

TEST(SxComponentModalMouseUp, GoesToTheModelInputCallbackWhenOneIsSet)
{
    SxComponent component("modalPanel");
    component.inputAttemptOnMouseUpWhenModal(); // no callback: nothing happens

    CountingModelInput callback;
    component.modelInputCallback = &callback;
    component.inputAttemptOnMouseUpWhenModal();
    // The recorder holds one entry, the component itself, so the earlier call without a callback
    // left no trace and the later one reported once.
    EXPECT_EQ(callback.senders, std::vector<juce::Component*> { &component });
}
