// SPDX-License-Identifier: MIT
// A program of someone else's that uses the installed library:
// consumer INPUT EXPECTED translates INPUT old-fashioned with seed 3 and exits 0 when that
// gives the bytes of EXPECTED.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include <verbalix/verbalix.hpp>

static std::string slurp(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: consumer INPUT EXPECTED\n";
        return 2;
    }
    verbalix::Session session(3);
    const verbalix::Result<std::string> text =
        session.translate(verbalix::Style::oldFashioned, slurp(argv[1]));
    if (!text) {
        std::cerr << "consumer: " << text.error().message() << "\n";
        return 1;
    }
    if (*text != slurp(argv[2])) {
        std::cerr << "consumer: the translation differs from " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
