#include "JvmLocator.h"

#include "platform/win32/Handles.h"

namespace kv::javai {
namespace {

// A string value of a key under HKEY_LOCAL_MACHINE; empty when absent. A 32-bit process reads
// the 32-bit view, which is where a 32-bit JVM's installer writes.
std::string RegistryText(const std::string& keyPath, const char* valueName) {
    const platform::RegistryKey key =
        platform::OpenRegistryKey(HKEY_LOCAL_MACHINE, keyPath.c_str(), KEY_READ);
    if (!key) {
        return {};
    }
    char buffer[MAX_PATH + 1] = {};
    DWORD size = MAX_PATH;
    DWORD type = 0;
    LONG status = RegQueryValueExA(key.get(), valueName, nullptr, &type,
                                   reinterpret_cast<BYTE*>(buffer), &size);
    if (status != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return {};
    }
    return std::string(buffer);
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The installers record the current version under their product key and, under that version,
// the Java home (and for a JRE also the JVM library itself).
std::vector<std::string> FromInstallerKey(const char* product) {
    std::string productKey = std::string("SOFTWARE\\JavaSoft\\") + product;
    std::string version = RegistryText(productKey, "CurrentVersion");
    if (version.empty()) {
        return {};
    }
    std::string versionKey = productKey + "\\" + version;
    std::vector<std::string> found;
    std::string runtimeLib = RegistryText(versionKey, "RuntimeLib");
    if (!runtimeLib.empty()) {
        found.push_back(runtimeLib);
    }
    Append(found, JvmCandidatesUnder(RegistryText(versionKey, "JavaHome")));
    return found;
}

std::string Environment(const char* name) {
    char buffer[MAX_PATH + 1] = {};
    DWORD length = GetEnvironmentVariableA(name, buffer, sizeof buffer);
    return length > 0 && length < sizeof buffer ? std::string(buffer) : std::string();
}

}  // namespace

std::vector<std::string> JvmCandidatesUnder(const std::string& javaHome) {
    if (javaHome.empty()) {
        return {};
    }
    return {javaHome + "\\bin\\server\\jvm.dll", javaHome + "\\bin\\client\\jvm.dll",
            javaHome + "\\jre\\bin\\server\\jvm.dll", javaHome + "\\jre\\bin\\client\\jvm.dll"};
}

std::vector<std::string> JvmCandidates() {
    std::vector<std::string> candidates = JvmCandidatesUnder(Environment("JAVA_HOME"));
    for (const char* product : {"JDK", "JRE", "Java Development Kit", "Java Runtime Environment"}) {
        Append(candidates, FromInstallerKey(product));
    }
    candidates.emplace_back("jvm.dll");
    return candidates;
}

}  // namespace kv::javai
