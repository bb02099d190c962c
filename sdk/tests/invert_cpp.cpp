// The invert sample compiled as C++: its exports keep their C names and
// stay visible.
#include "../samples/invert.c"
