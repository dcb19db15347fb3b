/*
 * Defines the shared UI scale, 1.0 until it is set.
 */
#include "zeglobal.h"

float g_windowRatio = 1.0f;
