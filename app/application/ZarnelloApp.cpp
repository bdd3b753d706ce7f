#include "ZarnelloApp.h"

#include "ZarnelloAppComponent.h"

std::unique_ptr<GenericAppComponent> ZarnelloApp::createMainComponent()
{
    return std::make_unique<ZarnelloAppComponent>();
}
