#include "Panel.h"

#include "Pixels.h"
#include "ToolRow.h"
