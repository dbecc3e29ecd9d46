// The user's profile decides: section "INTL", key "sDecimal", only its first character counts.
#include "chart/render/DecimalSetting.h"

#include "KvWindows.h"

namespace kv::chart {

char ReadDecimalSeparatorSetting() {
    char buffer[8] = {};
    GetProfileStringA("INTL", "sDecimal", ".", buffer, sizeof buffer);
    return buffer[0] == '\0' ? '.' : buffer[0];
}

}  // namespace kv::chart
