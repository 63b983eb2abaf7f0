// Standard error as the game writes it: every line in one write(), whole,
// so that each reaches the terminal in one system call.
#pragma once

#include <unistd.h>

#include <string_view>

class StderrLines {
  public:
    // Writes to standard error unless told another descriptor (tests use a pipe).
    explicit StderrLines(int fd = STDERR_FILENO) : fd_(fd) {}

    // Writes the whole line. A descriptor left non-blocking by whoever
    // started the game is waited on until it takes the rest. After a real
    // error nothing more is written: a game whose standard error is gone
    // plays on without it.
    bool write_line(std::string_view line);

  private:
    int fd_;
    bool failed_ = false;
};
