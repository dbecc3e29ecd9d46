// WF_bSelectFile: the file layer's select-file dialog with the host's in-and-out text buffers.
#include "fileservices/FileServices.h"
#include "fileservices/core/LayerState.h"
#include "fileservices/core/PathRoot.h"
#include "fileservices/core/TextCopy.h"
#include "fileservices/win32/SelectFileDialog.h"

using namespace kv::fileservices;

namespace {

// No sizes come with the host's buffers, so each one that is given must have room for a full path
// and its ending 0.
constexpr std::size_t kOutputSize = kMaxPath + 1;

// These point at the host's own buffers. Three of them, all but fullPath, also carry the inputs of
// the same call.
struct Outputs {
    char* directory;
    char* fileName;
    char* defaultExtension;
    char* fullPath;
};

// Null buffers are skipped. Since three of the buffers held inputs, a cancelled dialog also wipes
// the directory, name and extension the host passed in.
void ClearOutputs(const Outputs& out) {
    for (char* text : {out.directory, out.fileName, out.defaultExtension, out.fullPath}) {
        if (text) text[0] = '\0';
    }
}

// The parts are held apart from the host's buffers, so the order of the copies does not matter,
// even though these texts replace the inputs.
void WriteOutputs(const ChosenPath& parts, const Outputs& out) {
    CopyText(out.fullPath, kOutputSize, parts.fullPath.c_str());
    CopyText(out.fileName, kOutputSize, parts.name.c_str());
    CopyText(out.directory, kOutputSize, parts.directory.c_str());
    CopyText(out.defaultExtension, kOutputSize, parts.extension.c_str());
}

// Leaves request.hook at its default, so with flag 8 the dialog runs SelectionHook and shows no
// extra template.
WfBool SelectFileInto(const char* moduleName, char* directory, const char* filter, char* fileName,
                      const char* title, char* defaultExtension, std::uint32_t flags,
                      char* fullPath) {
    SelectFileRequest request;
    request.moduleName = moduleName;
    request.directory = directory;
    request.filter = filter;
    request.fileName = fileName;
    request.title = title;
    request.defaultExtension = defaultExtension;
    request.flags = flags;
    // The request points straight into the host's buffers, so the dialog must have finished before
    // anything is cleared or written below.
    const SelectFileResult result = SelectFile(request);
    const Outputs out = {directory, fileName, defaultExtension, fullPath};
    if (!result.chosen) {
        // The dialog's own error numbers mean nothing to the host; a cancel says so, anything
        // else is a failure of the dialog.
        RecordError(result.dialogError == 0 ? ERROR_CANCELLED : ERROR_GEN_FAILURE);
        ClearOutputs(out);
        return 0;
    }
    WriteOutputs(result.path, out);
    ClearError();
    return 1;
}

}  // namespace

extern "C" WfBool KV_STDCALL WF_bSelectFile(const char* moduleName, char* directory,
                                            const char* filter, char* fileName, const char* title,
                                            char* defaultExtension, std::uint32_t flags,
                                            char* fullPath) {
    return GuardBoundary<WfBool>(0, [&] {
        return SelectFileInto(moduleName, directory, filter, fileName, title, defaultExtension,
                              flags, fullPath);
    });
}
