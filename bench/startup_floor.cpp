// SPDX-License-Identifier: MIT
// The start-up floor of a C++ program on this system: nothing but a std::string, which
// needs libstdc++ loaded and bound the way verbalix-cli needs it (linked dynamically, as
// Debian links it). bench/throughput.sh times it beside verbalix-cli, so that what the
// program itself adds to start-up can be told from what the C++ runtime costs.
#include <string>

int main(int argc, char** argv) {
    // Longer than the short-string buffer: the copy calls into libstdc++.so.
    std::string name(argc > 0 ? argv[0] : "startup_floor");
    name += " of a C++ program";
    return name.empty() ? 1 : 0;
}
