// What every transcript of the game promises, whoever played it: whole lines,
// no lost card, and 54 cards in every status line.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Empty when the transcript keeps every promise, otherwise which one it broke.
inline std::string broken_promise(std::string_view transcript) {
    if (transcript.empty() || transcript.back() != '\n') {
        return "the transcript must end with a whole line";
    }
    if (transcript.find("*** We Lost a Card Somewhere! ***") != std::string_view::npos) {
        return "a card was lost";
    }
    std::size_t start = 0;
    while (start < transcript.size()) {
        const std::size_t end = transcript.find('\n', start);
        const std::string_view line = transcript.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with("D: ")) {
            continue;
        }
        const std::string status(line);
        int d = 0;
        int i = 0;
        int h = 0;
        if (std::sscanf(status.c_str(), "D: %d I: %d H: %d", &d, &i, &h) != 3 || d + i + h != 54) {
            return "the cards do not add up to 54: " + status;
        }
    }
    return {};
}
