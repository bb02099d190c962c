#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "kernels/planes/Plane.h"

namespace q24::scanner {

// Scanners through SANE. SANE_CONFIG_DIR chooses the configuration folder
// (the tests point it at a folder that lists only SANE's "test" backend).

struct Device {
  QString name;   // what sane_open takes
  QString label;  // vendor, model and type, for the chooser
};

// Local scanners only: network backends are not asked.
std::vector<Device> listDevices();

// Load results of a scan, as the page commands number them.
inline constexpr int kScanCancelled = -3;
inline constexpr int kScanFailed = -4;
inline constexpr int kScanEmpty = -5;

struct ScanResult {
  int code = 0;  // 0 or one of the above
  PlaneBuffer image;
  QString error;
};

// Scans one picture from `device` (the first device when empty) into a
// 24-bit plane. `cancelRequested` is polled between reads.
ScanResult scan(const QString& device, const std::function<bool()>& cancelRequested);

}  // namespace q24::scanner
