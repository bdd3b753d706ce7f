#include "RenderThread.h"

#include "CanvasCopy.h"
#include "LayerManager.h"

namespace
{
    class RenderPreviewCompleteMessage : public juce::CallbackMessage
    {
    public:
        RenderPreviewCompleteMessage(juce::WeakReference<RenderThread::Client> renderClient, RenderThread& renderThread)
            : client(std::move(renderClient)), thread(renderThread)
        {
        }

        void messageCallback() override
        {
            // The client owns the thread: while it exists, so does the thread.
            if (RenderThread::Client* target = client.get())
                target->renderThreadFinished(thread);
        }

    private:
        juce::WeakReference<RenderThread::Client> client;
        RenderThread& thread;
    };
} // namespace

RenderThread::RenderThread(LayerManager& layerStack, const SxBounds& renderRegion, Client& renderClient)
    : juce::Thread("Rendering..."), layers(layerStack), region(renderRegion), client(&renderClient)
{
}

RenderThread::~RenderThread()
{
    stopThread(-1);
}

void RenderThread::run()
{
    result = layers.render(&region, false, false);
    resultCopy = makeCanvasCopy(result);
    (new RenderPreviewCompleteMessage(client, *this))->post();
}
