// Reading the checked-in answer scripts and transcripts.
#pragma once

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// The whole file, byte for byte; a file that cannot be opened is an error.
inline std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot read " + path);
    }
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

#ifdef GOLDEN_DIR
inline std::string golden_file(const std::string& name) {
    return read_file(std::string(GOLDEN_DIR) + "/" + name);
}
#endif
