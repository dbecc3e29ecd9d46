// The file-handle operations every copy of the file layer carries: life of the handle table,
// open and create, read, write, seek, close, size and the last error.
#include "fileservices/FileLayer.h"

#include <new>

#include "fileservices/core/LayerState.h"
#include "fileservices/core/SystemFiles.h"

namespace kv::fileservices {
namespace {

HandleTable* gTable = nullptr;
// Number of WF_bInitModule calls not yet matched by WF_bFinModule; the table is deleted when it
// falls back to zero.
std::int32_t gInitCount = 0;
std::int32_t gLastError = 0;
std::int32_t gShareCompat = 0;
// Null stands for the platform's own files; System() makes that choice on each call. The layer
// does not own what this points to and does not delete it.
SystemFiles* gSystem = nullptr;

// Turns the host's mode bits into an open request. Mode 0x8021, for example, asks for read access,
// lets others read and write, and opens only an existing file; without the 0x8000 bit the request
// is CreateAlways, which empties a file that is already there.
OpenSpec SpecFromMode(std::uint16_t mode) {
    if (mode & kWfOthersReadWrite) mode |= kWfOthersRead | kWfOthersWrite;
    // Any nonzero share-compatibility flag overrides the sharing bits the caller chose.
    if (gShareCompat) mode |= kWfOthersRead | kWfOthersWrite;
    OpenSpec spec;
    spec.read = (mode & kWfRead) != 0;
    spec.write = (mode & kWfWrite) != 0;
    spec.othersRead = (mode & kWfOthersRead) != 0;
    spec.othersWrite = (mode & kWfOthersWrite) != 0;
    spec.creation = (mode & kWfMustExist) != 0 ? platform::Creation::OpenExisting
                                               : platform::Creation::CreateAlways;
    spec.randomAccess = true;
    return spec;
}

// Common end of all opens. The caller's handle is set to -1 before anything can fail, so it holds
// a slot index only when 1 is returned.
WfBool OpenWithSpec(const char* path, const OpenSpec& spec, WfHandle* outHandle) {
    WfHandle unused;
    WfHandle& handle = outHandle ? *outHandle : unused;
    handle = -1;
    if (!path) {
        RecordError(kErrorInvalidParameter);
        return 0;
    }
    // Checked before the system is asked: a create would already have emptied the file.
    if (!gTable || !gTable->HasFreeSlot()) {
        RecordError(gTable ? kErrorTooManyOpenFiles : kErrorInvalidFunction);
        return 0;
    }
    WfSysHandle system = -1;
    if (const std::uint32_t error = System().Open(path, spec, &system)) {
        RecordError(error);
        return 0;
    }
    // Take finds a slot here because HasFreeSlot was checked above and nothing in between takes
    // one.
    handle = gTable->Take(system);
    ClearError();
    return 1;
}

WfBool OpenWithMode(const char* path, std::uint16_t mode, WfHandle* outHandle) {
    return OpenWithSpec(path, SpecFromMode(mode), outHandle);
}

// Says whether a read that was interrupted goes on. With 100 bytes requested, 40 read and a
// pending error, the next round asks for the remaining 60; a short read without an error ends the
// loop, and so does a request for zero bytes.
bool MustRetryRead(std::uint32_t error, std::uint32_t requested, std::uint32_t total) {
    return requested != 0 && (error == kErrorIoPending || error == kErrorSignalPending) &&
           total < requested;
}

}  // namespace

HandleTable* Table() {
    return gTable;
}

// A missing table is treated like a bad handle, so calls made before WF_bInitModule fail with the
// invalid-handle error instead of reaching a null pointer.
WfSysHandle OpenSystemHandle(WfHandle handle) {
    const WfSysHandle system = gTable ? gTable->SystemHandle(handle) : -1;
    if (system == -1) RecordError(kErrorInvalidHandle);
    return system;
}

void RecordError(std::uint32_t systemError) {
    gLastError = systemError == kErrorSharingViolation
                     ? static_cast<std::int32_t>(kErrorFileNotFound)
                     : static_cast<std::int32_t>(systemError);
}
void ClearError() {
    gLastError = 0;
}
std::int32_t LastError() {
    return gLastError;
}
bool ShareCompat() {
    return gShareCompat != 0;
}

// Goes to OpenWithSpec directly because no mode bit can express regularOnly. The
// share-compatibility flag still applies, since the request starts from SpecFromMode.
WfBool OpenRegularFile(const char* path, WfHandle* outHandle) {
    OpenSpec spec = SpecFromMode(kWfRead | kWfOthersRead | kWfMustExist);
    spec.regularOnly = true;
    return GuardBoundary<WfBool>(0, [&] { return OpenWithSpec(path, spec, outHandle); });
}

SystemFiles& System() {
    return gSystem ? *gSystem : PlatformSystemFiles();
}

// Returns the implementation that was in use, which is never null, so passing it back later
// restores it. A null replacement selects the platform's files again.
SystemFiles* SwapSystemFiles(SystemFiles* replacement) {
    SystemFiles* previous = &System();
    gSystem = replacement;
    return previous;
}

}  // namespace kv::fileservices

using namespace kv::fileservices;

extern "C" {

// Calls nest: each one raises the count, but only a call that finds no table creates one.
// handleCount goes to the platform's reservation and does not size the table, which has a fixed
// number of slots.
WfBool KV_STDCALL WF_bInitModule(std::int32_t handleCount, std::int32_t, const char*) {
    ++gInitCount;
    // A first call that could not allocate leaves the count raised; any later call tries again.
    if (!gTable) {
        gTable = new (std::nothrow) HandleTable();
        if (!gTable) {
            RecordError(kErrorNotEnoughMemory);
            return 0;
        }
        kv::platform::ReserveFileHandles(handleCount);
    }
    return 1;
}

// A call without a matching WF_bInitModule fails here, so the count cannot go negative. The table
// may be null at the last call if its allocation had failed; deleting null does nothing.
WfBool KV_STDCALL WF_bFinModule(void) {
    if (gInitCount == 0) {
        RecordError(kErrorInvalidFunction);
        return 0;
    }
    if (--gInitCount == 0) {
        // Files still open stay open: their system handles belong to the host from here on.
        delete gTable;
        gTable = nullptr;
    }
    return 1;
}

// A mode that carries kWfMustExist makes this behave as WF_bOpenFile; without that bit an existing
// file loses its contents.
WfBool KV_STDCALL WF_bCreateFile(const char* path, std::uint16_t mode, WfHandle* outHandle) {
    return GuardBoundary<WfBool>(0, [&] { return OpenWithMode(path, mode, outHandle); });
}

WfBool KV_STDCALL WF_bOpenFile(const char* path, std::uint16_t mode, WfHandle* outHandle) {
    return GuardBoundary<WfBool>(
        0, [&] { return OpenWithMode(path, mode | kWfMustExist, outHandle); });
}

WfBool KV_STDCALL WF_bReadFile(WfHandle handle, void* buffer, std::uint32_t count,
                               std::uint32_t* outCount) {
    ClearError();
    std::uint32_t localCount = 0;
    // The running total lives in the caller's variable when there is one, so the bytes read before
    // a failure are still reported.
    std::uint32_t& total = outCount ? *outCount : localCount;
    total = 0;
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    auto* cursor = static_cast<unsigned char*>(buffer);
    std::uint32_t error = 0;
    for (;;) {
        std::uint32_t done = 0;
        error = System().Read(system, cursor, count - total, &done);
        total += done;
        // A further round must write behind the bytes already delivered, not over them.
        cursor += done;
        if (!MustRetryRead(error, count, total)) break;
    }
    if (error) {
        RecordError(error);
        return 0;
    }
    // A caller that takes the count gets success for a short read and must compare the count
    // itself. Without outCount, a short read is a failure: 60 bytes of 100 return 0 while the last
    // error stays 0.
    return outCount ? 1 : WfBool{total == count};
}

WfBool KV_STDCALL WF_bWriteFile(WfHandle handle, const void* buffer, std::uint32_t count) {
    // Writing nothing from a real buffer succeeds before the handle is looked at and leaves the
    // last error alone. A null buffer goes on to the handle check and the system call.
    if (buffer && count == 0) return 1;
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    std::uint32_t done = 0;
    if (const std::uint32_t error = System().Write(system, buffer, count, &done)) {
        RecordError(error);
        return 0;
    }
    // A file that takes fewer bytes than it was given has no room for the rest.
    if (done != count) {
        RecordError(kErrorDiskFull);
        return 0;
    }
    ClearError();
    return 1;
}

WfBool KV_STDCALL WF_bSeekFile(WfHandle handle, std::int32_t distance, std::int16_t origin,
                               std::uint32_t* outPosition) {
    // The origin is checked before the handle, so a bad origin reports an invalid parameter even
    // when the handle is bad too.
    if (origin < kWfSeekStart || origin > kWfSeekEnd) {
        RecordError(kErrorInvalidParameter);
        return 0;
    }
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    std::uint32_t position = 0;
    if (const std::uint32_t error = System().Seek(system, distance, origin, &position)) {
        RecordError(error);
        return 0;
    }
    // Written only on success; after a failed seek the caller's variable keeps its old value.
    if (outPosition) *outPosition = position;
    ClearError();
    return 1;
}

WfBool KV_STDCALL WF_bSeekFileEx(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
    RecordError(kErrorCallNotImplemented);
    return 0;
}

WfBool KV_STDCALL WF_bCloseFile(WfHandle handle) {
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0;
    const std::uint32_t error = System().Close(system);
    // The slot is given back even when the system reports an error on closing, so the handle is
    // invalid after this call either way. The error is kept and reported afterwards.
    gTable->Release(handle);
    if (error) {
        RecordError(error);
        return 0;
    }
    ClearError();
    return 1;
}

// Asks the table directly instead of going through OpenSystemHandle, so a bad handle gives -1
// without changing the last error. The slot stays open and keeps its system handle.
WfSysHandle KV_STDCALL WF_hGetH32(WfHandle handle) {
    return gTable ? gTable->SystemHandle(handle) : -1;
}

WfBool KV_STDCALL WF_bFlushFile(WfHandle) {
    return 1;
}

WfBool KV_STDCALL WF_bFileSizeEx(std::int32_t, std::int32_t) {
    RecordError(kErrorCallNotImplemented);
    return 0;
}

// Failure is 0xFFFFFFFF with the last error set.
std::uint32_t KV_STDCALL WF_dwFicSize(WfHandle handle) {
    const std::int32_t before = gLastError;
    const WfSysHandle system = OpenSystemHandle(handle);
    if (system == -1) return 0xFFFFFFFFu;
    std::uint32_t size = 0;
    if (const std::uint32_t error = System().Size(system, &size)) {
        RecordError(error);
        return 0xFFFFFFFFu;
    }
    // Unlike the read, write and seek calls, a successful size query leaves the last error as it
    // was before.
    gLastError = before;
    return size;
}

// Affects later opens only, because the flag is read when a request is built. The previous value
// is returned so that a caller can put it back.
std::int32_t KV_STDCALL WF_bShareCompat(std::int32_t flag) {
    const std::int32_t previous = gShareCompat;
    gShareCompat = flag;
    return previous;
}

std::int32_t KV_STDCALL WF_lGetLastError(void) {
    return gLastError;
}

}  // extern "C"
