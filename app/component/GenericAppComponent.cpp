#include "GenericAppComponent.h"

#include "AdjustColumn.h"
#include "ColumnSlide.h"
#include "CropFlow.h"
#include "Folders.h"
#include "LayerToolRow.h"
#include "MainScreen.h"
#include "OneShotTimers.h"

namespace
{
    GenericAppComponent* instance = nullptr;
}

GenericAppComponent::GenericAppComponent()
{
    instance = this;
    SxAppHost::setInstance(this);
    LayerApplication::setInstance(&layerAnswers);
    ProductInfo::install(&productAnswers);
    // The main look (the process default), not the main window's.
    setLookAndFeel(&juce::LookAndFeel::getDefaultLookAndFeel());
}

GenericAppComponent::~GenericAppComponent()
{
    timers.reset();
    cropFlow.reset();
    if (screen != nullptr)
        screen->effectColumn->removeComponentListener(this);
    if (document != nullptr)
        for (Layer* layer : document->getLayers().getLayers())
            layer->destroyUI();
    adjustColumn.reset();
    columnSlide.reset();
    screen.reset();
    tooltipWindow.reset();
    if (document != nullptr)
        document->setOwner(nullptr);
    document.reset();
    if (LayerApplication::getInstance() == &layerAnswers)
        LayerApplication::setInstance(nullptr);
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

    document = std::make_unique<PhotoDocument>(categories);
    document->setOwner(this);
    registerLayerTypes(categories);
    if (usesLayers())
        installDefaultPresets(false);
}

juce::String GenericAppComponent::getApplicationName()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        return application->getApplicationName();
    return getProductName();
}
