// A second door to the system header, spelt as loosely as the compiler allows.
// clang-format off
#  include <Windows.h>
