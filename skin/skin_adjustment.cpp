#include "skin/skin_adjustment.h"
