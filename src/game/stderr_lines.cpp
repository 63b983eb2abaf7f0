#include "game/stderr_lines.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>

#include "game/standard_streams.hpp"

namespace {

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
            if (!wait_until_ready(fd, true)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

bool StderrLines::write_line(std::string_view line) {
    failed_ = failed_ || !write_all(fd_, line.data(), line.size());
    return !failed_;
}
