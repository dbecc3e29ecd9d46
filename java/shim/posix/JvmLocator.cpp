/*
 * Builds the ordered list of paths where a JVM library may be; the fixed paths are not checked for
 * existence, so a caller has to try them in turn. An explicit JAVA_HOME comes first, then the
 * default installation, the home behind the system's java command and whatever else is installed.
 * The same library may be listed more than once.
 */
#include "JvmLocator.h"

#include <glob.h>
#include <limits.h>
#include <stdlib.h>

#include <memory>

namespace kv::javai {
namespace {

std::string Parent(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The home of the JVM that runs `java` from the PATH's usual place, found through its links
// (/usr/bin/java -> /etc/alternatives/java -> <home>/bin/java).
std::string HomeOfSystemJava() {
    std::unique_ptr<char, decltype(&free)> real(realpath("/usr/bin/java", nullptr), &free);
    // realpath allocates its result with malloc, hence free as the deleter. Two steps up turn
    // /opt/jdk/bin/java into /opt/jdk; a missing file gives an empty home, which adds no
    // candidates.
    return real ? Parent(Parent(real.get())) : std::string();
}

std::vector<std::string> InstalledUnderUsrLibJvm() {
    std::vector<std::string> found;
    glob_t matches{};
    if (glob("/usr/lib/jvm/*/lib/server/libjvm.so", 0, nullptr, &matches) == 0) {
        for (std::size_t i = 0; i < matches.gl_pathc; ++i) {
            found.emplace_back(matches.gl_pathv[i]);
        }
    }
    // Runs after a failed glob too, which may already have allocated some paths.
    globfree(&matches);
    return found;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::vector<std::string> JvmCandidatesUnder(const std::string& javaHome) {
    if (javaHome.empty()) {
        return {};
    }
    return {javaHome + "/lib/server/libjvm.so", javaHome + "/jre/lib/server/libjvm.so",
            javaHome + "/lib/client/libjvm.so"};
}

std::vector<std::string> JvmCandidates() {
    std::vector<std::string> candidates;
    const char* javaHome = getenv("JAVA_HOME");
    Append(candidates, JvmCandidatesUnder(javaHome != nullptr ? javaHome : ""));
    Append(candidates, JvmCandidatesUnder("/usr/lib/jvm/default-java"));
    Append(candidates, JvmCandidatesUnder(HomeOfSystemJava()));
    Append(candidates, InstalledUnderUsrLibJvm());
    candidates.emplace_back("libjvm.so");
    return candidates;
}

}  // namespace kv::javai
