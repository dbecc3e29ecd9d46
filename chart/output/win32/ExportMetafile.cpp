// The placeable metafile export: the drawing is recorded in memory at the chart's pixel
// coordinates, then written behind the 22-byte placeable header.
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

void WriteMetafileBits(const platform::File& file, HMETAFILE metafile) {
    const UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    if (size == 0) return;
    std::vector<std::uint8_t> bits(size);
    if (GetMetaFileBitsEx(metafile, size, bits.data()) == size) file.WriteAll(bits.data(), size);
}

}  // namespace

void ExportMetafile(Chart& chart, const char* path) {
    Rect drawn;
    const platform::Metafile metafile(Record(chart, drawn));
    platform::File file;
    if (file.Open(path, platform::OpenSpec::Rewrite()) != platform::kFileOk) {
        chart.errorCode = kErrorNoDestination;
        return;
    }
    const PlaceableHeaderBytes header =
        MakePlaceableHeader(drawn.left, drawn.top, drawn.right, drawn.bottom);
    file.WriteAll(header.data(), static_cast<std::uint32_t>(header.size()));
    if (metafile) WriteMetafileBits(file, metafile.get());
}

}  // namespace kv::chart
