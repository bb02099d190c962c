// The settings file is user-editable text: any bytes must parse without harm,
// and what parses must survive a write and a re-read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/settings/IniFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  const q24::IniFile first = q24::IniFile::parse(bytes);
  const QByteArray written = first.serialise();
  const q24::IniFile second = q24::IniFile::parse(written);
  if (second.serialise() != written) std::abort();
  return 0;
}
