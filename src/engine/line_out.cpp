#include "engine/line_out.hpp"

#include <ios>
#include <ostream>
#include <streambuf>

namespace {

// Straight to the stream's buffer, as the stream's own write and flush would
// do it, without their checks around every line.
bool write_to_stream(void* to, std::string_view line) {
    auto* stream = static_cast<std::ostream*>(to);
    std::streambuf* sink = stream->rdbuf();
    const auto size = static_cast<std::streamsize>(line.size());
    if (sink->sputn(line.data(), size) != size || sink->pubsync() == -1) {
        stream->setstate(std::ios::badbit);
        return false;
    }
    return true;
}

}  // namespace

LineOut::LineOut(std::ostream* stream) {
    if (stream != nullptr && stream->rdbuf() != nullptr && stream->good()) {
        write_ = &write_to_stream;
        to_ = stream;
    }
}
