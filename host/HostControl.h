// The host's picture control, as a 4GL runtime offers one to a component: a window of the host
// with a child control that shows the picture held by a device context. A component draws into
// that device context and invalidates the control; the control paints the picture.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/HostRecords.h"

namespace kvhost {

class HostControl {
public:
    HostControl();
    ~HostControl();
    HostControl(const HostControl&) = delete;
    HostControl& operator=(const HostControl&) = delete;

    // Makes the window and its control with a white picture of width x height, or gives the
    // picture that size when they exist. False where the platform has no windows.
    bool Show(int width, int height);
    // The words 1 and 2 of a control reference: the picture's device context and the control's
    // window (0 and 0 until Show, and always natively).
    KvHostWord DeviceContextWord() const;
    KvHostWord WindowWord() const;

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace kvhost
