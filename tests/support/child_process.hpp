// Runs the real program in a child process with a given standard input.
#pragma once

#include <string>

struct ProgramRun {
    bool finished = false;  // false when it had to be killed at the time limit
    int exit_status = -1;   // valid when it exited normally
    bool signalled = false;
    std::string out;  // standard output
    std::string err;  // standard error
};

ProgramRun run_program(const std::string& path, const std::string& input, double time_limit_s);
