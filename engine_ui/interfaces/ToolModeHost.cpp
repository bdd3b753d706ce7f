/*
 * Keeps the process's one host pointer, unowned, behind a static getter and setter.
 */
#include "ToolModeHost.h"

namespace
{
    ToolModeHost* installedToolModeHost = nullptr;
}

ToolModeHost* ToolModeHost::getInstance()
{
    return installedToolModeHost;
}

void ToolModeHost::setInstance(ToolModeHost* host)
{
    installedToolModeHost = host;
}
