#pragma once

// The shell may use every library.
#include "Panel.h"
#include "Saving.h"
#include "ToolRow.h"
