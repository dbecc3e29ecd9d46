// The test component as a library that a host loads.
#include "TestComponent.h"

KV_DEFINE_DLL_COMMANDE(kvtest::kTestComponent)
