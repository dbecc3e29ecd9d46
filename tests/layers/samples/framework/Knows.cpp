// Breach: the framework naming a component.
#include "java/component/ErrorBox.h"
