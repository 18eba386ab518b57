#include "imaging/hue_saturation.h"
