#pragma once

#include "Pixels.h"
// #include "Layering.h" in a comment is not an include.
