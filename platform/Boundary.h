// Where C++ meets a C caller (the host, the system's message dispatch): no exception may cross.
#pragma once

namespace kv::platform {

// Runs `fn` and answers its result; any exception that escapes it answers `failure` instead.
template <typename Result, typename Fn>
Result GuardBoundary(Result failure, Fn&& fn) noexcept {
    try {
        return fn();
    } catch (...) {
        return failure;
    }
}

}  // namespace kv::platform
