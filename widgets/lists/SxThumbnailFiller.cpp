/*
 * Runs through a fixed list of items on a pool thread, turns each into a picture and posts the
 * valid ones to the message thread. Both constructors end in the same state, a decode function, an
 * order and a receiver, so runJob needn't know where pictures come from.
 */
#include "SxThumbnailFiller.h"

#include "DefaultImageFormats.h"
#include "SxKitImages.h"

// The lambda holds its own share of the encoded bytes, keeping them alive as long as the job, but
// refers to `store` without owning it.
SxThumbnailFiller::SxThumbnailFiller(SxKitImages& store, const juce::String& groupName,
                                     std::shared_ptr<const std::vector<juce::MemoryBlock>> itemData,
                                     std::vector<Item> itemOrder, Deliver deliverPicture)
    : SxThumbnailFiller([&store, groupName, itemData](const Item& item)
                        { return decode(store, groupName, itemData.get(), item); },
                        std::move(itemOrder), std::move(deliverPicture))
{
}

SxThumbnailFiller::SxThumbnailFiller(Decode decodeFunction, std::vector<Item> itemOrder, Deliver deliverPicture)
    : juce::ThreadPoolJob("thumbnail filler"), decodeItem(std::move(decodeFunction)), order(std::move(itemOrder)),
      deliver(std::move(deliverPicture))
{
}

juce::Image SxThumbnailFiller::decode(SxKitImages& store, const juce::String& groupName,
                                      const std::vector<juce::MemoryBlock>* itemData, const Item& item)
{
    // A group name takes precedence: the bytes are then not looked at.
    if (groupName.isNotEmpty())
        return store.getPackImage(groupName, item.name);
    // With three blocks, indexes 0 to 2 pass and 3 gives a null image.
    if (itemData == nullptr || item.index < 0 || item.index >= static_cast<int>(itemData->size()))
        return {};
    const juce::MemoryBlock& bytes = (*itemData)[static_cast<size_t>(item.index)];
    return DefaultImageFormats::loadFrom(bytes.getData(), bytes.getSize());
}

juce::ThreadPoolJob::JobStatus SxThumbnailFiller::runJob()
{
    for (const Item& item : order)
    {
        // Checked between items, so a job told to stop still finishes the decode in progress.
        if (shouldExit())
            break;
        juce::Image picture = decodeItem(item);
        if (!picture.isValid())
            continue;
        // The message carries its own copies of the callback, index and picture, because it may
        // run after the job is deleted.
        juce::MessageManager::callAsync([deliverTo = deliver, index = item.index, picture]
                                        { deliverTo(index, picture); });
    }
    return jobHasFinished;
}
