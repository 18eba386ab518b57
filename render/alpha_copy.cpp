#include "render/alpha_copy.h"
