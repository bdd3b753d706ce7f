#pragma once

#include "KitButton.h"
#include "Layering.h"
