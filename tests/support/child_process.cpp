/*
 * Runs a program on three pipes and turns its end into a ProgramRun. run_child takes one Child
 * through start, pump and reap in that order: start forks and keeps our pipe ends, pump moves
 * bytes both ways in a single poll loop so that neither side stalls on a full pipe, and reap
 * closes what is left and collects the exit status. A descriptor of -1 means closed throughout,
 * and pump's loop ends on it.
 */
#include "support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <vector>

namespace {

// A started child and our ends of its three standard streams (-1 once closed).
struct Child {
    pid_t pid = -1;
    int input = -1;
    int out = -1;
    int err = -1;
};

// Resetting the descriptor makes a second call harmless, so reap can close all three whatever pump
// has closed already.
void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

// The wrapper's words, then the program's.
std::vector<std::string> command_line(const std::string& path, const std::string& wrapper) {
    std::vector<std::string> words;
    // Quotes mean nothing to this split, so no path or argument may hold a blank. An empty wrapper
    // only leaves a leading blank, which >> skips.
    std::istringstream split(wrapper + " " + program_command(path));
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    return words;
}

// False means a pipe could not be made. A command that cannot be executed still returns true and
// shows up later as exit status 127.
bool start(std::vector<std::string> words, bool close_input, Child& child) {
    std::vector<char*> argv;
    for (auto& word : words) {
        // These pointers lead into `words`, which must stay unchanged until execvp.
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int to_child[2];
    int from_out[2];
    int from_err[2];
    if (pipe(to_child) != 0 || pipe(from_out) != 0 || pipe(from_err) != 0) {
        return false;
    }
    child.pid = fork();
    if (child.pid == 0) {
        dup2(to_child[0], STDIN_FILENO);
        // Leaves the child with no descriptor 0 at all, which is not the same as an input that is
        // at its end.
        if (close_input) {
            close(STDIN_FILENO);
        }
        dup2(from_out[1], STDOUT_FILENO);
        dup2(from_err[1], STDERR_FILENO);
        // A child that kept to_child[1] would hold its own input open and never read the end of
        // it.
        for (int fd :
             {to_child[0], to_child[1], from_out[0], from_out[1], from_err[0], from_err[1]}) {
            close(fd);
        }
        execvp(argv[0], argv.data());
        // _exit skips the exit handlers and buffered output copied from the test process.
        _exit(127);
    }
    // While a write end stayed open here, drain would never see the end of that output.
    close(to_child[0]);
    close(from_out[1]);
    close(from_err[1]);
    child.input = to_child[1];
    child.out = from_out[0];
    child.err = from_err[0];
    // Writing to a child that has gone then fails with EPIPE, which pump handles, instead of
    // killing the tests.
    signal(SIGPIPE, SIG_IGN);
    // A blocking write of a long input could stall while the child waits for its output to be
    // read.
    fcntl(child.input, F_SETFL, O_NONBLOCK);
    return true;
}

// Reads one chunk from a ready output; closes it at its end.
void drain(int& fd, std::string& into) {
    char buffer[65536];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else {
        close_fd(fd);
    }
}

// Feeds the input and gathers both outputs until the child closes them, or
// kills it at the time limit.
void pump(Child& child, const std::string& input, double time_limit_s, ProgramRun& result) {
    std::size_t sent = 0;
    if (input.empty()) {
        close_fd(child.input);
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(time_limit_s);
    while (child.out >= 0 || child.err >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Less than a whole millisecond left counts as none. The kill leaves `finished` false and
        // `signalled` true once reap has the status.
        if (left.count() <= 0) {
            kill(child.pid, SIGKILL);
            break;
        }
        // poll skips negative descriptors, so closed streams can keep their places.
        pollfd fds[3] = {{child.out, POLLIN, 0}, {child.err, POLLIN, 0}, {child.input, POLLOUT, 0}};
        if (poll(fds, 3, static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // A hang-up counts as readable because last bytes may still wait, and only a read of 0
        // closes the descriptor.
        const short readable = POLLIN | POLLHUP | POLLERR;
        if (child.out >= 0 && (fds[0].revents & readable) != 0) {
            drain(child.out, result.out);
        }
        if (child.err >= 0 && (fds[1].revents & readable) != 0) {
            drain(child.err, result.err);
        }
        if (child.input >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(child.input, input.data() + sent, input.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            }
            // A full pipe (EAGAIN) is tried again next round; closing after the last byte gives
            // the child its end of input.
            if ((n < 0 && errno != EAGAIN) || sent == input.size()) {
                close_fd(child.input);
            }
        }
    }
}

void reap(Child& child, ProgramRun& result) {
    // Closing first lets a child still waiting for input see its end before wait4 blocks on it.
    close_fd(child.input);
    close_fd(child.out);
    close_fd(child.err);
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    result.peak_rss_kb = usage.ru_maxrss;
    result.finished = WIFEXITED(status);
    result.signalled = WIFSIGNALED(status);
    if (result.finished) {
        result.exit_status = WEXITSTATUS(status);
    }
}

ProgramRun run_child(const std::string& path, const std::string& input, double time_limit_s,
                     const std::string& wrapper, bool close_input) {
    ProgramRun result;
    Child child;
    if (!start(command_line(path, wrapper), close_input, child)) {
        return result;
    }
    pump(child, input, time_limit_s, result);
    reap(child, result);
    return result;
}

}  // namespace

std::string program_command(const std::string& path) {
    const std::string emulator = MORVEK_EMULATOR;
    return emulator.empty() ? path : emulator + " " + path;
}

ProgramRun run_program(const std::string& path, const std::string& input, double time_limit_s,
                       const std::string& wrapper) {
    return run_child(path, input, time_limit_s, wrapper, false);
}

ProgramRun run_program_without_input(const std::string& path, double time_limit_s) {
    return run_child(path, "", time_limit_s, "", true);
}
