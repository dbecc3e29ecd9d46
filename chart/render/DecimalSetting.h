// The platform's decimal separator setting as it stands at the call (posix/ and win32/).
#pragma once

namespace kv::chart {

char ReadDecimalSeparatorSetting();

}  // namespace kv::chart
