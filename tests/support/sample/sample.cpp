// A tiny DLL whose export table the export check is tested on: decorated stdcall names mapped to
// plain ones by the .def file, as the components do.
extern "C" {
__attribute__((stdcall)) int Alpha(int a, int b) {
    return a + b;
}
__attribute__((stdcall)) int Beta(int a) {
    return -a;
}
int Gamma() {
    return 3;
}
}
