#include "KitButton.h"

#include "Saving.h"
