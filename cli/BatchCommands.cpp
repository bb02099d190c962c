#include "cli/BatchCommands.h"

#include <cstdio>

namespace q24 {
namespace {

constexpr const char* kUsage =
    "Usage: quorvia24 [IMAGE]          start the program, opening IMAGE\n"
    "       quorvia24 --help           this text\n"
    "       quorvia24 --version        the program's version\n";

}  // namespace

std::optional<int> runBatchCommand(const QStringList& arguments) {
  if (arguments.isEmpty()) return std::nullopt;
  const QString& command = arguments.front();
  if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (command == QLatin1String("--version")) {
    std::puts("Quorvia_24 0.1");
    return 0;
  }
  if (command.startsWith(QLatin1String("--"))) {
    std::fprintf(stderr, "quorvia24: unknown option %s\n%s", command.toLocal8Bit().constData(),
                 kUsage);
    return 2;
  }
  return std::nullopt;
}

}  // namespace q24
