// What the host's screen statements do: save a window's picture as the screen shows it, replay
// a placeable metafile through GDI, choose a command of a window's menu (filling in the file
// dialog it opens). On win32 only; elsewhere each says why it cannot.
#pragma once

#include <cstdint>
#include <string>

namespace kvhost {

// The top-level window of that title, or 0.
std::uintptr_t FindTopWindow(const std::string& title);
// Writes the client area of the window, as the screen shows it, as a 24-bit BMP.
bool CaptureToBmp(std::uintptr_t window, const std::string& path, std::string& error);
// Replays the placeable metafile with PlayMetaFile into a white bitmap of its picture's size
// (its header's rectangle, from (0, 0)) and writes that as a 24-bit BMP.
bool ReplayToBmp(const std::string& metafile, const std::string& path, std::string& error);
// Sends the menu command id to the window; when the command opens a dialog, its file name box
// gets fileName and the dialog is confirmed (cancelled when fileName is empty).
bool ChooseMenuCommand(std::uintptr_t window, int id, const std::string& fileName,
                       std::string& error);

}  // namespace kvhost
