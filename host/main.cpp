// kvhost [-en|-fr] [-m messagefile] [-v] component script...   ("-" reads standard input)
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "host/Host.h"

namespace {

struct Options {
    bool english = false;
    bool verbose = false;
    bool strict = false;
    std::string messageFile;
    std::string component;
    std::vector<std::string> scripts;
};

int Usage() {
    std::cerr << "usage: kvhost [-en|-fr] [-m messagefile] [-v] [-strict] component script...\n"
                 "  runs each script (\"-\" for standard input) against the component\n";
    return 2;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-en")
            options.english = true;
        else if (arg == "-fr")
            options.english = false;
        else if (arg == "-v")
            options.verbose = true;
        else if (arg == "-strict")
            options.strict = true;
        else if (arg == "-m" && i + 1 < argc)
            options.messageFile = argv[++i];
        else if (options.component.empty())
            options.component = arg;
        else
            options.scripts.push_back(arg);
    }
    return !options.component.empty() && !options.scripts.empty();
}

int RunScript(kvhost::Host& host, const std::string& name) {
    if (name == "-") return host.RunScript(std::cin);
    std::ifstream file(name);
    if (!file) {
        std::cout << "kvhost: cannot read " << name << "\n";
        return 1;
    }
    return host.RunScript(file);
}

}  // namespace

int main(int argc, char** argv) {
    // Without a buffer of its own, the C runtime of Windows writes a console's output, and the
    // null device's, a byte at a time (a system call and a console query for each byte): a script
    // of 65,000 values took 17 s. Lines still come out whole and in order, since the script runner
    // flushes after every line (a component may write to this output itself, and a test may be
    // reading it line by line while the next command runs or hangs).
    std::setvbuf(stdout, nullptr, _IOFBF, 4096);
    Options options;
    if (!Parse(argc, argv, options)) return Usage();
    kvhost::Host host(std::cout);
    if (!host.Load(options.component)) return 1;
    if (options.verbose) std::cout << "component: " << host.Title() << "\n";
    host.SetLanguage(options.english);
    if (!options.messageFile.empty()) host.SetMessageFile(options.messageFile);
    int wrong = 0;
    for (const std::string& script : options.scripts) wrong += RunScript(host, script);
    host.Unload();
    std::cout.flush();
    if (wrong > 0) return 1;
    return options.strict && host.CommandFailures() > 0 ? 3 : 0;
}
