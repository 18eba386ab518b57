#include "render/stretch.h"
