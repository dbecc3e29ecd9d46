// Breach: a file handle released by hand, beside the owners in platform/.
void Done(void* file) {
    CloseHandle(file);
}
