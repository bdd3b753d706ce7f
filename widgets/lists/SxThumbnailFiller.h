#pragma once

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>
#include <vector>

class SxKitImages;

// Decodes a list's missing thumbnails on the kit's worker thread, in the
// order given (visible rows first), and hands each picture to `deliver` on
// the message thread, one posted message per picture; an item that decodes
// to nothing is skipped. Whether the receiver still exists is `deliver`'s
// business (it holds a weak reference).
// The owner removes the job from the worker (waiting for it) before the
// image store or the owner goes; messages already posted then still arrive.
class SxThumbnailFiller : public juce::ThreadPoolJob
{
public:
    struct Item
    {
        int index = 0;
        // The pack item's name (unused for the owner's bytes).
        juce::String name;
    };
    using Deliver = std::function<void(int index, juce::Image picture)>;
    // Runs on the worker thread; touches nothing the message thread changes.
    using Decode = std::function<juce::Image(const Item& item)>;

    // Pack items of `group` from `images` (not owned; must outlive the job),
    // or, with an empty group, the owner's encoded bytes (shared, by index).
    SxThumbnailFiller(SxKitImages& images, const juce::String& group,
                      std::shared_ptr<const std::vector<juce::MemoryBlock>> data, std::vector<Item> order,
                      Deliver deliver);
    // Items whose pictures the owner's `decode` makes.
    SxThumbnailFiller(Decode decode, std::vector<Item> order, Deliver deliver);

    JobStatus runJob() override;

    // The picture of one item: decoded from the pack or from the bytes (through
    // the program's decoder list, so with its size limits); a null image when
    // it is missing, cannot be decoded or is too large. Any thread.
    static juce::Image decode(SxKitImages& images, const juce::String& group,
                              const std::vector<juce::MemoryBlock>* data, const Item& item);

private:
    const Decode decodeItem;
    const std::vector<Item> order;
    const Deliver deliver;
};
