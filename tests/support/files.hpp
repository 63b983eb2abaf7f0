// Reading the checked-in answer scripts and transcripts.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline std::string golden_file(const std::string& name) {
    return read_file(std::string(GOLDEN_DIR) + "/" + name);
}
