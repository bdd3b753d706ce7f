#include "GenericAppComponent.h"

#include "Folders.h"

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
    settings = std::make_unique<AppSettings>(platform::settingsFile());
    useImageLocation = settings->getUseImageLocation();
    lastVersionNumber = settings->getLastVersionNumber();
    settings->set(AppSettings::lastVersionNumber, AppSettings::currentVersionNumber);
}

juce::String GenericAppComponent::getApplicationName()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        return application->getApplicationName();
    return getProductName();
}
