/*
 * Refills the buffer that answers are read from, straight from descriptor 0. When a non-blocking
 * read finds nothing yet, fill waits in wait_until_ready and reads again, so its caller gets
 * either new bytes or false. The platform switch chooses between the Windows and POSIX calls.
 */
#include "game/standard_streams.hpp"

#include <cerrno>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

#ifdef _WIN32

void use_standard_streams_as_bytes() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

bool wait_until_ready(int, bool) {
    return false;
}

#else

void use_standard_streams_as_bytes() {}

bool wait_until_ready(int fd, bool for_writing) {
    pollfd waiting{fd, static_cast<short>(for_writing ? POLLOUT : POLLIN), 0};
    for (;;) {
        const int ready = ::poll(&waiting, 1, -1);
        if (ready > 0) {
            // A hang-up alone still counts as ready, as the read that follows will report the end
            // itself.
            return (waiting.revents & (POLLERR | POLLNVAL)) == 0;
        }
        if (ready < 0 && errno != EINTR) {
            return false;
        }
    }
}

#endif

bool StandardInput::fill() {
    // Emptied first, so that after a failed read the next sgetc calls fill again.
    next_ = 0;
    end_ = 0;
    for (;;) {
#ifdef _WIN32
        const int n = ::_read(0, buffer_, static_cast<unsigned>(sizeof buffer_));
#else
        const ssize_t n = ::read(STDIN_FILENO, buffer_, sizeof buffer_);
#endif
        if (n > 0) {
            end_ = static_cast<unsigned>(n);
            return true;
        }
        // A read of 0 bytes is the end of the input; an interrupted one is simply repeated.
        const bool again = n < 0 && (errno == EINTR || ((errno == EAGAIN || errno == EWOULDBLOCK) &&
                                                        wait_until_ready(0, false)));
        if (!again) {
            return false;
        }
    }
}
