/*
 * Fills either an owned content or a given host with controls through the one pointer content, so
 * the row methods need not know which it is. makeContent() or setControlHost() comes first, then
 * the rows, then show() for an owned content. An open box ends through close(), which deletes at
 * once, or through takeDismissal(), which defers the deletion.
 */
#include "ToolCallout.h"

#include "SxAppHost.h"
#include "SxDeferredDelete.h"

ToolCallout::~ToolCallout()
{
    close();
}

SxLayoutComponent& ToolCallout::makeContent(int width, int height)
{
    close();
    ownContent = std::make_unique<SxLayoutComponent>(false);
    ownContent->setSize(width, height);
    content = ownContent.get();
    controlHost = false;
    return *ownContent;
}

void ToolCallout::show(juce::Component& main, juce::Rectangle<int> target, const juce::String& name,
                       SxControlChangedCallback& owner)
{
    if (ownContent == nullptr)
        return;
    box = std::make_unique<SxCallOutBox>(*ownContent, target, &main, false);
    box->callback = &owner;
    box->fillAlpha = fillAlpha;
    box->setName(name);
    if (SxAppHost* host = SxAppHost::getInstance())
        host->beginModalPanel(box.get(), false);
}

void ToolCallout::close()
{
    controls.clear();
    if (box != nullptr)
    {
        // Cleared first so that ending the modal state cannot report a dismissal to the owner.
        box->callback = nullptr;
        if (SxAppHost* host = SxAppHost::getInstance())
            host->endModalPanel(box.get());
    }
    // The box was built on a reference to ownContent, so it goes first.
    box.reset();
    if (ownContent != nullptr)
        content = nullptr;
    ownContent.reset();
}

bool ToolCallout::takeDismissal(const juce::Component* sender)
{
    if (sender == nullptr || sender != box.get())
        return false;
    controls.clear();
    content = nullptr;
    sx::deleteAfterCurrentMessage(box.release());
    sx::deleteAfterCurrentMessage(ownContent.release());
    return true;
}

void ToolCallout::setControlHost(SxLayoutComponent* host)
{
    close();
    content = host;
    controlHost = host != nullptr;
}

void ToolCallout::addRow(std::unique_ptr<juce::Component> control)
{
    // Recorded while the unique_ptr still holds the control. The safe pointer turns null once the
    // control is deleted, and updateControls() then passes over it.
    controls.emplace_back(control.get());
    content->addItem(control.release(), false);
}

void ToolCallout::addTwoColumnRow(std::unique_ptr<juce::Component> left, std::unique_ptr<juce::Component> right)
{
    controls.emplace_back(left.get());
    controls.emplace_back(right.get());
    content->addTwoColumnItem(left.release(), right.release(), false);
}

void ToolCallout::updateControls()
{
    for (const auto& control : controls)
        if (auto* updating = dynamic_cast<SxUpdateComponent*>(control.getComponent()))
            updating->update();
}
