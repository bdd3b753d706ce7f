/*
 * Renders on a worker thread and reports the end through a posted message, which carries the
 * thread's number so that the client can recognise a late message from a thread it has already
 * dropped.
 */
#include "RenderThread.h"

#include "CanvasCopy.h"
#include "LayerManager.h"

#include <atomic>

namespace
{
    class RenderPreviewCompleteMessage : public juce::CallbackMessage
    {
    public:
        RenderPreviewCompleteMessage(juce::WeakReference<RenderThread::Client> renderClient, juce::uint64 number)
            : client(std::move(renderClient)), threadNumber(number)
        {
        }

        void messageCallback() override
        {
            if (RenderThread::Client* target = client.get())
                target->renderThreadFinished(threadNumber);
        }

    private:
        juce::WeakReference<RenderThread::Client> client;
        const juce::uint64 threadNumber;
    };

    // Incremented before use, so the first thread gets 1 and no thread gets 0 in practice.
    std::atomic<juce::uint64> lastThreadNumber { 0 };
} // namespace

RenderThread::RenderThread(LayerManager& layerStack, const SxBounds& renderRegion, Client& renderClient)
    : juce::Thread("Rendering..."), layers(layerStack), region(renderRegion), client(&renderClient),
      number(++lastThreadNumber)
{
}

RenderThread::~RenderThread()
{
    // -1 waits without a time limit, and run does not check for an early exit, so this can last a
    // whole render.
    stopThread(-1);
}

void RenderThread::run()
{
    // Both results are stored before the message is posted, so they are complete when the client
    // reads them.
    result = layers.render(&region, false, false);
    resultCopy = makeCanvasCopy(result);
    (new RenderPreviewCompleteMessage(client, number))->post();
}
