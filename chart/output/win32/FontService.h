// Fonts as the screen realises them: the metrics the model's font copies need, and the scaled
// copies printing draws with.
#pragma once

#include "chart/render/Canvas.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart {

LOGFONTA ToLogFont(const FontDescription& font);
FontDescription FromLogFont(const LOGFONTA& font);

// The font realised on the screen: its cell height, weight, flags and face (at most 80
// characters). False when it cannot be realised.
bool ScreenFontMetrics(const FontDescription& font, FontMetrics& metrics);
// The metrics and face of the font selected into dc; false when the device cannot tell.
bool SelectedFontMetrics(HDC dc, FontMetrics& metrics);

// The font realised on the screen, with the cell height scaled by factor (truncated), its weight,
// italic, underline and strike-out, the ANSI character set and its face; the rest default.
FontDescription ScaledFont(const FontDescription& font, double factor);

}  // namespace kv::chart
