#pragma once

#include "Pixels.h"

#include <vector>
