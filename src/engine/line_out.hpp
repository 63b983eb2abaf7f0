// Where the lines a game writes go, for one call: each line whole, its line
// end included, handed on in one call. To a stream (the tests'), the end of a
// string (the page's), a writer of the program's own (standard error), or
// nowhere, and then no line is even assembled.
#pragma once

#include <concepts>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

class LineOut {
  public:
    LineOut() = default;
    // Each converts where a call's output is passed, as a pointer would.
    // Nowhere.
    // cppcheck-suppress noExplicitConstructor
    LineOut(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
    // Into a stream: each line put into its buffer and flushed. A stream
    // that has failed, or has no buffer, takes nothing, and one whose write
    // fails is marked bad. Defined on its own, so that a program that writes
    // no stream links none of them.
    // cppcheck-suppress noExplicitConstructor
    LineOut(std::ostream* stream);  // NOLINT(google-explicit-constructor)
    // At the end of a string; nowhere when there is none.
    // cppcheck-suppress noExplicitConstructor
    LineOut(std::string* text)  // NOLINT(google-explicit-constructor)
        : write_(text != nullptr ? &append_to : nullptr), to_(text) {}
    // To anything that takes a line and says whether it went.
    template <typename Writer>
    requires requires(Writer& writer, std::string_view line) {
        { writer.write_line(line) } -> std::same_as<bool>;
    }
    // cppcheck-suppress noExplicitConstructor
    LineOut(Writer* writer)  // NOLINT(google-explicit-constructor)
        : write_(writer != nullptr ? &write_to<Writer> : nullptr), to_(writer) {}

    [[nodiscard]] bool takes_lines() const { return write_ != nullptr; }
    // Once a line fails to go, nothing more is sent.
    void send(std::string_view line) {
        if (write_ != nullptr && !write_(to_, line)) {
            write_ = nullptr;
        }
    }

  private:
    using Write = bool (*)(void* to, std::string_view line);

    static bool append_to(void* to, std::string_view line) {
        static_cast<std::string*>(to)->append(line);
        return true;
    }
    template <typename Writer>
    static bool write_to(void* to, std::string_view line) {
        return static_cast<Writer*>(to)->write_line(line);
    }

    Write write_ = nullptr;
    void* to_ = nullptr;
};
