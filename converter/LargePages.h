#pragma once

namespace kv::converter {

// Asks for memory in large pages before anything is allocated; may start the program again
// (with the same arguments) to do so. Returns when the program goes on in this process.
void UseLargePages(char** argv);

}  // namespace kv::converter
