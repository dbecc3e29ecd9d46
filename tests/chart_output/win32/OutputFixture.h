// What the Wine tests of the chart's destinations share: a module object with charts that have
// data, an owner window, a message pump, dialogs driven by a hook, and the Unix side (ImageMagick,
// libwmf, poppler) reached by running its programs from Wine.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chart/model/Commands.h"
#include "chart/model/Registry.h"
#include "platform/win32/KvWindows.h"

namespace kv::chart::test {

// Runs messages already queued (and those they cause) for about ms milliseconds.
void PumpMessages(int ms = 50);
// GDI objects of this process, or -1 when the system does not count them.
int GdiObjectCount();

// The test's working folder (Windows form) and its Unix form.
std::string WorkDir();
std::string UnixPath(const std::string& windowsPath);
// A file name under the folder "output" of the working folder (kept for looking at).
std::string OutputFile(const std::string& name);
// Runs a shell command line on the Unix side and gives its standard output and error.
std::string RunUnix(const std::string& command);
// Saves a screenshot of the whole X display as output/<name>.png.
void Screenshot(const std::string& name);

// Counts the pixels of the window's client area (or of the bitmap in a memory context) that are
// not white.
int NonWhitePixels(HDC dc, const RECT& area);

// Drives the next modal dialog (class "#32770") of this thread: once it is active, `action` runs
// on it, then the button `button` is pressed. One dialog per driver.
class DialogDriver {
public:
    DialogDriver(std::function<void(HWND)> action, int button);
    ~DialogDriver();
    bool Seen() const;
};

// Closes the next popup menu of this thread after recording its top-level texts.
class MenuCloser {
public:
    MenuCloser();
    ~MenuCloser();
    bool Opened() const;
    std::string FirstText() const;
};

class OutputTest : public ::testing::Test {
protected:
    OutputTest();
    ~OutputTest() override;

    // A chart with three series of four values.
    Chart& MakeChart(const char* name, std::int32_t type = kTypeColumn);
    Chart* Find(const char* name) { return FindChartByName(module, name); }
    // Shows the chart in a window of its own owned by `owner`, titled title.
    HWND ShowInWindow(Chart& chart, const char* title);

    ChartModule module{kChartComponent};
    HWND owner = nullptr;
};

}  // namespace kv::chart::test
