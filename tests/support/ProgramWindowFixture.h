#pragma once

#include "MessagePump.h"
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
            window = std::make_unique<VoskMainWindow>(std::make_unique<ZarnelloAppComponent>());
            ASSERT_TRUE(dispatchMessagesUntil([&] { return window->isShowing(); }));
        }

        void TearDown() override { window.reset(); }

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

        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        TemporaryFolder folder;
        std::unique_ptr<VoskMainWindow> window;
    };
} // namespace testing_support
