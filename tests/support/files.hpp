// Reading the checked-in answer scripts and transcripts.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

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

// Every golden game, by name ("full_game" for full_game.answers, played
// against full_game.transcript): each answer script in `dir` (GOLDEN_DIR
// unless given), sorted. A directory that cannot be read has none
// (GoldenGames.AreFoundEachWithItsTranscript fails then).
inline std::vector<std::string> golden_games(const std::string& dir = GOLDEN_DIR) {
    std::vector<std::string> games;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dir, error), end; !error && entry != end;
         entry.increment(error)) {
        if (entry->path().extension() == ".answers") {
            games.push_back(entry->path().stem().string());
        }
    }
    std::sort(games.begin(), games.end());
    return games;
}
#endif
