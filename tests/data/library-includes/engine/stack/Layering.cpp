#include "Layering.h"

#include "Folders.h"
#include "KitButton.h"
