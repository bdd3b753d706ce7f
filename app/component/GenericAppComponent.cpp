#include "GenericAppComponent.h"

#include "Folders.h"
#include "GenericApplication.h"
#include "LayerRegistry.h"
#include "PhotoDocument.h"
#include "PluginStart.h"
#include "ProductDefinition.h"

#include <unistd.h>

namespace
{
    GenericAppComponent* instance = nullptr;
}

GenericAppComponent::GenericAppComponent()
{
    instance = this;
    SxAppHost::setInstance(this);
    ProductInfo::install(&productAnswers);
    // The main look (the process default), not the main window's.
    setLookAndFeel(&juce::LookAndFeel::getDefaultLookAndFeel());
}

GenericAppComponent::~GenericAppComponent()
{
    hostedSession.reset();
    if (photoDocument != nullptr)
    {
        photoDocument.reset();
        LayerRegistry::layers().clear();
    }
    setLookAndFeel(nullptr);
    if (&ProductInfo::get() == &productAnswers)
        ProductInfo::install(nullptr);
    if (SxAppHost::getInstance() == this)
        SxAppHost::setInstance(nullptr);
    if (instance == this)
        instance = nullptr;
}

GenericAppComponent* GenericAppComponent::getInstance()
{
    return instance;
}

void GenericAppComponent::initialiseSession()
{
    const std::vector<std::string> arguments = GenericApplication::argumentsOfThisStart();
    if (isHostDetectionEnabled())
        hostKind = platform::detectHostKind(arguments);
    settings = std::make_unique<AppSettings>(platform::settingsFile());
    useImageLocation = settings->getUseImageLocation();
    lastVersionNumber = settings->getLastVersionNumber();
    settings->set(AppSettings::lastVersionNumber, AppSettings::currentVersionNumber);

    registerLayerTypes(effects);
    photoDocument = std::make_unique<PhotoDocument>(effects);
    if (!isHost(HostKind::anyHost))
        return;
    const ExchangePaths paths = ExchangePaths::forUser();
    startHostSession(hostKind, paths);
    // The process entry has checked a start by the plug-in already.
    if (hostedSession->isFilterHost() && !platform::isPluginStart(arguments))
        checkFilterHostFiles(paths);
}

void GenericAppComponent::startHostSession(int kind, const ExchangePaths& paths)
{
    hostKind = kind;
    HostedSession::Owner& owner = *this;
    hostedSession = std::make_unique<HostedSession>(hostKind, paths, owner);
}

void GenericAppComponent::checkFilterHostFiles(const ExchangePaths& paths) const
{
    if (const int refused = PluginStart::check(paths))
        _exit(refused);
}

void GenericAppComponent::onInitializeComplete()
{
    if (hostedSession == nullptr || !hostedSession->isFilterHost())
        return;
    juce::Timer::callAfterDelay(HostedSession::loadDelayMilliseconds,
                                [component = juce::Component::SafePointer<GenericAppComponent>(this)]
                                {
                                    if (component != nullptr && component->hostedSession != nullptr)
                                        component->hostedSession->loadAtStart();
                                });
}

void GenericAppComponent::openImage(const juce::File& file, bool replaceWork)
{
    juce::ignoreUnused(replaceWork);
    if (photoDocument != nullptr)
        photoDocument->openImage(file);
}

void GenericAppComponent::saveImage()
{
    if (hostedSession != nullptr)
        hostedSession->saveImage();
}

void GenericAppComponent::quitWithoutApplying()
{
    if (hostedSession != nullptr)
        hostedSession->quitWithoutApplying();
}

bool GenericAppComponent::confirmQuitWhileHosted()
{
    if (hostedSession == nullptr)
        return true;
    hostedSession->showQuitAlert(this);
    return false;
}

void GenericAppComponent::controlChanged(juce::Component* sender)
{
    if (hostedSession != nullptr)
        hostedSession->handleQuitAlertAnswer(sender);
}

void GenericAppComponent::quitWith(int exitCode)
{
    juce::JUCEApplicationBase::getInstance()->setApplicationReturnValue(exitCode);
    juce::JUCEApplicationBase::quit();
}

juce::String GenericAppComponent::getApplicationName()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        return application->getApplicationName();
    return getProductName();
}
