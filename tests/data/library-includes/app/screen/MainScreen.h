#pragma once

#include "GenericAppComponent.h"
