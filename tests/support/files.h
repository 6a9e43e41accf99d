// SPDX-License-Identifier: MIT
// Whole files read and written as bytes, and the test data that the tests read.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace verbalix::test {

// Empty when the file cannot be read.
inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the file's directory first when it is missing.
inline void writeFile(const std::filesystem::path& path, std::string_view text) {
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream(path, std::ios::binary) << text;
}

#ifdef VERBALIX_TEST_DATA
// A file of tests/data, named from there ("modern/golden.txt").
inline std::string testData(const std::string& name) {
    return readFile(std::filesystem::path(VERBALIX_TEST_DATA) / name);
}
#endif

}  // namespace verbalix::test
