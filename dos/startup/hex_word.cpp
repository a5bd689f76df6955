// HexWord in the start-up part of the run time: only the output routines
// use it, so going resident drops it.
#include "common/hex_word.cpp"
