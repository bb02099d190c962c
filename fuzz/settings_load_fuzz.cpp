// The settings file is the user's to edit. Any bytes, read by a fresh
// application after its built-in defaults, leave every bound value within
// its declared range; the file a close then writes reads back with nothing
// refused, and the next close writes the same bytes (no value creeps or is
// lost on the way).
#include <cstddef>
#include <cstdint>

#include "core/app/App.h"
#include "core/app/NullPort.h"
#include "core/settings/IniFile.h"
#include "fuzz/FuzzBytes.h"

namespace {

q24::NullPort port;

void checkRanges(const q24::App& app) {
  for (const q24::SettingDescription& d : app.settings.describe())
    fuzzCheck(d.range.allows(d.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  q24::App app(port);
  app.resetBuiltInDefaults();
  // What the start-up does with a file too large to read.
  const bool tooLarge = bytes.size() > q24::kMaxSettingsFileSize;
  if (tooLarge)
    app.settings.load(q24::IniFile());
  else
    app.settings.loadBytes(bytes);
  checkRanges(app);

  const QByteArray first = app.settings.saveBytes(tooLarge ? QByteArray() : bytes);
  const q24::SettingsLoadReport again = app.settings.loadBytes(first);
  fuzzCheck(again.exact && again.issues.empty());
  checkRanges(app);
  fuzzCheck(app.settings.saveBytes(first) == first);
  return 0;
}
