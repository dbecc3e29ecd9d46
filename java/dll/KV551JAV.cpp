// KV551JAV.dll: the host's entry point over the Java component's description. The two command
// functions live in kv_java and are exported by KV551JAV.def.
#include "framework/Component.h"
#include "java/component/JavaComponent.h"

KV_DEFINE_DLL_COMMANDE(kv::java::kJavaComponent)
