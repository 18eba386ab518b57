#include "render/pixel_copy.h"
