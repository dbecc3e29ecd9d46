// The user's profile decides: section "INTL", key "sDecimal", only its first character counts.
//
// Reading the profile costs a round trip to the registry each time (a fifth of a millisecond under
// Wine, as much as drawing a whole line chart). Every NT system keeps the profile's [intl] section
// in the user's "Control Panel\International" key, so the value read is kept and read again only
// after a change notification on that key. Where the key cannot be watched, every call reads.
#include "chart/output/DecimalSetting.h"

#include "platform/win32/Handles.h"

namespace kv::chart {

namespace {

char ReadProfile() {
    char buffer[8] = {};
    GetProfileStringA("INTL", "sDecimal", ".", buffer, sizeof buffer);
    return buffer[0] == '\0' ? '.' : buffer[0];
}

class WatchedSeparator {
public:
    WatchedSeparator()
        : key_(platform::OpenRegistryKey(HKEY_CURRENT_USER, "Control Panel\\International",
                                         KEY_NOTIFY)) {
        if (key_) changed_.reset(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    }

    char Read() {
        if (!changed_) return ReadProfile();
        if (!armed_ || WaitForSingleObject(changed_.get(), 0) == WAIT_OBJECT_0) {
            // Armed before reading, so a change made while reading is not missed.
            armed_ = RegNotifyChangeKeyValue(key_.get(), FALSE, REG_NOTIFY_CHANGE_LAST_SET,
                                             changed_.get(), TRUE) == ERROR_SUCCESS;
            separator_ = ReadProfile();
        }
        return separator_;
    }

private:
    platform::RegistryKey key_;
    platform::KernelHandle changed_;
    bool armed_ = false;
    char separator_ = '.';
};

}  // namespace

char ReadDecimalSeparatorSetting() {
    // Drawing is single-threaded, so one watcher serves every drawing.
    static WatchedSeparator separator;
    return separator.Read();
}

}  // namespace kv::chart
