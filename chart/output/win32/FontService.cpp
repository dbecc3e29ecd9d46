/*
 * Converts chart fonts to and from LOGFONTA and measures them as Windows realises them. For a
 * scaled copy, ScaledFont goes to ScreenFontMetrics, which builds the font with ToLogFont, selects
 * it into a screen context and has SelectedFontMetrics read it back. The result thus carries the
 * face and cell height the font mapper chose, which may differ from those requested. Nothing is
 * kept between calls.
 */
#include "chart/output/win32/FontService.h"

#include <cstring>

#include "platform/win32/Handles.h"

namespace kv::chart {

using platform::GdiObject;
using platform::SelectionGuard;
using platform::WindowDC;

LOGFONTA ToLogFont(const FontDescription& font) {
    LOGFONTA lf{};
    lf.lfHeight = font.height;
    lf.lfWidth = font.width;
    lf.lfEscapement = font.escapement;
    lf.lfOrientation = font.orientation;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strikeOut;
    lf.lfCharSet = font.charSet;
    lf.lfOutPrecision = font.outPrecision;
    lf.lfClipPrecision = font.clipPrecision;
    lf.lfQuality = font.quality;
    lf.lfPitchAndFamily = font.pitchAndFamily;
    // Copies the whole fixed-size field, so faceName must be at least LF_FACESIZE bytes long; the
    // next line ends a name that fills it.
    std::memcpy(lf.lfFaceName, font.faceName, sizeof lf.lfFaceName);
    lf.lfFaceName[LF_FACESIZE - 1] = '\0';
    return lf;
}

// The caller selects the font first. On failure metrics keeps its former contents.
bool SelectedFontMetrics(HDC dc, FontMetrics& metrics) {
    TEXTMETRICA tm{};
    if (!GetTextMetricsA(dc, &tm)) return false;
    char face[LF_FACESIZE] = {};
    GetTextFaceA(dc, sizeof face, face);
    metrics.height = tm.tmHeight;
    metrics.ascent = tm.tmAscent;
    metrics.weight = tm.tmWeight;
    metrics.italic = tm.tmItalic != 0;
    metrics.underline = tm.tmUnderlined != 0;
    metrics.strikeOut = tm.tmStruckOut != 0;
    metrics.face = face;
    return true;
}

FontDescription FromLogFont(const LOGFONTA& lf) {
    FontDescription font;
    font.height = lf.lfHeight;
    font.width = lf.lfWidth;
    font.escapement = lf.lfEscapement;
    font.orientation = lf.lfOrientation;
    font.weight = lf.lfWeight;
    font.italic = lf.lfItalic;
    font.underline = lf.lfUnderline;
    font.strikeOut = lf.lfStrikeOut;
    font.charSet = lf.lfCharSet;
    font.outPrecision = lf.lfOutPrecision;
    font.clipPrecision = lf.lfClipPrecision;
    font.quality = lf.lfQuality;
    font.pitchAndFamily = lf.lfPitchAndFamily;
    font.SetFace(lf.lfFaceName);
    return font;
}

bool ScreenFontMetrics(const FontDescription& font, FontMetrics& metrics) {
    const LOGFONTA lf = ToLogFont(font);
    GdiObject<HFONT> realised(CreateFontIndirectA(&lf));
    WindowDC screen(nullptr);
    if (!realised || screen.get() == nullptr) return false;
    // The guard is destroyed before the context and the font, so the font is no longer selected
    // when it is deleted.
    SelectionGuard select(screen.get(), realised.get());
    return select.ok() && SelectedFontMetrics(screen.get(), metrics);
}

FontDescription ScaledFont(const FontDescription& font, double factor) {
    FontMetrics metrics;
    if (!ScreenFontMetrics(font, metrics)) {
        // The fallback works from the requested values. A negative height means a character height
        // to GDI, and its size is used as it is: -12 counts as 12.
        metrics.height = font.height < 0 ? -font.height : font.height;
        metrics.weight = font.weight;
        metrics.italic = font.italic != 0;
        metrics.underline = font.underline != 0;
        metrics.strikeOut = font.strikeOut != 0;
        metrics.face = font.faceName;
    }
    FontDescription scaled;
    // The cast drops the fraction: a cell height of 13 scaled by 1.5 is 19.5 and becomes 19. The
    // positive result is again read as a cell height by GDI.
    scaled.height = static_cast<std::int32_t>(metrics.height * factor);
    scaled.weight = metrics.weight;
    scaled.italic = metrics.italic;
    scaled.underline = metrics.underline;
    scaled.strikeOut = metrics.strikeOut;
    scaled.charSet = ANSI_CHARSET;
    scaled.SetFace(metrics.face);
    return scaled;
}

}  // namespace kv::chart
