#include "render/mask_image.h"
