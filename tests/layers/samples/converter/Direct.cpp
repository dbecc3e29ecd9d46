// A second door to the system header.
#  include <Windows.h>
