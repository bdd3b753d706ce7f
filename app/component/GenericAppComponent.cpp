#include "GenericAppComponent.h"

#include "AboutBox.h"
#include "FolderCleaning.h"
#include "Folders.h"
#include "UrlOpener.h"
#include "PreferencesSlide.h"
#include "SxPreferenceComponent.h"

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
    setApplicationCommandManagerToWatch(&commands.getManager());
}

GenericAppComponent::~GenericAppComponent()
{
    setApplicationCommandManagerToWatch(nullptr);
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

OnlineConfig GenericAppComponent::getOnlineConfig()
{
    return settings->getOnlineConfig(getProductName(), getBundleIdentifier());
}

void GenericAppComponent::openURL(const juce::String& url)
{
    UrlOpener::open(url);
}

void GenericAppComponent::showInfoWizard(std::vector<juce::Image> pages, const juce::String& key,
                                         const juce::String& link, juce::Point<float> pageSize,
                                         std::function<void()> onClosed)
{
    SxInfoWizardController::show({ std::move(pages), key, link, pageSize }, getOnlineConfig(), &wizardAnswers,
                                 std::move(onClosed));
}

juce::PopupMenu GenericAppComponent::getMenuForIndex(int index, const juce::String&)
{
    AppMenus::Options options;
    options.showsProjectMenuItems = showsProjectMenuItems();
    options.showsNewProjectMenuItem = showsNewProjectMenuItem();
    options.usesLayers = usesLayers();
    options.offersProductTips = offersProductTips();
    return AppMenus::build(AppMenus::entries(index, options), commands.getManager());
}

void GenericAppComponent::setToolbarEnabled(bool enabled)
{
    toolbarEnabled = enabled;
    commands.getManager().commandStatusChanged();
    menuItemsChanged();
}

AppCommandState GenericAppComponent::getCommandState()
{
    AppCommandState state;
    state.hostKind = hostKind;
    state.toolbarEnabled = toolbarEnabled;
    state.inToolMode = isInToolMode();
    state.canvasHasImage = hasImageOnCanvas();
    state.productName = getProductName();
    return state;
}

void GenericAppComponent::runCommand(juce::CommandID id, bool fromKeyPress)
{
    namespace ids = AppCommandIDs;
    switch (id)
    {
    case ids::savePreset:
        showSavePresetDialog();
        break;
    case ids::saveImage:
        saveImage();
        break;
    case ids::undo:
        undo();
        break;
    case ids::redo:
        redo();
        break;
    case ids::selectAll:
        selectAll();
        break;
    case ids::preferences:
        showPreferences();
        break;
    case ids::getPhoto:
        getPhoto();
        break;
    case ids::zoomIn:
        zoomIn();
        break;
    case ids::zoomOut:
        zoomOut();
        break;
    case ids::fitInWindow:
        fitInWindow();
        break;
    case ids::actualSize:
        showActualSize();
        break;
    // The Tab key toggles the panels through the key handling of the main
    // screen; here only the menu item does, so that one press toggles once.
    case ids::hidePanels:
        if (!fromKeyPress)
            toggleHiddenPanels();
        break;
    case ids::productInfo:
        showProductInfo();
        break;
    case ids::productsPage:
        showProductsPage();
        break;
    case ids::productTips:
        showProductTips();
        break;
    case ids::about:
        showAboutBox();
        break;
    case ids::openProject:
        openProject();
        break;
    case ids::saveProject:
        saveProject();
        break;
    case ids::newProject:
        newProject();
        break;
    default:
        break;
    }
}

void GenericAppComponent::showPreferences()
{
    if (preferencesPanel != nullptr)
        return;
    preferencesPanel = std::make_unique<SxPreferenceComponent>();
    preferencesPanel->setName("preferenceDialog");
    PreferencesSlide::slideIn(*preferencesPanel, *this, animator, *this);
}

void GenericAppComponent::undo()
{
    undoController.undo();
}

void GenericAppComponent::redo()
{
    undoController.redo();
}

void GenericAppComponent::saveUndoState()
{
    undoController.saveUndoState();
}

bool GenericAppComponent::closePreferences()
{
    if (preferencesPanel == nullptr || animator.isAnimating(preferencesPanel.get()))
        return false;
    const auto bounds = preferencesPanel->getBounds();
    animator.animateComponent(preferencesPanel.get(), bounds.withY(bounds.getY() - bounds.getHeight() - 47), 1.0f,
                              PreferencesSlide::milliseconds, false, 0.5, 0.5, 9);
    juce::Component::SafePointer<GenericAppComponent> self(this);
    juce::Timer::callAfterDelay(PreferencesSlide::milliseconds,
                                [self]
                                {
                                    if (self == nullptr || self->preferencesPanel == nullptr)
                                        return;
                                    self->endModalPanel(self->preferencesPanel.get());
                                    self->preferencesPanel.reset();
                                });
    return true;
}

void GenericAppComponent::controlChanged(juce::Component* sender)
{
    if (sender == nullptr)
        return;
    if (sender->getName() == "cancelPreferenceButton" || sender->getName() == "savePreferenceDoneButton")
        closePreferences();
}

void GenericAppComponent::showAboutBox()
{
    AboutBox::show(*this, getProductName());
}

void GenericAppComponent::deleteTempFolder()
{
    platform::clearFolderKeepingHidden(platform::applicationDataFolder() / getProductName().toStdString());
}
