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

ProgramRun run_child(const std::string& path, const std::string& input, double time_limit_s,
                     const std::string& wrapper, bool close_input) {
    ProgramRun result;
    std::vector<std::string> words;
    std::istringstream split(wrapper);
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    words.push_back(path);
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int to_child[2];
    int from_out[2];
    int from_err[2];
    if (pipe(to_child) != 0 || pipe(from_out) != 0 || pipe(from_err) != 0) {
        return result;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(to_child[0], STDIN_FILENO);
        if (close_input) {
            close(STDIN_FILENO);
        }
        dup2(from_out[1], STDOUT_FILENO);
        dup2(from_err[1], STDERR_FILENO);
        for (int fd :
             {to_child[0], to_child[1], from_out[0], from_out[1], from_err[0], from_err[1]}) {
            close(fd);
        }
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(to_child[0]);
    close(from_out[1]);
    close(from_err[1]);
    signal(SIGPIPE, SIG_IGN);
    fcntl(to_child[1], F_SETFL, O_NONBLOCK);

    std::size_t sent = 0;
    if (input.empty()) {
        close(to_child[1]);
        to_child[1] = -1;
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(time_limit_s);
    int open_outputs = 2;
    char buffer[65536];
    while (open_outputs > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        pollfd fds[3] = {
            {from_out[0], POLLIN, 0}, {from_err[0], POLLIN, 0}, {to_child[1], POLLOUT, 0}};
        const int count = to_child[1] >= 0 ? 3 : 2;
        if (poll(fds, static_cast<nfds_t>(count), static_cast<int>(left.count())) < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
                if (n > 0) {
                    (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                } else {
                    close(fds[i].fd);
                    (i == 0 ? from_out[0] : from_err[0]) = -1;
                    --open_outputs;
                }
            }
        }
        if (count == 3 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            const ssize_t n = write(to_child[1], input.data() + sent, input.size() - sent);
            if (n > 0) {
                sent += static_cast<std::size_t>(n);
            }
            if (n < 0 && errno != EAGAIN) {
                sent = input.size();
            }
            if (sent == input.size()) {
                close(to_child[1]);
                to_child[1] = -1;
            }
        }
    }
    for (int fd : {to_child[1], from_out[0], from_err[0]}) {
        if (fd >= 0) {
            close(fd);
        }
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    result.peak_rss_kb = usage.ru_maxrss;
    result.finished = WIFEXITED(status);
    result.signalled = WIFSIGNALED(status);
    if (result.finished) {
        result.exit_status = WEXITSTATUS(status);
    }
    return result;
}

}  // namespace

ProgramRun run_program(const std::string& path, const std::string& input, double time_limit_s,
                       const std::string& wrapper) {
    return run_child(path, input, time_limit_s, wrapper, false);
}

ProgramRun run_program_without_input(const std::string& path, double time_limit_s) {
    return run_child(path, "", time_limit_s, "", true);
}
