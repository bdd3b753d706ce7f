#pragma once

#include "SxBounds.h"

#include <juce_events/juce_events.h>
#include <juce_graphics/juce_graphics.h>

class LayerManager;
class SxImageRgbaBytes;

// Renders a layer stack over a region of its preview on a worker thread
// ("Rendering..."), makes the framework copy the canvas draws from there too,
// and then posts a message that tells its client on the message thread. The
// message holds a weak reference to the client, so a client that is gone by
// then is not called. The stack must not be changed while the thread runs.
// The destructor waits for the thread to end.
class RenderThread : public juce::Thread
{
public:
    class Client
    {
    public:
        virtual ~Client() = default;
        // The thread of this number has ended; message thread. The client's
        // running thread is that one only when the numbers agree (a thread
        // stopped before its message arrived has gone).
        virtual void renderThreadFinished(juce::uint64 threadNumber) = 0;

    private:
        JUCE_DECLARE_WEAK_REFERENCEABLE(Client)
    };

    RenderThread(LayerManager& layers, const SxBounds& region, Client& client);
    ~RenderThread() override;

    // Unique in the process.
    juce::uint64 getNumber() const { return number; }
    // The stack's result (it stays the stack's); null before the end or when nothing rendered.
    SxImageRgbaBytes* getResult() const { return result; }
    // A framework copy of the whole result; null before the end or when nothing rendered.
    const juce::Image& getResultCopy() const { return resultCopy; }

    void run() override;

private:
    LayerManager& layers;
    const SxBounds region;
    juce::WeakReference<Client> client;
    const juce::uint64 number;
    SxImageRgbaBytes* result = nullptr;
    juce::Image resultCopy;
};
