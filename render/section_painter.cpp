#include "render/section_painter.h"
