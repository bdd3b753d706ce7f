#pragma once

#include "Layering.h"
#include "Records.h"
