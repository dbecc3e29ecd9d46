// Fonts and text of the GDI canvas.
#include <cstring>

#include "chart/output/win32/FontService.h"
#include "chart/output/win32/GdiCanvas.h"

namespace kv::chart {

namespace {

// Limit on realised fonts held at once; a further distinct font replaces an older one instead of
// growing the list.
constexpr std::size_t kMaxCachedFonts = 16;

// Caps the length passed to GDI at 32767, so a text of 40000 bytes is measured and drawn by its
// first 32767 only.
int Length(std::string_view text) {
    return static_cast<int>(text.size() > 0x7FFF ? 0x7FFF : text.size());
}

}  // namespace

// Returns a handle that fonts_ owns, so callers must not delete it; null means GDI could not
// create the font.
HFONT GdiCanvas::Realise(const FontDescription& font) {
    for (const auto& entry : fonts_) {
        if (entry.first == font) return entry.second.get();
    }
    const LOGFONTA lf = ToLogFont(font);
    platform::GdiObject<HFONT> created(CreateFontIndirectA(&lf));
    if (!created) return nullptr;
    // With 16 fonts held and fonts_[0] selected, fonts_[1] goes and the new font is appended,
    // which leaves 16 again.
    if (fonts_.size() >= kMaxCachedFonts) {
        // Drop the oldest one that is not selected anywhere.
        for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
            if (it->second.get() != selectedFont_) {
                // The screen context changes font only at the next measurement, so it may still
                // hold this one; GDI would not delete it while selected there.
                if (screen_ && GetCurrentObject(screen_->get(), OBJ_FONT) == it->second.get()) {
                    SelectObject(screen_->get(), screenFont_);
                }
                fonts_.erase(it);
                break;
            }
        }
    }
    fonts_.emplace_back(font, std::move(created));
    return fonts_.back().second.get();
}

void GdiCanvas::SetFont(const FontDescription& font) {
    // Before the first call nothing of ours is selected, even if font_ happens to equal the font
    // asked for, hence the null test.
    if (selectedFont_ != nullptr && font == font_) return;
    HFONT realised = Realise(font);
    // On failure the former font stays selected and font_ keeps describing it.
    if (realised == nullptr) return;
    SelectObject(dc_, realised);
    selectedFont_ = realised;
    font_ = font;
}

HDC GdiCanvas::MeasuringDC() {
    if (kind_ != SurfaceKind::File) return dc_;
    if (!screen_) {
        screen_.emplace(nullptr);
        if (screen_->get() == nullptr) {
            screen_.reset();
            return dc_;
        }
        screenFont_ = GetCurrentObject(screen_->get(), OBJ_FONT);
    }
    // Selected anew at each measurement, because SetFont changes dc_ alone.
    SelectObject(screen_->get(),
                 selectedFont_ != nullptr ? static_cast<HGDIOBJ>(selectedFont_) : screenFont_);
    return screen_->get();
}

FontMetrics GdiCanvas::CurrentFontMetrics() {
    FontMetrics m;
    SelectedFontMetrics(MeasuringDC(), m);
    return m;
}

Size GdiCanvas::TextExtent(std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32A(MeasuringDC(), text.data(), Length(text), &size);
    return Size{size.cx, size.cy};
}

void GdiCanvas::SetTextColor(Color color) {
    ::SetTextColor(dc_, color);
}

void GdiCanvas::SetTransparentText(bool transparent) {
    SetBkMode(dc_, transparent ? TRANSPARENT : OPAQUE);
}

void GdiCanvas::SetTextAlign(HAlign h, VAlign v) {
    UINT flags = h == HAlign::Center ? TA_CENTER : h == HAlign::Right ? TA_RIGHT : TA_LEFT;
    // TA_NOUPDATECP makes text use the point given to it and leaves the current position alone.
    flags |= v == VAlign::Bottom ? TA_BOTTOM : v == VAlign::Baseline ? TA_BASELINE : TA_TOP;
    ::SetTextAlign(dc_, flags | TA_NOUPDATECP);
}

void GdiCanvas::DrawTextAt(Point at, std::string_view text, const Rect& clip) {
    const RECT box{clip.left, clip.top, clip.right, clip.bottom};
    ExtTextOutA(dc_, at.x, at.y, ETO_CLIPPED, &box, text.data(), static_cast<UINT>(Length(text)),
                nullptr);
}

}  // namespace kv::chart
