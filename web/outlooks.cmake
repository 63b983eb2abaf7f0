# Hands the page's module the explorer's table of outlooks, data/outlooks.bin,
# byte for byte, as a C++ source: the module reads it as the explorer packed it
# (src/lookahead/outlook.hpp says how).
# Usage: cmake -DIN=outlooks.bin -DOUT=outlooks_table.cpp -P outlooks.cmake
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
file(WRITE "${OUT}" "// Made from the explorer's outlooks.bin by outlooks.cmake: do not edit.
#include \"web/outlooks_table.hpp\"

#include <string_view>

namespace {

constexpr unsigned char kPacked[${size} + 1] = {${bytes}};

}  // namespace

OutlookTable page_outlook_table() {
    OutlookTable table;
    table.unpack(std::string_view(reinterpret_cast<const char*>(kPacked), ${size}));
    return table;
}
")
