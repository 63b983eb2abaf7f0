// Standard error as a stream whose every flush is one write() of what was
// gathered since the last one, so each line of the game reaches the terminal
// whole, in one system call.
#pragma once

#include <unistd.h>

#include <streambuf>
#include <string>

class StderrBuffer : public std::streambuf {
  public:
    // Writes to standard error unless told another descriptor (tests use a pipe).
    explicit StderrBuffer(int fd = STDERR_FILENO) : fd_(fd) {}

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    // Writes everything gathered. A descriptor left non-blocking by whoever
    // started the game is waited on until it takes the rest; only a real error
    // drops what is gathered and fails the flush.
    int sync() override;

  private:
    int fd_;
    std::string pending_;
};
