/*
 * Lets the user change one chart font and its colour through the Windows font dialog. The menu
 * command selects a slot, the slot's font is measured on the owner window so that the dialog opens
 * on the face really shown, and the answer goes back through the slot's two setters. The chart is
 * not touched until the dialog is confirmed.
 */
#include "chart/output/win32/FontDialog.h"

#include "chart/model/Chart.h"
#include "chart/model/MenuNode.h"
#include "chart/output/win32/FontService.h"
#include "platform/win32/Handles.h"
#include "platform/win32/Shell.h"

namespace kv::chart {

using platform::GdiObject;
using platform::SelectionGuard;
using platform::WindowDC;

namespace {

// Pairs copies of a slot's present font and colour with the Chart setters that replace them, so
// the dialog code needs no case per slot.
struct FontSlot {
    FontDescription font;
    Color color;
    void (Chart::*setFont)(const FontDescription&);
    void (Chart::*setColor)(Color);
};

// An item that is none of the three named commands gets the label font.
FontSlot SlotOf(const Chart& chart, std::uint16_t item) {
    switch (item) {
        case kMenuTitleFont:
            return {chart.titleFont, chart.titleColor, &Chart::SetTitleFont, &Chart::SetTitleColor};
        case kMenuAxisTitleFont:
            return {chart.axisTitleFont, chart.axisTitleColor, &Chart::SetAxisTitleFont,
                    &Chart::SetAxisTitleColor};
        case kMenuLegendFont:
            return {chart.legendFont, chart.legendColor, &Chart::SetLegendFont,
                    &Chart::SetLegendColor};
        default:
            return {chart.labelFont, chart.labelColor, &Chart::SetLabelFont, &Chart::SetLabelColor};
    }
}

// The slot's font as the window's device context realises it: metric height, weight, flags,
// pitch and family and the face the mapper chose; every other field 0.
LOGFONTA DescribeRealised(const FontDescription& font, HWND window) {
    LOGFONTA described{};
    const LOGFONTA wanted = ToLogFont(font);
    GdiObject<HFONT> realised(CreateFontIndirectA(&wanted));
    WindowDC dc(window);
    // Declared after the font and the context so that it is destroyed first: the font is
    // deselected before it is deleted.
    SelectionGuard select(dc.get(), realised.get());
    TEXTMETRICA tm{};
    // Without metrics the dialog starts from the font as the chart asked for it.
    if (!select.ok() || !GetTextMetricsA(dc.get(), &tm)) return wanted;
    GetTextFaceA(dc.get(), LF_FACESIZE, described.lfFaceName);
    described.lfHeight = tm.tmHeight;
    described.lfWeight = tm.tmWeight;
    described.lfItalic = tm.tmItalic;
    described.lfUnderline = tm.tmUnderlined;
    described.lfStrikeOut = tm.tmStruckOut;
    described.lfPitchAndFamily = tm.tmPitchAndFamily;
    return described;
}

}  // namespace

bool ChooseSlotFont(Chart& chart, HWND owner, std::uint16_t item) {
    const FontSlot slot = SlotOf(chart, item);
    LOGFONTA chosen = DescribeRealised(slot.font, owner);
    CHOOSEFONTA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpLogFont = &chosen;
    // CF_INITTOLOGFONTSTRUCT makes the dialog open on the font in chosen; CF_EFFECTS offers
    // underline, strike-out and colour, and makes rgbColors count.
    dialog.Flags = CF_SCREENFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS;
    dialog.rgbColors = slot.color;
    // Cancelling and a dialog that fails both end here.
    if (!ChooseFontA(&dialog)) return false;
    // The dialog answers a character height (negative); the chart keeps cell heights.
    chosen.lfHeight = -chosen.lfHeight;
    (chart.*slot.setFont)(FromLogFont(chosen));
    (chart.*slot.setColor)(dialog.rgbColors);
    return true;
}

}  // namespace kv::chart
