#pragma once

#include "Layer.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace testing_support
{
    // Where the renders of a GateLayer and its copies stop while the test holds
    // them, and what the test learns of them: how many renders ran, how many
    // ran at once at most, and whether a layer went while one of its renders ran.
    class RenderGate
    {
    public:
        // Renders that arrive wait until let through.
        void close()
        {
            const std::lock_guard<std::mutex> lock(mutex);
            closed = true;
        }
        // Every render passes, now and later.
        void open()
        {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                closed = false;
            }
            changed.notify_all();
        }
        // One waiting (or the next) render passes; the gate stays closed.
        void letOneThrough()
        {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                ++passes;
            }
            changed.notify_all();
        }

        int waitingRenders() const { return read(waiting); }
        int finishedRenders() const { return read(finished); }
        int mostRendersAtOnce() const { return read(mostAtOnce); }
        bool layerWentDuringItsRender() const { return read(wentDuringRender) != 0; }

        // Called by the layers.
        void pass()
        {
            std::unique_lock<std::mutex> lock(mutex);
            mostAtOnce = std::max(mostAtOnce, ++inside);
            ++waiting;
            changed.wait(lock, [this] { return !closed || passes > 0; });
            if (closed)
                --passes;
            --waiting;
        }
        void leave()
        {
            const std::lock_guard<std::mutex> lock(mutex);
            --inside;
            ++finished;
        }
        void layerWent(bool duringRender)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            wentDuringRender += duringRender ? 1 : 0;
        }

    private:
        int read(const int& value) const
        {
            const std::lock_guard<std::mutex> lock(mutex);
            return value;
        }

        mutable std::mutex mutex;
        std::condition_variable changed;
        bool closed = false;
        int passes = 0;
        int inside = 0;
        int waiting = 0;
        int finished = 0;
        int mostAtOnce = 0;
        int wentDuringRender = 0;
    };

    // A gate closed for a test's scope and opened when that ends, so that a
    // failing test leaves no render waiting; declare it after the window.
    struct ClosedGate
    {
        ClosedGate() { gate->close(); }
        ~ClosedGate() { gate->open(); }
        const std::shared_ptr<RenderGate> gate = std::make_shared<RenderGate>();
    };

    // An effect that copies what is below it, after passing its gate; its
    // copies share the gate.
    class GateLayer : public Layer
    {
    public:
        explicit GateLayer(std::shared_ptr<RenderGate> renderGate) : gate(std::move(renderGate)) {}
        ~GateLayer() override { gate->layerWent(rendering); }

        std::unique_ptr<Layer> createInstance() const override { return std::make_unique<GateLayer>(gate); }
        juce::String getDisplayName() const override { return "Gate Effect"; }

        void renderLayer(LayerRenderContext& context) override
        {
            rendering = true;
            gate->pass();
            Layer::renderLayer(context);
            outputImage->copyRegionFrom(*context.inputImage, context.bounds,
                                        { context.bounds.left, context.bounds.top });
            gate->leave();
            rendering = false;
        }

    private:
        const std::shared_ptr<RenderGate> gate;
        std::atomic<bool> rendering { false };
    };
} // namespace testing_support
