#include "converter/LargePages.h"

namespace kv::converter {

// The Windows heap has no setting for it that a program can ask for without a privilege.
void UseLargePages(char**) {}

}  // namespace kv::converter
