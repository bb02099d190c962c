// The header alone, as a plug-in author's C++ compiler sees it.
#include "quorvia24_plugin.h"

int main() { return sizeof(Q24HostRecord) == 400 ? 0 : 1; }
