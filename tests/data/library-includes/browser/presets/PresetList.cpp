#include "KitButton.h"
#include "Layering.h"
#include "Saving.h"

#include "Panel.h"
