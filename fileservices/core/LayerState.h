// Process-wide state of the file layer: the handle table, the last error, the
// share-compatibility flag. The host calls the layer from one thread at a time, so no lock.
#pragma once

#include <cstdint>

#include "fileservices/core/HandleTable.h"
#include "platform/Boundary.h"

namespace kv::fileservices {

// Null before the first WF_bInitModule and after the last WF_bFinModule.
HandleTable* Table();

// The slot's system handle; for a handle that is no open slot, the invalid-handle error is
// recorded (as the system would for a bad handle) and -1 returned.
WfSysHandle OpenSystemHandle(WfHandle handle);

// Records a failed system call; a sharing violation is recorded as file-not-found (2), which is
// what host programs test for.
void RecordError(std::uint32_t systemError);
void ClearError();
std::int32_t LastError();

bool ShareCompat();

// Opens an existing file for reading, as WF_bOpenFile with read access and others allowed to
// read, but only a regular disk file: reading a device or a pipe could wait for ever.
WfBool OpenRegularFile(const char* path, WfHandle* outHandle);

using platform::GuardBoundary;

}  // namespace kv::fileservices
