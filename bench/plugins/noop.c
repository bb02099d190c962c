/* An image plug-in that returns at once: what a run costs beyond the
 * plug-in's own work. */
#include "quorvia24_plugin.h"

Q24_DEFINE_ABI_VERSION;

Q24_EXPORT const char* QPI_Identification(void) { return "No-op"; }

Q24_EXPORT int32_t QPI_GetPlugInVersion(void) { return Q24_PLUGIN_VERSION_IMAGE; }

Q24_EXPORT int32_t QPI_Execute(Q24HostRecord* host, Q24Request request) {
  (void)host;
  (void)request;
  return 1;
}
