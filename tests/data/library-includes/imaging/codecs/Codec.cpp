#include "Pixels.h"

// The pixels know nothing of the layers above them.
#include "Layering.h"
