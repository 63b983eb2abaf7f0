#include "game/stderr_buffer.hpp"

#include <unistd.h>

#include <cerrno>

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
    std::size_t written = 0;
    while (written < pending_.size()) {
        const ssize_t n =
            ::write(STDERR_FILENO, pending_.data() + written, pending_.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            pending_.clear();
            return -1;
        }
        written += static_cast<std::size_t>(n);
    }
    pending_.clear();
    return 0;
}
