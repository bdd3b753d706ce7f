#pragma once

#include "KitButton.h"
#include "Saving.h"
