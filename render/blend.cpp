#include "render/blend.h"
