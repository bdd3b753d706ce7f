// A filter host's recorded step replayed by a product working without layers.
#include "ExchangeTestRequests.h"
#include "HostRecordFile.h"
#include "LayerManager.h"
#include "MessagePump.h"
#include "SxPropertySet.h"
#include "TestFiles.h"
#include "VoskMainWindow.h"
#include "ZarnelloAppComponent.h"

#include <gtest/gtest.h>

#include <optional>

using namespace testing_support;

namespace
{
    // Adds nothing to Layer but a display name, the one the recorded settings give as EffectName.
    // Finding that name at quit shows which effect was chosen.
    class MarkedEffect : public Layer
    {
    public:
        std::unique_ptr<Layer> createInstance() const override { return std::make_unique<MarkedEffect>(); }
        juce::String getDisplayName() const override { return "Marked"; }
    };

    // The product without layers, with a second category "Second" holding
    // the marked effect, started by the filter plug-in; what the document
    // holds when the program would quit is written down.
    class ReplayingComponent : public ZarnelloAppComponent
    {
    public:
        explicit ReplayingComponent(ExchangePaths exchangePaths) : paths(std::move(exchangePaths)) {}
        bool usesLayers() const override { return false; }
        // The base class registers first, so "Second" comes after its category and has index 1.
        // Index 0 is then made current, so that a 1 at quit can only come from the replay.
        void registerLayerTypes(EffectCategories& categories) override
        {
            ZarnelloAppComponent::registerLayerTypes(categories);
            categories.addCategory("Second", {});
            categories.addEffectToCategory(&marked);
            categories.setCurrentCategoryIndex(0);
        }
        // The host session starts once the base class has set up its own session.
        void initialiseSession() override
        {
            ZarnelloAppComponent::initialiseSession();
            startHostSession(HostKind::filterPlugin, paths);
        }

        // Empty until the program would quit, which makes it the condition the test waits on.
        std::optional<int> exitCode;
        // No valid index, so a quit that never came cannot look like a chosen category.
        int categoryAtQuit = -1;
        juce::String effectAtQuit, effectNameAtQuit;

    private:
        // Takes the place of the real exit, so the test process lives on. The state is copied at
        // this moment, and the names stay empty if the stack has no effect layer.
        void quitWith(int code) override
        {
            exitCode = code;
            categoryAtQuit = getEffectCategories().getCurrentCategoryIndex();
            if (const Layer* effect = getLayerStack()->getFirstEffectLayer())
            {
                effectAtQuit = effect->getDisplayName();
                effectNameAtQuit = effect->getLayerName();
            }
        }

        const ExchangePaths paths;
        MarkedEffect marked;
    };
} // namespace

// The category named after the host's product is chosen, the recorded effect
// takes the recorded settings, and the result goes back with that effect's
// settings alone.
TEST(HostReplayWithoutLayers, TheRecordedEffectTakesItsSettingsInTheProductsCategory)
{
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "no display: run under Xvfb";
    TemporaryFolder folder;
    // Set before the component is built, so that configuration kept under this variable lands in
    // the test folder.
    ScopedEnvironment configHome { "XDG_CONFIG_HOME", (folder / "config").c_str() };
    const ExchangePaths paths = ExchangePaths::in(folder / "data");
    ensureExchangeFolder(paths);
    ExchangeRequestRecord request = exchange_test::makeRequest(exchange_test::sevenLayouts[2], 60, 40);
    // The same text as the category registered above; this match is what selects the category.
    request.productName = "Second";
    SxPropertySet recorded;
    recorded.setString("layerName", "Replayed");
    recorded.setString("EffectName", "Marked");
    ASSERT_TRUE(exchange_test::writeRequestFiles(paths, request, recorded.createXml()->toString().toStdString()));

    auto owned = std::make_unique<ReplayingComponent>(paths);
    // The window takes over the component, so the reference is taken before the move and holds as
    // long as the window does.
    ReplayingComponent& component = *owned;
    VoskMainWindow window(std::move(owned));
    component.onInitializeComplete();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return component.exitCode.has_value(); }, 20000));
    EXPECT_EQ(*component.exitCode, 0);
    EXPECT_EQ(component.categoryAtQuit, 1);
    EXPECT_EQ(component.effectAtQuit, "Marked");
    EXPECT_EQ(component.effectNameAtQuit, "Replayed");

    // The result comes back in the same file that carried the request.
    HostRecordFile file = HostRecordFile::openForReading(paths.imageFile);
    ExchangeResultRecord result;
    ASSERT_TRUE(result.read(file));
    // The setting's value must be in the returned text, while LayerCount, which would mark a whole
    // stack, must not.
    EXPECT_NE(result.actionText.find("Replayed"), std::string::npos);
    EXPECT_EQ(result.actionText.find("LayerCount"), std::string::npos) << "the effect's settings, no stack";
}
