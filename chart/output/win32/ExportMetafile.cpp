// The placeable metafile export: the drawing is recorded in memory at the chart's pixel
// coordinates, then written behind the 22-byte placeable header.
#include <new>
#include <vector>

#include "chart/model/Chart.h"
#include "chart/output/PlaceableMetafile.h"
#include "chart/output/win32/DestinationSwap.h"
#include "chart/output/win32/Destinations.h"
#include "chart/output/win32/Export.h"
#include "platform/File.h"
#include "platform/win32/Handles.h"

namespace kv::chart {

namespace {

// Draws the chart into a metafile context in memory, as a file destination.
HMETAFILE Record(Chart& chart, Rect& drawn) {
    HDC recorder = CreateMetaFileA(nullptr);
    if (recorder == nullptr) return nullptr;
    {
        DestinationSwap swap(chart, reinterpret_cast<Handle>(recorder), kTargetFile);
        drawn = DrawingRectOf(chart);
        DrawOnDevice(chart, recorder, drawn, SurfaceKind::File);
    }
    return CloseMetaFile(recorder);
}

// The recorded metafile's bytes; empty when there is none or they cannot be read (or held).
std::vector<std::uint8_t> MetafileBits(HMETAFILE metafile) {
    std::vector<std::uint8_t> bits;
    if (metafile == nullptr) return bits;
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0) return bits;
    try {
        bits.resize(size);
    } catch (const std::bad_alloc&) {
        return {};
    }
    if (GetMetaFileBitsEx(metafile, size, bits.data()) != size) bits.clear();
    return bits;
}

}  // namespace

// All or nothing: the file is written only once the whole metafile is in hand, and a file whose
// writing failed is removed, so no reader ever meets a header with a cut metafile behind it.
void ExportMetafile(Chart& chart, const char* path) {
    Rect drawn;
    const platform::Metafile metafile(Record(chart, drawn));
    const std::vector<std::uint8_t> bits = MetafileBits(metafile.get());
    if (bits.empty()) {
        chart.errorCode = kErrorNoDestination;
        return;
    }
    platform::File file;
    if (file.Open(path, platform::OpenSpec::Rewrite()) != platform::kFileOk) {
        chart.errorCode = kErrorNoDestination;
        return;
    }
    const PlaceableHeaderBytes header =
        MakePlaceableHeader(drawn.left, drawn.top, drawn.right, drawn.bottom);
    bool ok = file.WriteAll(header.data(), static_cast<std::uint32_t>(header.size())) ==
              platform::kFileOk;
    ok = ok &&
         file.WriteAll(bits.data(), static_cast<std::uint32_t>(bits.size())) == platform::kFileOk;
    ok = file.Close() == platform::kFileOk && ok;
    if (!ok) {
        DeleteFileA(path);
        chart.errorCode = kErrorNoDestination;
    }
}

}  // namespace kv::chart
