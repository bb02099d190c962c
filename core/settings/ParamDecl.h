#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Parameter blocks declared once. A block is a plain record (standard layout);
// its table has one ParamDecl row per field, naming the field by offset and
// type. Dialogs and panels, settings, resets, macro steps and the batch
// commands all read the table, so a parameter is described in one place.
namespace q24 {

enum class ParamType : std::uint8_t {
  Int,     // int field
  Bool,    // bool field
  Choice,  // int field: an index into `items`
  Double,  // double field
  Colour,  // std::uint32_t field: 0xRRGGBB
};

// Where a parameter sits in a macro step record: a word (1..12) or a double
// (0..48; arrays take that many in a row), and for a choice also the text of
// its item in text A or B.
struct MacroSlot {
  enum Kind : std::uint8_t { None, Word, Double };
  enum Text : std::uint8_t { NoText, TextA, TextB };
  Kind kind = None;
  int index = 0;
  Text text = NoText;
};

// How a panel shows the parameter; Auto picks by type (spin edit, check box,
// list box, colour swatch).
enum class ParamWidget : std::uint8_t {
  Auto,
  Radio,      // one radio button per item, named `control` + item index
  SpinTrack,  // a spin edit (`control`) with its track bar (`track`)
  // A vertical track bar with the maximum at the top; its position is the
  // negated value, as the sliders of the colour panels have it.
  VerticalTrack,
  Label,  // a label showing the value; the form changes it
};

struct ParamDecl {
  const char* name;     // what the batch commands accept
  const char* control;  // the panel control's objectName
  const char* caption;  // the control's label or check box text, or nullptr
  ParamType type;
  double min;
  double max;
  double defaultValue;
  std::size_t offset;                       // of the field in its record
  std::span<const char* const> items = {};  // Choice texts, in index order
  ParamWidget widget = ParamWidget::Auto;
  const char* track = nullptr;            // SpinTrack: the track bar's objectName
  int firstRadio = 0;                     // Radio: the number in the first button's name
  int count = 1;                          // fixed-length arrays: that many fields in a row
  const char* settingsSection = nullptr;  // nullptr: a run-time value, not stored
  const char* settingsKey = nullptr;
  MacroSlot macro = {};
  int resetGroup = -1;  // -1: reset by nobody
  // Radio: the buttons numbered downwards from firstRadio.
  bool radiosDescending = false;
  // Numbers beyond the range given to the batch commands are clamped into it
  // instead of refused.
  bool clampArguments = false;
  // Arrays whose elements start from different values (else defaultValue).
  std::span<const double> elementDefaults = {};
  // An array with one element per item of the named choice: the batch
  // commands take one value, for the item chosen.
  const char* perItemOf = nullptr;
  // A value the batch commands must be given (no default stands in for it).
  bool required = false;
  // Choice: short batch names of the items, in index order ("nearest", ...),
  // taken besides the index and the item text.
  std::span<const char* const> keys = {};
  // What stands in for an argument not given when it is not a fixed value
  // ("the image's width"); --list shows it as the default.
  const char* defaultText = nullptr;

  double defaultOf(int element) const {
    return std::size_t(element) < elementDefaults.size() ? elementDefaults[std::size_t(element)]
                                                         : defaultValue;
  }
};

// The bytes of one element of a field of this type.
std::size_t paramElementSize(ParamType type);

// A field of a block by its row (and array element).
int& intField(void* record, const ParamDecl& d, int element = 0);
bool& boolField(void* record, const ParamDecl& d, int element = 0);
double& doubleField(void* record, const ParamDecl& d, int element = 0);
std::uint32_t& colourField(void* record, const ParamDecl& d, int element = 0);

// A value in a uniform form: ints, bools (0, 1), choice indexes and colours
// as whole numbers, doubles as they are.
double readParam(const void* record, const ParamDecl& d, int element = 0);
// Writes the value clamped into the declared range (bools: non-zero is on).
void writeParam(void* record, const ParamDecl& d, double value, int element = 0);

// Every field of the table to its default.
void resetParams(void* record, std::span<const ParamDecl> table);
// Every field clamped into its range (for values read from outside).
void clampParams(void* record, std::span<const ParamDecl> table);

const ParamDecl* findParam(std::span<const ParamDecl> table, const QString& name);

// Text for users: "0..255", "on/off", "Rigid edges|Gauss 3x3 smoothing|...".
QString paramRangeText(const ParamDecl& d);
QString paramValueText(const ParamDecl& d, double value);

// on/off, true/false, yes/no, 1/0 (case and blanks ignored).
std::optional<bool> parseSwitch(const QString& text);

// A value as the batch commands take it: a number, on/off (also true/false,
// yes/no, 1/0), a choice's index or item text (case ignored), #RRGGBB.
// nullopt when it does not parse or lies outside the range.
std::optional<double> parseParam(const ParamDecl& d, const QString& text);

// "name=value" pairs against a table. On success the record holds the values;
// on failure it is unchanged and `error` says which parameter, its range and
// its default ("threshold=300 is out of range 0..255, default 3"), or which
// required parameter is missing.
bool applyParamArguments(void* record, std::span<const ParamDecl> table,
                         const QStringList& arguments, QString& error);

// One line per parameter: name, type, range, default (for --list).
QStringList describeParams(std::span<const ParamDecl> table);

// A table bound to its record type, for call sites that keep their types.
template <typename Record>
struct ParamTable {
  std::span<const ParamDecl> rows;

  void reset(Record& r) const { resetParams(&r, rows); }
  void clamp(Record& r) const { clampParams(&r, rows); }
  double read(const Record& r, const ParamDecl& d, int element = 0) const {
    return readParam(&r, d, element);
  }
  void write(Record& r, const ParamDecl& d, double v, int element = 0) const {
    writeParam(&r, d, v, element);
  }
  const ParamDecl* find(const QString& name) const { return findParam(rows, name); }
};

}  // namespace q24
