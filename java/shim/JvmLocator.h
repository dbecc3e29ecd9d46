// Where the real JVM library may be, most wanted first: under JAVA_HOME, then the platform's usual
// places, last the bare name for the loader's own search.
#pragma once

#include <string>
#include <vector>

namespace kv::javai {

std::vector<std::string> JvmCandidates();

// The candidates under one Java home folder (a JDK or a JRE).
std::vector<std::string> JvmCandidatesUnder(const std::string& javaHome);

}  // namespace kv::javai
