// A file-layer source reaching up into the framework.
#include "framework/Messages.h"
