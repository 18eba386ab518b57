#include "render/border_painter.h"
