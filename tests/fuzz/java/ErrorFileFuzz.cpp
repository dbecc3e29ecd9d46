// Fuzzes the KVJAV.ERR reader: any bytes as the profile file, composed for a few numbers. The
// composed text must stay within its limit.
#include <cstdint>
#include <string>

#include "java/component/ErrorBox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto lookup =
        kv::java::ProfileFromText(std::string(reinterpret_cast<const char*>(data), size));
    for (std::int32_t number : {0, 1, 8, -1}) {
        const std::string text = kv::java::ComposeErrorText(lookup, number);
        if (text.size() > kv::java::kErrorBoxTextLimit) __builtin_trap();
    }
    return 0;
}
