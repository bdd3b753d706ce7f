#pragma once

#include <juce_graphics/juce_graphics.h>
#include "Folders.h"
