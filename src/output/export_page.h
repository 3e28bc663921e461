#pragma once

#include <string>
#include <vector>

#include "store/platform.h"
#include "store/platform_file.h"
