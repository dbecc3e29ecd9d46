#include "host/HostControl.h"

namespace kvhost {

// No windows natively: a control reference stays two zero words.
struct HostControl::Parts {};

HostControl::HostControl() = default;
HostControl::~HostControl() = default;

bool HostControl::Show(int, int) {
    return false;
}

KvHostWord HostControl::DeviceContextWord() const {
    return 0;
}

KvHostWord HostControl::WindowWord() const {
    return 0;
}

}  // namespace kvhost
