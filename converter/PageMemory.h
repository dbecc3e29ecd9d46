#pragma once

namespace kv::converter {

// Sets how the program's large blocks (a decoded page is tens of megabytes, allocated and freed
// once a page) are asked for from the system, before anything is allocated; may start the
// program again (with the same arguments) to do so. Returns when the program goes on in this
// process.
void PreparePageMemory(char** argv);

}  // namespace kv::converter
