#include "converter/PageMemory.h"

namespace kv::converter {

// The workers' page arenas keep their blocks from page to page; large pages the Windows heap
// gives only to a program holding a privilege.
void PreparePageMemory(char**) {}

}  // namespace kv::converter
