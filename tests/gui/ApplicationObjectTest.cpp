// The application object and the main component asking each other: files the
// system hands over, a suspend and resume, and a quit asked by the component.
#include "GenericApplication.h"
#include "MessagePump.h"
#include "TestFiles.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class RecordingComponent : public ZarnelloAppComponent
    {
    public:
        void openFiles(const juce::StringArray& files) override { opened.push_back(files); }
        void applicationResumed() override
        {
            auto* application = dynamic_cast<GenericApplication*>(juce::JUCEApplicationBase::getInstance());
            resumedWhileSuspended.push_back(application != nullptr && application->isSuspended());
        }

        std::vector<juce::StringArray> opened;
        std::vector<bool> resumedWhileSuspended;
    };

    // The program's application object with its window up; a quit the system
    // asks for is only counted.
    class TestApplication : public GenericApplication
    {
    public:
        std::unique_ptr<GenericAppComponent> createMainComponent() override
        {
            return std::make_unique<RecordingComponent>();
        }
        void systemRequestedQuit() override { ++quitRequests; }

        int quitRequests = 0;
    };

    class ApplicationObjectTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr)
                << "no display: run under Xvfb";
            application = std::make_unique<TestApplication>();
            application->initialise({});
            ASSERT_NE(application->getMainComponent(), nullptr);
            ASSERT_TRUE(dispatchMessagesUntil([&] { return application->getMainComponent()->isShowing(); }));
        }

        void TearDown() override
        {
            if (application != nullptr)
                application->shutdown();
            application.reset();
            // The application's own look went with it: the runner's comes back.
            juce::LookAndFeel::setDefaultLookAndFeel(&runnersLook);
        }

        RecordingComponent& component() { return dynamic_cast<RecordingComponent&>(*application->getMainComponent()); }

        juce::LookAndFeel& runnersLook = juce::LookAndFeel::getDefaultLookAndFeel();
        TemporaryFolder config;
        ScopedEnvironment configHome { "XDG_CONFIG_HOME", config.path().c_str() };
        std::unique_ptr<TestApplication> application;
    };
} // namespace

TEST_F(ApplicationObjectTest, FilesAndAResumeReachTheMainComponent)
{
    const juce::StringArray files { "/photos/one.jpg", "/photos/two words.png" };
    application->openFileList(files);
    ASSERT_EQ(component().opened.size(), 1u);
    EXPECT_EQ(component().opened[0], files);

    EXPECT_FALSE(application->isSuspended());
    application->suspended();
    EXPECT_TRUE(application->isSuspended());
    application->resumed();
    EXPECT_EQ(component().resumedWhileSuspended, std::vector<bool> { true }) << "told before the flag clears";
    EXPECT_FALSE(application->isSuspended());
}

TEST_F(ApplicationObjectTest, TheMainComponentAsksToQuitAsTheSystemDoes)
{
    component().requestQuit();
    EXPECT_EQ(application->quitRequests, 1);
}
