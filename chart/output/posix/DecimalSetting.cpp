// Natively there is no user profile: the chart writes numbers with a point, as the C locale does.
#include "chart/output/DecimalSetting.h"

namespace kv::chart {

char ReadDecimalSeparatorSetting() {
    return '.';
}

}  // namespace kv::chart
