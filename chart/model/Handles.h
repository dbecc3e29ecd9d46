// Platform handles (windows, device contexts, bitmaps, menus, procedures, module instances) as the
// portable model keeps them: opaque numbers that only the win32 output layer interprets.
#pragma once

#include <cstdint>

namespace kv::chart {

using Handle = std::uintptr_t;

}  // namespace kv::chart
