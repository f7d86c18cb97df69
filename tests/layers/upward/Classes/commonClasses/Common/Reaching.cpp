// A file of the lowest layers reaching up to a screen: check-layers.py must reject it.
#include "menu/MenuLayer.h"
