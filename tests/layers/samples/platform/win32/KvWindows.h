// The one door: allowed here.
#include <windows.h>
