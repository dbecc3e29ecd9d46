// The user's decimal separator setting as it stands at the call (win32/). Read once where a drawing
// starts (window, control, print, export) and passed to Chart::Draw.
#pragma once

namespace kv::chart {

char ReadDecimalSeparatorSetting();

}  // namespace kv::chart
