// Standard input and standard error carry the game's bytes as they are.
#pragma once

// On Windows the C runtime opens both in text mode, which writes "\n" as
// "\r\n" and reads "\r\n" as "\n" and a Ctrl-Z byte as the end of the input:
// this puts them in binary mode, so that a game reads and writes the same
// bytes there as everywhere. Elsewhere there is nothing to do.
void use_standard_streams_as_bytes();
