#pragma once

#include "juce_gui_extra/juce_gui_extra.h"
