// User parameter files come from the user's folder: reading any bytes as any
// kind must give a description, "?" or "0", never touch memory past the block.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/settings/UserFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static QTemporaryDir dir;
  if (size == 0) return 0;
  const auto kinds = q24::userFileKinds();
  const q24::UserFileKind& kind = kinds[data[0] % kinds.size()];
  const QString ext = QString::fromLatin1(kind.extension);
  QFile f(dir.path() + QStringLiteral("/fuzz") + ext);
  if (!f.open(QIODevice::WriteOnly)) return 0;
  f.write(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  f.close();

  q24::UserFiles files(dir.path());
  std::vector<std::vector<std::uint8_t>> storage;
  for (std::size_t part : kind.parts) storage.emplace_back(part);
  if (storage.empty()) storage.emplace_back(kind.blockSize);
  files.setBlock(kind.code, [&storage] {
    std::vector<std::span<std::uint8_t>> spans;
    for (auto& s : storage) spans.emplace_back(s);
    return spans;
  });
  const QString description = files.load(QStringLiteral("fuzz"), ext, true);
  if (description.size() > 30) std::abort();
  return 0;
}
