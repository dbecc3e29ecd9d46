#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/File.h"
#include "platform/FileSystem.h"

// The little the batch driver needs from the platform's file system.
namespace kv::converter {

using platform::DirectoryEntry;
using platform::File;
using platform::FileId;
using platform::FileIdHash;
using platform::FindPath;
using platform::IdentifyPath;
using platform::kPathSeparator;
using platform::ListDirectory;
using platform::PathKey;
using platform::PathKind;
using platform::RemoveFile;
using platform::RenameOver;

// A source: a regular file only (a FIFO or device is refused without being waited on), which
// other programs may read, rename or delete meanwhile. True when open.
bool OpenForReading(File& file, const std::string& path);
// A destination: a new file, never one that exists already, shared as a source is.
bool CreateNew(File& file, const std::string& path);

// Write failures on demand, as a full disk gives them: after `bytes` more bytes every write
// fails. A negative value lifts the limit. Shared by all threads.
void LimitWritesForTesting(int64_t bytes);
bool TakeWriteAllowance(size_t bytes);

}  // namespace kv::converter
