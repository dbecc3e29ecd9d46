// Lets time pass the way a host's idle loop does: on win32 the thread's messages are dispatched
// meanwhile, so a component's windows paint and answer the user.
#pragma once

namespace kvhost {

void RunEventsFor(int milliseconds);

}  // namespace kvhost
