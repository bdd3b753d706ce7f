#pragma once

#include "MessagePump.h"
#include "PuzzlePieces.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace testing_support
{
    // The program's main window with its main component on the screen, its
    // settings in a private folder, and "photo.png" (240 x 160) in `folder`
    // ready to open. Needs a display (Xvfb).
    class ProgramWindowFixture : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            PngSpec spec;
            spec.width = 240;
            spec.height = 160;
            writeFile(folder / "photo.png", encodePng(spec));
            window = std::make_unique<VoskMainWindow>(makeComponent());
            ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
        }

        void TearDown() override { window.reset(); }

        // The main component the window shows: the product's, unless a test
        // works with a product definition of its own.
        virtual std::unique_ptr<GenericAppComponent> makeComponent()
        {
            return std::make_unique<ZarnelloAppComponent>();
        }

        GenericAppComponent& component() { return window->getMainComponent(); }

        bool waitForRenders()
        {
            return dispatchMessagesUntil([&] { return !component().isRenderInProgress(); });
        }

        // Opens "photo.png" and waits for its first render to end.
        void openPhoto()
        {
            component().openImage(juce::File(juce::String((folder / "photo.png").string())), false);
            ASSERT_TRUE(waitForRenders());
        }

        // The first layer of that type in the stack, or null.
        template <typename Type> Type* findLayer()
        {
            LayerManager& layers = component().getDocument().getLayers();
            for (int i = 0; i < layers.getNumLayers(); ++i)
                if (auto* layer = dynamic_cast<Type*>(layers.getLayer(i)))
                    return layer;
            return nullptr;
        }

        // Replaces the jigsaw's cut with two 90 x 90 pieces side by side, each showing
        // "photo.png" whole (the runner has no pack to cut with).
        static void giveTwoPieces(PuzzlePieces& pieces)
        {
            pieces.needsTileGeneration = false;
            pieces.tiles.clear();
            for (int i = 0; i < 2; ++i)
            {
                std::unique_ptr<PhotoJoinerPlacement> piece = pieces.createPlacement();
                piece->center = { 60.0f + 100.0f * static_cast<float>(i), 80.0f };
                piece->size = { 90.0f, 90.0f };
                piece->imagePlacement = SxPlacement({ 119.5f, 79.5f }, { 240.0f, 160.0f }, 0.0);
                piece->updateCorners();
                pieces.tiles.push_back(std::move(piece));
            }
        }

        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        TemporaryFolder folder;
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace testing_support
