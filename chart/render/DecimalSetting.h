// The platform's decimal separator setting, read afresh on every call (posix/ and win32/).
#pragma once

namespace kv::chart {

char ReadDecimalSeparatorSetting();

}  // namespace kv::chart
