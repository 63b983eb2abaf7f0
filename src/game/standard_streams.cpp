#include "game/standard_streams.hpp"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

void use_standard_streams_as_bytes() {
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

#else

void use_standard_streams_as_bytes() {}

#endif
