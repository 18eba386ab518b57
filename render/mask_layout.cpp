#include "render/mask_layout.h"
