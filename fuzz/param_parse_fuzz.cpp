// NAME=VALUE text against the declared parameter tables. The first byte
// picks the table, the rest are arguments, one per line. Whatever the text,
// an accepted set leaves every value inside its declared range, and a refused
// one leaves the record as it was.
#include <cstdlib>
#include <span>

#include <QString>
#include <QStringList>

#include "core/actions/HeadlessApply.h"
#include "core/actions/draw/DrawAction.h"
#include "core/actions/warp/WarpAction.h"
#include "core/analysis/EdgeSettings.h"
#include "core/paint/PaintState.h"
#include "core/regions/ContourSettings.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

template <class Record>
void run(std::span<const q24::ParamDecl> table, const QStringList& arguments) {
  Record record{};
  q24::resetParams(&record, table);
  const Record before = record;
  QString error;
  if (q24::applyParamArguments(&record, table, arguments, error)) {
    for (const q24::ParamDecl& d : table)
      for (int e = 0; e < d.count; ++e) {
        const double v = q24::readParam(&record, d, e);
        check(v >= d.min && v <= d.max);
      }
  } else {
    check(!error.isEmpty());
    for (const q24::ParamDecl& d : table)
      for (int e = 0; e < d.count; ++e)
        check(q24::readParam(&record, d, e) == q24::readParam(&before, d, e));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const QStringList arguments =
      QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))
          .split(QLatin1Char('\n'));
  switch (data[0] % 5) {
    case 0:
      run<q24::DrawOptions>(q24::drawParams(), arguments);
      break;
    case 1:
      run<q24::EdgeSettings>(q24::edgeParams(), arguments);
      break;
    case 2:
      run<q24::ContourSettings>(q24::contourParams(), arguments);
      break;
    case 3:  // arrays set per chosen item, required rows
      run<q24::WarpOptions>(q24::warpParams(), arguments);
      break;
    default:
      run<q24::SharedApplySettings>(q24::sharedApplyParams(), arguments);
      break;
  }
  return 0;
}
