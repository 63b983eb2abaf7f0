// Standard error as a stream whose every flush is one write() of what was
// gathered since the last one, so each line of the game reaches the terminal
// whole, in one system call.
#pragma once

#include <streambuf>
#include <string>

class StderrBuffer : public std::streambuf {
  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;

  private:
    std::string pending_;
};
