// A DLL that exists only to carry a version resource for the tests.
extern "C" __declspec(dllexport) int VersionedMarker() { return 1; }
