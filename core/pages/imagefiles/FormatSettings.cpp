/*
 * Describes every writer setting in one constant table and converts settings between text and
 * FormatParameters. Each entry ties a stored name to a kind, a range and a pointer to the member
 * it sets. Int and Bool entries reach their member through those pointers, while the GIF version
 * is handled by kind and stored in the gifVersion string. Lookup, range text, read-back and
 * assignment all walk the same table, so adding a row makes a setting known to every function
 * here.
 */
#include "core/pages/imagefiles/FormatSettings.h"

#include <QStringList>

#include "core/settings/ParamDecl.h"
#include "core/settings/SettingsRegistry.h"

namespace q24::imagefiles {
namespace {

using Kind = FormatSetting::Kind;
using P = FormatParameters;

// Table order is the listing order. Int rows fill only intField and Bool rows only boolField. The
// GifVersion row keeps the default 0..1 and has neither pointer, so code must branch on kind
// before dereferencing a member pointer.
constexpr FormatSetting kSettings[] = {
    {"BMP_Compression", Kind::Int, 0, 1, &P::bmpCompression},
    {"BMP_Version", Kind::Int, 0, 3, &P::bmpVersion},
    {"GIF_Version", Kind::GifVersion},
    {"GIF_Interlaced", Kind::Bool, 0, 1, nullptr, &P::gifInterlaced},
    {"GIF_Transparent", Kind::Bool, 0, 1, nullptr, &P::gifTransparent},
    {"JPEG_ColorSpace", Kind::Int, 0, 4, &P::jpegColorSpace},
    {"JPEG_DCTMethod", Kind::Int, 0, 2, &P::jpegDctMethod},
    {"JPEG_OptimalHuffman", Kind::Bool, 0, 1, nullptr, &P::jpegOptimalHuffman},
    {"JPEG_Progressive", Kind::Bool, 0, 1, nullptr, &P::jpegProgressive},
    {"JPEG_Quality", Kind::Int, 1, 100, &P::jpegQuality},
    {"JPEG_Smooth", Kind::Int, 0, 100, &P::jpegSmooth},
    {"PCX_Compression", Kind::Int, 0, 1, &P::pcxCompression},
    {"PCX_Version", Kind::Int, 1, 5, &P::pcxVersion},
    {"TIFF_Compression", Kind::Int, 0, 9, &P::tiffCompression},
    {"PNG_Interlaced", Kind::Bool, 0, 1, nullptr, &P::pngInterlaced},
    {"PNG_Compression", Kind::Int, 0, 9, &P::pngCompression},
    {"PNG_Filter", Kind::Int, 0, 5, &P::pngFilter},
};

// These are the only two accepted versions. Assignment stores these exact spellings whatever case
// was typed, so "gif87a" is kept as "GIF87a".
const QString kGif87 = QStringLiteral("GIF87a");
const QString kGif89 = QStringLiteral("GIF89a");

}  // namespace

std::span<const FormatSetting> formatSettings() {
  return kSettings;
}

// A linear scan of the table. The names differ from each other even with case ignored, so the
// first match is the only one.
const FormatSetting* findFormatSetting(const QString& name) {
  for (const FormatSetting& s : kSettings)
    if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return &s;
  return nullptr;
}

QString formatSettingRange(const FormatSetting& setting) {
  if (setting.kind == Kind::GifVersion) return kGif87 + u'|' + kGif89;
  return QStringLiteral("%1..%2").arg(setting.min).arg(setting.max);
}

QString formatSettingValue(const FormatSetting& setting, const FormatParameters& params) {
  switch (setting.kind) {
    case Kind::Int:
      return QString::number(params.*setting.intField);
    case Kind::Bool:
      return QString::number(params.*setting.boolField ? 1 : 0);
    case Kind::GifVersion:
      return params.gifVersion;
  }
  // Reached only for a kind value outside the three enumerators.
  return {};
}

bool applyFormatSetting(FormatParameters& params, const QString& assignment, QString& error) {
  // indexOf gives -1 when there is no '=', and left(-1) then returns the whole text as the name.
  // So "JPEG_Quality" alone still finds its setting, but with an empty value that is refused.
  const qsizetype equals = assignment.indexOf(u'=');
  const QString name = assignment.left(equals).trimmed();
  const FormatSetting* setting = findFormatSetting(name);
  if (!setting) {
    QStringList names;
    for (const FormatSetting& s : kSettings) names << QLatin1String(s.name);
    error = QStringLiteral("unknown parameter %1; the parameters are %2")
                .arg(name.isEmpty() ? assignment : name, names.join(QStringLiteral(", ")));
    return false;
  }
  const QString value = equals < 0 ? QString() : assignment.mid(equals + 1).trimmed();
  // Builds the shared refusal message, e.g. "PNG_Compression=10 is out of range 0..9". Every path
  // that calls it returns before params is written.
  const auto refuse = [&] {
    error = QStringLiteral("%1=%2 is out of range %3")
                .arg(QLatin1String(setting->name), value, formatSettingRange(*setting));
    return false;
  };
  switch (setting->kind) {
    case Kind::Int: {
      const std::optional<int> n = parseSettingInt(value);
      // The range check includes both ends: JPEG_Quality takes 1 and 100 but refuses 0.
      if (!n || *n < setting->min || *n > setting->max) return refuse();
      params.*setting->intField = *n;
      return true;
    }
    case Kind::Bool: {
      const std::optional<bool> on = parseSwitch(value);
      if (!on) return refuse();
      params.*setting->boolField = *on;
      return true;
    }
    case Kind::GifVersion:
      if (value.compare(kGif87, Qt::CaseInsensitive) == 0) {
        params.gifVersion = kGif87;
      } else if (value.compare(kGif89, Qt::CaseInsensitive) == 0) {
        params.gifVersion = kGif89;
      } else {
        return refuse();
      }
      return true;
  }
  return false;
}

}  // namespace q24::imagefiles
