/* The header alone, as a plug-in author's C11 compiler sees it. */
#include "quorvia24_plugin.h"

int main(void) { return sizeof(Q24HostRecord) == 400 && Q24_PLUGIN_ABI_VERSION == 0x10000u ? 0 : 1; }
