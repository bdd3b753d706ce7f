#include "row/ToolRow.h"

#include "../../app/component/GenericAppComponent.h"
