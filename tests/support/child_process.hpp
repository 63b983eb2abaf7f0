// Runs the real program in a child process with a given standard input.
#pragma once

#include <string>

struct ProgramRun {
    bool finished = false;  // false when it had to be killed at the time limit
    int exit_status = -1;   // valid when it exited normally
    bool signalled = false;
    long peak_rss_kb = 0;  // the child's peak resident memory
    std::string out;       // standard output
    std::string err;       // standard error
};

// The command that starts the program: its path, after the emulator that runs
// it in a cross build.
std::string program_command(const std::string& path);

// Feeds `input` to the program's standard input and collects both outputs;
// the program is killed if it runs longer than the time limit. `wrapper`, if
// given, is a command line (split on blanks) that runs the program, such as a tracer.
ProgramRun run_program(const std::string& path, const std::string& input, double time_limit_s,
                       const std::string& wrapper = "");

// Runs the program with its standard input closed.
ProgramRun run_program_without_input(const std::string& path, double time_limit_s);
