// Pipes that stand in for a standard stream, here and on Windows.
#pragma once

// read, write, dup, dup2 and close; MinGW-w64 has them too (its dup2 returns
// 0 on success, not the new descriptor: compare with -1).
#include <unistd.h>

#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

// In text mode, as the C runtime opens the standard streams on Windows.
inline int open_pipe(int ends[2]) {
    return _pipe(ends, 65536, _O_TEXT);
}
// For the test's own end of a pipe: bytes go through it unchanged.
inline void use_as_bytes(int fd) {
    _setmode(fd, _O_BINARY);
}
#else
inline int open_pipe(int ends[2]) {
    return pipe(ends);
}
inline void use_as_bytes(int) {}
#endif

// What can be read from `fd` until the end of the input.
inline std::string read_to_end(int fd) {
    std::string all;
    char buffer[256];
    for (;;) {
        const auto n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return all;
        }
        all.append(buffer, static_cast<std::size_t>(n));
    }
}
