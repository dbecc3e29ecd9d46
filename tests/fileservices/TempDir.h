// A scratch directory per test, removed with everything in it afterwards.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace kv::fileservices::test {

// Creates a directory of its own under the system's temporary one and deletes it with its contents
// on destruction. Write puts a file there and returns the full path, ready to pass to a call that
// takes text. Copies are ruled out, as two owners would delete the same directory.
class TempDir {
public:
    TempDir() {
        static std::atomic<int> serial{0};
        namespace fs = std::filesystem;
        // The serial number separates directories made within one process, the clock value those
        // of test programs started at different moments.
        const std::string name =
            "kvfic-" + std::to_string(TickSeed()) + "-" + std::to_string(++serial);
        path_ = fs::temp_directory_path() / name;
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // Access is restored first, since a test may have taken it away and so blocked the
        // removal. Errors go to ignored because a destructor must not throw.
        std::filesystem::permissions(path_, std::filesystem::perms::all, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The full path of a name inside the directory, as an 8-bit text.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    std::string Path() const { return path_.string(); }

    std::string Write(const std::string& name, const std::string& content) const {
        // Binary mode keeps Windows from turning a newline into two bytes, so file sizes match the
        // text given.
        std::ofstream out(path_ / name, std::ios::binary);
        out << content;
        return File(name);
    }

private:
    static long long TickSeed() {
        return static_cast<long long>(std::chrono::steady_clock::now().time_since_epoch().count()) %
               1000000007LL;
    }
    std::filesystem::path path_;
};

}  // namespace kv::fileservices::test
