// A model header that reaches up into the renderer.
#include "chart/render/Canvas.h"
