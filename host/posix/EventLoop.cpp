/*
 * Waits by putting the calling thread to sleep, handling no events.
 */
#include "host/EventLoop.h"

#include <chrono>
#include <thread>

namespace kvhost {

void RunEventsFor(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

}  // namespace kvhost
