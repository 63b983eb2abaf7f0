#include "game/stderr_buffer.hpp"

#ifndef _WIN32
#include <poll.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>

namespace {

#ifdef _WIN32

// The Windows C runtime's descriptors never return EAGAIN: a write takes
// everything it can or fails.
bool wait_until_writable(int) {
    return false;
}

#else

// Waits until the descriptor can take more; false on a real error.
bool wait_until_writable(int fd) {
    pollfd waiting{fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, -1);
        if (ready > 0) {
            return (waiting.revents & (POLLERR | POLLNVAL)) == 0;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

#endif

// Writes all of it, after interruptions, short writes and a full non-blocking
// pipe alike; false on a real error.
bool write_all(int fd, const char* data, std::size_t size) {
    std::size_t written = 0;
    while (written < size) {
        // At most INT_MAX bytes at a time: the Windows C runtime counts them
        // in an unsigned int (and Linux writes no more than that at once).
        const auto count = static_cast<unsigned>(std::min<std::size_t>(size - written, INT_MAX));
        const ssize_t n = ::write(fd, data + written, count);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_until_writable(fd)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

StderrBuffer::int_type StderrBuffer::overflow(int_type c) {
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        pending_ += traits_type::to_char_type(c);
    }
    return traits_type::not_eof(c);
}

std::streamsize StderrBuffer::xsputn(const char* s, std::streamsize n) {
    pending_.append(s, static_cast<std::size_t>(n));
    return n;
}

int StderrBuffer::sync() {
    const bool all_written = write_all(fd_, pending_.data(), pending_.size());
    pending_.clear();
    return all_written ? 0 : -1;
}
