/*
 * Answers the screen requests where there are no windows: the title lookup finds nothing, and the
 * other operations fail through one helper that supplies the same error text.
 */
#include "host/HostScreen.h"

namespace kvhost {
namespace {

bool NoScreen(std::string& error) {
    error = "no windows here";
    return false;
}

}  // namespace

std::uintptr_t FindTopWindow(const std::string&) {
    return 0;
}

bool CaptureToBmp(std::uintptr_t, const std::string&, std::string& error) {
    return NoScreen(error);
}

bool ReplayToBmp(const std::string&, const std::string&, std::string& error) {
    return NoScreen(error);
}

bool ChooseMenuCommand(std::uintptr_t, int, const std::string&, std::string& error) {
    return NoScreen(error);
}

}  // namespace kvhost
