// The popup menu: shown on a right-button press in the chart's language, and every command
// carried out on the chart of the window (type, legend, grids, fonts, save, print).
#include "OutputFixture.h"
#include "chart/output/win32/ChartLink.h"
#include "chart/output/win32/PopupMenu.h"

namespace kv::chart::test {
namespace {

// GetMenuState gives -1 for a command the submenu does not hold, which tells "absent" from
// "present without flags". Plain items of the top level have no submenu and are passed over.
HMENU SubmenuWith(HMENU top, UINT id) {
    for (int i = 0; i < GetMenuItemCount(top); ++i) {
        HMENU sub = GetSubMenu(top, i);
        if (sub != nullptr && GetMenuState(sub, id, MF_BYCOMMAND) != static_cast<UINT>(-1))
            return sub;
    }
    return nullptr;
}

std::string ItemText(HMENU menu, UINT id) {
    char text[128] = {};
    GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
    return text;
}

// Reads the check from a menu built anew from the chart's stored menu in its current language, so
// no popup has to be open. A command found in no submenu counts as unchecked.
bool Checked(Chart& chart, UINT id) {
    HMENU top =
        BuildMenu(chart.language == kv::Language::English ? chart.englishMenu : chart.frenchMenu);
    HMENU sub = SubmenuWith(top, id);
    return sub != nullptr && (GetMenuState(sub, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The chart keeps its window as a plain handle value. Tests ask for it again after a command,
// since the window may have changed.
HWND ChartWindowOf(Chart& chart) {
    return reinterpret_cast<HWND>(chart.current.target);
}

using PopupMenu = OutputTest;

TEST_F(PopupMenu, RightButtonOpensTheMenuOfTheCreationLanguageOnlyWhenEnabled) {
    Chart& french = MakeChart("F");
    HWND window = ShowInWindow(french, "Menu");
    french.SetMenuEnabled(0);
    {
        // The closer has to exist before the press is sent: an open popup menu runs its own
        // message loop, and SendMessage would not return until the menu is closed. Each press gets
        // a closer in its own scope, so the two results stay apart.
        MenuCloser closer;
        EXPECT_EQ(SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30)), 0);
        EXPECT_FALSE(closer.Opened());
    }
    french.SetMenuEnabled(1);
    {
        MenuCloser closer;
        EXPECT_EQ(SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30)), 0);
        EXPECT_TRUE(closer.Opened());
        EXPECT_EQ(closer.FirstText(), "&Type de graphe");
    }
}

// One language rule everywhere: a code other than 1 is French, here as in the framework's texts.
TEST_F(PopupMenu, OnlyLanguageOneShowsTheEnglishMenu) {
    const struct {
        const char* name;
        kv::Language language;
        const char* firstText;
    } cases[] = {{"E", kv::Language::English, "Chart &type"},
                 {"X", static_cast<kv::Language>(2), "&Type de graphe"}};
    for (const auto& test : cases) {
        Chart& chart = MakeChart(test.name);
        chart.language = test.language;
        // The language is set after the chart was made, so the menus are set up again before the
        // window is shown.
        chart.InitMenus();
        HWND window = ShowInWindow(chart, "Menu");
        MenuCloser closer;
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 30));
        EXPECT_TRUE(closer.Opened()) << test.name;
        EXPECT_EQ(closer.FirstText(), test.firstText);
    }
}

TEST_F(PopupMenu, TypeChangeKeepsTextsChecksAndTheWindowLink) {
    Chart& chart = MakeChart("A", kTypePie);
    // A text unlike the standard one shows whether the type change carries the menu's texts over
    // or starts again from the defaults.
    chart.frenchMenu.SetItemText(kMenuPie, "Camembert");
    chart.englishMenu.SetItemText(kMenuPie, "Camembert");
    HWND window = ShowInWindow(chart, "Types");
    SendMessageA(window, WM_COMMAND, kMenuHorizontalGrid, 0);
    PumpMessages();
    SendMessageA(ChartWindowOf(*Find("A")), WM_COMMAND, kMenuColumn, 0);
    PumpMessages();
    // The chart is looked up by name again because a type change may put another object in its
    // place; the earlier reference and window handle are not used after it.
    Chart* changed = Find("A");
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->Type(), kTypeColumn);
    HWND shown = ChartWindowOf(*changed);
    ASSERT_TRUE(IsWindow(shown));
    // The link is checked both ways: the chart names its window, and the window leads back to the
    // same chart.
    EXPECT_EQ(ChartOfWindow(shown), changed);
    HMENU top = BuildMenu(changed->frenchMenu);
    EXPECT_EQ(ItemText(SubmenuWith(top, kMenuPie), kMenuPie), "Camembert");
    EXPECT_TRUE(Checked(*changed, kMenuHorizontalGrid));
}

TEST_F(PopupMenu, GridAndLegendCommandsFollowTheChecks) {
    Chart& chart = MakeChart("A");
    ShowInWindow(chart, "Grids");
    struct Case {
        UINT command;
        std::int32_t horizontal, vertical, legend;
    };
    // The rows build on each other, as all commands go to one chart. The horizontal grid goes on
    // in the first row and off in the third, while the vertical grid switched on in the second
    // stays on to the end. The legend goes from 0 to 1 (right), 2 (left) and back to 0.
    const Case cases[] = {
        {kMenuHorizontalGrid, 1, 0, 0}, {kMenuVerticalGrid, 1, 1, 0},
        {kMenuHorizontalGrid, 0, 1, 0}, {kMenuLegendRight, 0, 1, 1},
        {kMenuLegendLeft, 0, 1, 2},     {kMenuLegendNone, 0, 1, 0},
    };
    for (const Case& c : cases) {
        Chart& now = *Find("A");
        SendMessageA(ChartWindowOf(now), WM_COMMAND, c.command, 0);
        PumpMessages(20);
        EXPECT_EQ(now.current.horizontalGrid, c.horizontal) << c.command;
        EXPECT_EQ(now.current.verticalGrid, c.vertical) << c.command;
        EXPECT_EQ(now.current.legendPosition, c.legend) << c.command;
        EXPECT_EQ(Checked(now, kMenuHorizontalGrid), c.horizontal != 0) << c.command;
        EXPECT_EQ(Checked(now, kMenuVerticalGrid), c.vertical != 0) << c.command;
    }
    Screenshot("chart-grids-legend");
}

// Types a file name into the save dialog and confirms it.
void SaveThroughDialog(HWND window, const std::string& path) {
    // Set up before the command is sent, because the dialog is modal and SendMessage comes back
    // only after it has closed. The path is captured by value.
    DialogDriver driver(
        [path](HWND dialog) {
            // SetDlgItemTextA returns zero when the dialog has no such control, and the name then
            // goes to control 1148 instead.
            if (!SetDlgItemTextA(dialog, 1152, path.c_str()))
                SetDlgItemTextA(dialog, 1148, path.c_str());
        },
        IDOK);
    SendMessageA(window, WM_COMMAND, kMenuSaveAs, 0);
    PumpMessages();
    EXPECT_TRUE(driver.Seen());
}

// BMP and WMF, and where the build has cairo the smooth PNG, SVG and PDF files; any other name
// writes nothing.
TEST_F(PopupMenu, SaveAsWritesEachFormatItsFilterOffersAndNothingForOtherNames) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Save");
    struct Case {
        const char* name;
        const char* format;  // identify's answer, or "" when nothing is written
    };
#ifdef KV_HAS_CAIRO
    const Case cases[] = {{"saved.bmp", "BMP3"}, {"saved.wmf", "WMF"}, {"saved.png", "PNG"},
                          {"saved.svg", "SVG"},  {"saved.pdf", "PDF"}, {"saved.gif", ""}};
#else
    const Case cases[] = {{"saved.bmp", "BMP3"}, {"saved.wmf", "WMF"}, {"saved.png", ""}};
#endif
    for (const Case& c : cases) {
        const std::string path = OutputFile(c.name);
        // The output folder is kept between runs, so a file left from an earlier one would pass
        // for a fresh result.
        DeleteFileA(path.c_str());
        SaveThroughDialog(window, path);
        const bool written = GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        EXPECT_EQ(written, c.format[0] != '\0') << c.name;
        if (written) {
            // ImageMagick's policy keeps it from reading PDF: poppler's pdfinfo reads that one.
            const std::string identified =
                std::string(c.format) == "PDF"
                    ? RunUnix("pdfinfo '" + UnixPath(path) +
                              "' | grep -q '^Pages: *1$' && echo PDF")
                    : RunUnix("identify-im6.q16 -format '%m' '" + UnixPath(path) + "'");
            // For a PDF the answer is "PDF" only when pdfinfo reports exactly one page: otherwise
            // grep fails and the echo after it does not run.
            EXPECT_EQ(identified, c.format) << c.name;
        }
    }
}

TEST_F(PopupMenu, FontDialogChangesTheFontAndItsColour) {
    Chart& chart = MakeChart("A");
    HWND window = ShowInWindow(chart, "Fonts");
    // A copy, not a reference, so that it still holds the old font once the dialog has changed the
    // chart's.
    const FontDescription before = chart.titleFont;
    {
        DialogDriver driver(
            [](HWND dialog) {
                SetDlgItemTextA(dialog, 0x472, "36");  // size box
                HWND colours = GetDlgItem(dialog, 0x473);
                const LRESULT count = SendMessageA(colours, CB_GETCOUNT, 0, 0);
                for (LRESULT i = 0; i < count; ++i) {
                    // Red is found by the colour value stored with the entry, not by its name,
                    // which depends on the system's language.
                    if (SendMessageA(colours, CB_GETITEMDATA, i, 0) == RGB(255, 0, 0)) {
                        SendMessageA(colours, CB_SETCURSEL, i, 0);
                        // CB_SETCURSEL does not notify the parent, so the dialog is sent the
                        // selection change by hand, as if a user had picked the entry.
                        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(0x473, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(colours));
                    }
                }
            },
            IDOK);
        SendMessageA(window, WM_COMMAND, kMenuTitleFont, 0);
        PumpMessages();
        EXPECT_TRUE(driver.Seen());
    }
    Chart& now = *Find("A");
    EXPECT_EQ(now.titleColor, RGB(255, 0, 0));
    EXPECT_NE(now.titleFont, before);
    // In a Windows font description a positive height is the cell height, a negative one the
    // character height.
    EXPECT_GT(now.titleFont.height, 0) << "kept as a cell height";
    Screenshot("chart-font-dialog");

    const FontDescription chosen = now.titleFont;
    // No action is given, so the driver only presses Cancel. The first driver's scope has ended by
    // now, as a driver serves one dialog. Cancelling the legend font must leave the title font
    // chosen before untouched.
    DialogDriver cancel(nullptr, IDCANCEL);
    SendMessageA(ChartWindowOf(now), WM_COMMAND, kMenuLegendFont, 0);
    PumpMessages();
    EXPECT_TRUE(cancel.Seen());
    EXPECT_EQ(Find("A")->titleFont, chosen);
}

TEST_F(PopupMenu, CommandsOnAWindowWithoutChartDoNothing) {
    Chart& chart = MakeChart("A", kTypePie);
    HWND window = ShowInWindow(chart, "Untouched");
    // Should a save dialog open after all, the driver cancels it, and the test fails on Seen()
    // instead of waiting for a user.
    DialogDriver saveDialog(nullptr, IDCANCEL);
    // Two ways of having no chart are tried: a live window that no chart is linked to, and a null
    // handle.
    HandleMenuCommand(owner, kMenuColumn);
    HandleMenuCommand(nullptr, kMenuSaveAs);
    PumpMessages();
    EXPECT_FALSE(saveDialog.Seen()) << "no save dialog without a chart";
    EXPECT_EQ(ChartOfWindow(owner), nullptr);
    Chart* after = Find("A");
    // Compares addresses, so an equal chart rebuilt elsewhere would not pass. It is an ASSERT
    // because the lines below read through the pointer.
    ASSERT_EQ(after, &chart) << "the other chart is neither replaced nor destroyed";
    EXPECT_EQ(after->Type(), kTypePie);
    EXPECT_EQ(ChartWindowOf(*after), window);
    EXPECT_TRUE(IsWindow(window));
}

}  // namespace
}  // namespace kv::chart::test
