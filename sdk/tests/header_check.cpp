// The header alone, as a plug-in author's C++ compiler sees it.
#include "quorvia24_plugin.h"

#if Q24_PLUGIN_ABI_VERSION < 0x10000u
#error "the version is a preprocessor number"
#endif

int main() { return sizeof(Q24HostRecord) == 512 ? 0 : 1; }
