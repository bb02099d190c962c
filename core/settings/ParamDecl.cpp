/*
 * Describes typed fields of a plain record through a table of ParamDecl rows, each giving a byte
 * offset, a type, an element count and a range. readParam and writeParam are the one path to a
 * field: every type travels as a double, and writeParam turns NaN into the element's default and
 * forces the value into range. On top of them sit reset and clamp passes over a whole table, text
 * parsing and formatting per row, and applyParamArguments. That function checks every "name=value"
 * argument before it writes any of them, so on failure the record is left as it was.
 */
#include "core/settings/ParamDecl.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace q24 {

// Gives the stride between the elements of an array row; Choice is stored as an int index. The
// final return covers a value outside the enum.
std::size_t paramElementSize(ParamType type) {
  switch (type) {
    case ParamType::Bool:
      return sizeof(bool);
    case ParamType::Double:
      return sizeof(double);
    case ParamType::Colour:
      return sizeof(std::uint32_t);
    case ParamType::Int:
    case ParamType::Choice:
      return sizeof(int);
  }
  return sizeof(int);
}

namespace {

// The field's address is the record plus offset plus element times stride. For example, a Double
// row at offset 16 puts element 2 at byte 32. Nothing here checks that the table matches the
// record's layout or that element is below count.
template <typename T>
T& fieldAt(void* record, const ParamDecl& d, int element) {
  auto* bytes = static_cast<unsigned char*>(record) + d.offset + element * paramElementSize(d.type);
  return *reinterpret_cast<T*>(bytes);
}

template <typename T>
const T& fieldAt(const void* record, const ParamDecl& d, int element) {
  const auto* bytes =
      static_cast<const unsigned char*>(record) + d.offset + element * paramElementSize(d.type);
  return *reinterpret_cast<const T*>(bytes);
}

QString numberText(double v) {
  return QString::number(v, 'g', 15);
}

}  // namespace

// Ignores case and surrounding blanks. Any other text, the empty text included, gives nullopt.
std::optional<bool> parseSwitch(const QString& text) {
  const QString t = text.trimmed().toLower();
  if (t == QLatin1String("on") || t == QLatin1String("true") || t == QLatin1String("yes") ||
      t == QLatin1String("1"))
    return true;
  if (t == QLatin1String("off") || t == QLatin1String("false") || t == QLatin1String("no") ||
      t == QLatin1String("0"))
    return false;
  return std::nullopt;
}

int& intField(void* record, const ParamDecl& d, int element) {
  return fieldAt<int>(record, d, element);
}
bool& boolField(void* record, const ParamDecl& d, int element) {
  return fieldAt<bool>(record, d, element);
}
double& doubleField(void* record, const ParamDecl& d, int element) {
  return fieldAt<double>(record, d, element);
}
std::uint32_t& colourField(void* record, const ParamDecl& d, int element) {
  return fieldAt<std::uint32_t>(record, d, element);
}

// Widens every type to double so callers can treat all rows alike: a bool reads as 1 or 0, a
// colour as its integer.
double readParam(const void* record, const ParamDecl& d, int element) {
  switch (d.type) {
    case ParamType::Bool:
      return fieldAt<bool>(record, d, element) ? 1 : 0;
    case ParamType::Double:
      return fieldAt<double>(record, d, element);
    case ParamType::Colour:
      return fieldAt<std::uint32_t>(record, d, element);
    case ParamType::Int:
    case ParamType::Choice:
      return fieldAt<int>(record, d, element);
  }
  return 0;
}

void writeParam(void* record, const ParamDecl& d, double value, int element) {
  // A NaN stands for "no value" and takes the element's default.
  if (std::isnan(value)) value = d.defaultOf(element);
  switch (d.type) {
    case ParamType::Bool:
      fieldAt<bool>(record, d, element) = value != 0;
      return;
    case ParamType::Double:
      // A Double row with range 0..1 given 1.5 stores 1.
      fieldAt<double>(record, d, element) = std::clamp(value, d.min, d.max);
      return;
    case ParamType::Colour:
      // Colours ignore min and max and are kept to 24 bits: -5 stores 0, and 0x1000000 stores
      // 0xFFFFFF.
      fieldAt<std::uint32_t>(record, d, element) =
          std::uint32_t(std::clamp(std::trunc(value), 0.0, double(0xFFFFFF)));
      return;
    case ParamType::Int:
    case ParamType::Choice:
      // The value is truncated toward zero before clamping, so 3.9 with range 0..2 stores 2.
      fieldAt<int>(record, d, element) = int(std::clamp(std::trunc(value), d.min, d.max));
      return;
  }
}

// Defaults also pass through writeParam, so a default outside min..max is stored clamped.
void resetParams(void* record, std::span<const ParamDecl> table) {
  for (const ParamDecl& d : table)
    for (int e = 0; e < d.count; ++e) writeParam(record, d, d.defaultOf(e), e);
}

// Writes each element back as it was read, which pulls out-of-range fields into range.
void clampParams(void* record, std::span<const ParamDecl> table) {
  for (const ParamDecl& d : table)
    for (int e = 0; e < d.count; ++e) writeParam(record, d, readParam(record, d, e), e);
}

// The search is linear, ignores case and returns the first matching row; nullptr when no row
// matches.
const ParamDecl* findParam(std::span<const ParamDecl> table, const QString& name) {
  for (const ParamDecl& d : table)
    if (name.compare(QLatin1String(d.name), Qt::CaseInsensitive) == 0) return &d;
  return nullptr;
}

QString paramRangeText(const ParamDecl& d) {
  switch (d.type) {
    case ParamType::Bool:
      return QStringLiteral("on/off");
    case ParamType::Colour:
      return QStringLiteral("#000000..#FFFFFF");
    // Keys come before items after the numeric range. For example, range 0..2 with items low, mid
    // and high and no keys gives "0..2 (or low|mid|high)".
    case ParamType::Choice: {
      QStringList texts;
      for (const char* key : d.keys) texts << QString::fromLatin1(key);
      for (const char* item : d.items) texts << QString::fromLatin1(item);
      return QStringLiteral("%1..%2 (or %3)")
          .arg(numberText(d.min), numberText(d.max), texts.join(QLatin1Char('|')));
    }
    case ParamType::Int:
    case ParamType::Double:
      return QStringLiteral("%1..%2").arg(numberText(d.min), numberText(d.max));
  }
  return {};
}

QString paramValueText(const ParamDecl& d, double value) {
  switch (d.type) {
    case ParamType::Bool:
      return value != 0 ? QStringLiteral("on") : QStringLiteral("off");
    case ParamType::Colour:
      // Six zero-padded uppercase hex digits: 0xff gives "#0000FF".
      return QStringLiteral("#%1").arg(std::uint32_t(value), 6, 16, QLatin1Char('0')).toUpper();
    case ParamType::Choice: {
      const auto i = std::size_t(value);
      // An in-range index shows its item name: 1 with items {a, b} gives "1 (b)". Other values
      // show the number alone.
      if (value >= 0 && i < d.items.size())
        return QStringLiteral("%1 (%2)").arg(numberText(value), QString::fromLatin1(d.items[i]));
      return numberText(value);
    }
    case ParamType::Int:
    case ParamType::Double:
      return numberText(value);
  }
  return {};
}

// Returns the value in the numeric form that writeParam takes, or nullopt when the text is
// rejected.
std::optional<double> parseParam(const ParamDecl& d, const QString& text) {
  const QString t = text.trimmed();
  switch (d.type) {
    case ParamType::Bool:
      if (auto b = parseSwitch(t)) return *b ? 1.0 : 0.0;
      return std::nullopt;
    case ParamType::Colour: {
      // Only '#' followed by six hex digits is accepted: "#ff8000" gives 16744448.
      if (!t.startsWith(QLatin1Char('#')) || t.size() != 7) return std::nullopt;
      bool ok = false;
      const uint v = t.mid(1).toUInt(&ok, 16);
      if (!ok) return std::nullopt;
      return double(v);
    }
    case ParamType::Choice:
      // Item names are matched before keys, both ignoring case, and both map to their position. A
      // text that matches neither is tried as an integer.
      for (std::size_t i = 0; i < d.items.size(); ++i)
        if (t.compare(QLatin1String(d.items[i]), Qt::CaseInsensitive) == 0) return double(i);
      for (std::size_t i = 0; i < d.keys.size(); ++i)
        if (t.compare(QLatin1String(d.keys[i]), Qt::CaseInsensitive) == 0) return double(i);
      [[fallthrough]];
    case ParamType::Int: {
      bool ok = false;
      long long v = t.toLongLong(&ok);
      // Only Int rows pull an out-of-range argument into range when clampArguments is set; a
      // Choice number outside min..max is rejected.
      if (ok && d.type == ParamType::Int && d.clampArguments)
        v = std::clamp(v, (long long)d.min, (long long)d.max);
      if (!ok || v < d.min || v > d.max) return std::nullopt;
      return double(v);
    }
    case ParamType::Double: {
      bool ok = false;
      double v = t.toDouble(&ok);
      // Infinities and NaN are refused here, so they never reach writeParam, where NaN would mean
      // the default.
      if (!ok || !std::isfinite(v)) return std::nullopt;
      if (d.clampArguments) v = std::clamp(v, d.min, d.max);
      if (v < d.min || v > d.max) return std::nullopt;
      return v;
    }
  }
  return std::nullopt;
}

// Works in passes: parse and check every argument, check required rows, work out per-item
// elements, and only then write. Any error returns false with a message in error before anything
// is written.
bool applyParamArguments(void* record, std::span<const ParamDecl> table,
                         const QStringList& arguments, QString& error) {
  struct Pending {
    const ParamDecl* decl;
    std::vector<double> values;
  };
  std::vector<Pending> values;
  std::set<const ParamDecl*> seen;
  for (const QString& argument : arguments) {
    // The name ends at the first '=', so a value may itself contain '='.
    const int eq = argument.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? argument : argument.left(eq);
    const ParamDecl* d = findParam(table, name);
    if (!d || eq < 0) {
      QStringList names;
      for (const ParamDecl& row : table) names << QString::fromLatin1(row.name);
      error = d ? QStringLiteral("%1 needs a value (%1=VALUE)").arg(name)
                : QStringLiteral("unknown parameter %1; parameters: %2")
                      .arg(name, names.join(QStringLiteral(", ")));
      return false;
    }
    // Names are matched through findParam, which ignores case, so "Foo=1 foo=2" also counts as
    // given twice.
    if (!seen.insert(d).second) {
      error = QStringLiteral("%1 is given twice").arg(QLatin1String(d->name));
      return false;
    }
    const QString text = argument.mid(eq + 1);
    // Arrays take exactly `count` values separated by commas, or one for the
    // chosen item.
    const int count = d->perItemOf ? 1 : d->count;
    const QStringList parts = count == 1 ? QStringList{text} : text.split(QLatin1Char(','));
    Pending pending{d, {}};
    for (const QString& part : parts)
      if (auto v = parseParam(*d, part)) pending.values.push_back(*v);
    // Both counts are needed: with count 3, "1,2" gives too few parts, and "1,x,3" gives 3 parts
    // but only 2 parsed values.
    if (int(pending.values.size()) != count || parts.size() != count) {
      const QString range = count == 1
                                ? paramRangeText(*d)
                                : QStringLiteral("%1 values %2").arg(count).arg(paramRangeText(*d));
      error = QStringLiteral("%1=%2 is out of range %3, default %4")
                  .arg(QLatin1String(d->name), text, range,
                       d->defaultText ? QString::fromLatin1(d->defaultText)
                                      : paramValueText(*d, d->defaultValue));
      return false;
    }
    values.push_back(std::move(pending));
  }
  for (const ParamDecl& d : table) {
    if (d.required && !seen.count(&d)) {
      error = QStringLiteral("%1 is required (%2)").arg(QLatin1String(d.name), paramRangeText(d));
      return false;
    }
  }
  // A per-item value goes to the element of the item chosen now or before.
  std::vector<int> elements(values.size(), 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const ParamDecl& d = *values[i].decl;
    if (!d.perItemOf) continue;
    const ParamDecl* item = findParam(table, QLatin1String(d.perItemOf));
    // Starts from the item row's value in the record, or -1 when that row is missing. A value for
    // the item given in the same arguments overrides it: item=2 with a per-item count of 4 writes
    // element 2.
    double chosen = item ? readParam(record, *item) : -1;
    for (const Pending& p : values)
      if (p.decl == item) chosen = p.values[0];
    // Written in negated form so that a NaN index is rejected as well.
    if (!(chosen >= 0 && chosen < d.count)) {
      error = QStringLiteral("%1 has no element for %2")
                  .arg(QLatin1String(d.name), QLatin1String(d.perItemOf));
      return false;
    }
    elements[i] = int(chosen);
  }
  // Writes happen in the order the arguments were given.
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Pending& p = values[i];
    if (p.decl->perItemOf)
      writeParam(record, *p.decl, p.values[0], elements[i]);
    else
      for (int e = 0; e < p.decl->count; ++e) writeParam(record, *p.decl, p.values[e], e);
  }
  return true;
}

// Builds one line per row: name, type word, count suffix, range and default.
QStringList describeParams(std::span<const ParamDecl> table) {
  QStringList lines;
  for (const ParamDecl& d : table) {
    const char* type = d.type == ParamType::Bool     ? "switch"
                       : d.type == ParamType::Choice ? "choice"
                       : d.type == ParamType::Double ? "number"
                       : d.type == ParamType::Colour ? "colour"
                                                     : "integer";
    QStringList defaults;
    for (int e = 0; e < d.count; ++e) defaults << paramValueText(d, d.defaultOf(e));
    // Equal defaults collapse to one: on,on,on shows "on", while on,off,on stays as written.
    if (defaults.count(defaults.front()) == defaults.size())
      defaults = QStringList{defaults.front()};
    const QString count = d.perItemOf   ? QStringLiteral(" per %1").arg(QLatin1String(d.perItemOf))
                          : d.count > 1 ? QStringLiteral(" x%1 (comma list)").arg(d.count)
                                        : QString();
    if (d.required) defaults = QStringList{QStringLiteral("none (required)")};
    // Comes after the required check, so a row's defaultText wins even over "none (required)".
    if (d.defaultText) defaults = QStringList{QString::fromLatin1(d.defaultText)};
    lines << QStringLiteral("  %1  %2%3  %4  default %5")
                 .arg(QLatin1String(d.name), QLatin1String(type), count, paramRangeText(d),
                      defaults.join(QLatin1Char(',')));
  }
  return lines;
}

}  // namespace q24
