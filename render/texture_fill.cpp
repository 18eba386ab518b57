#include "render/texture_fill.h"
