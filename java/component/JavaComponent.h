// The Java component's description for the framework: tables, texts and its module object.
#pragma once

#include "framework/Component.h"

namespace kv::java {

extern const Component kJavaComponent;

}  // namespace kv::java
