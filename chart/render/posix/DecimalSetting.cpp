// Natively the separator is a process setting that tests and tools can change; "." by default.
#include "chart/render/DecimalSetting.h"

#include "chart/render/Format.h"

namespace kv::chart {

namespace {
char nativeSeparator = '.';
}

char ReadDecimalSeparatorSetting() {
    return nativeSeparator;
}

void SetDecimalSeparator(char separator) {
    nativeSeparator = separator == '\0' ? '.' : separator;
}

}  // namespace kv::chart
