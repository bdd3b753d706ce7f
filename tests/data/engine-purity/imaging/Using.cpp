#include <juce_core/juce_core.h>

using namespace juce;
