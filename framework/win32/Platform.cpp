// String resources and the library's own handle.
#include "framework/Component.h"
#include "framework/Messages.h"
#include "platform/win32/KvWindows.h"

namespace kv {

std::int32_t LoadStringResource(KvInstance instance, std::uint32_t id, char* buffer,
                                std::size_t size) {
    if (buffer == nullptr || size == 0) return 0;
    buffer[0] = '\0';
    if (id > 0xFFFF) return 0;
    const int capacity = size > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(size);
    return LoadStringA(static_cast<HINSTANCE>(instance), id, buffer, capacity) > 0 ? 1 : 0;
}

KvInstance ComponentInstance(const Component& component) {
    HMODULE module = nullptr;
    // The description lives in the component's own image, so its address names the library.
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCSTR>(&component), &module);
    return module;
}

}  // namespace kv
