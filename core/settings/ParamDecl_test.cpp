/*
 * Checks the parameter-table functions against two small records described by tables. The first
 * record has one field of each ParamType plus a three-int array, and the tests cover resetting,
 * clamping, parsing batch arguments by type and the error texts of a failed argument list. The
 * second record covers a per-item array, a required array and the lines describeParams writes for
 * them. Each table row finds its field by offsetof, so a row's type must match the C++ type of the
 * field it names.
 */
#include "core/settings/ParamDecl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

namespace q24 {
namespace {

// Fields are reached only through kTable's offsets: a Choice lives in an int and a Colour in a
// std::uint32_t, as the accessors expect.
struct Block {
  int size = 0;
  bool on = false;
  int mode = 0;
  double scale = 0;
  std::uint32_t colour = 0;
  std::array<int, 3> taps{};
};

// Index order is the choice value: "Rigid edges" is 0. The mode row's max of 1 matches these two
// items.
constexpr const char* kModes[] = {"Rigid edges", "Gauss 3x3 smoothing"};

// The taps row has count 3: three ints in a row from offsetof(Block, taps). With no
// elementDefaults, each element resets to defaultValue 1.
const ParamDecl kTable[] = {
    {.name = "size",
     .control = "Size_ed",
     .caption = nullptr,
     .type = ParamType::Int,
     .min = 3,
     .max = 15,
     .defaultValue = 9,
     .offset = offsetof(Block, size)},
    {.name = "on",
     .control = "On_chk",
     .caption = nullptr,
     .type = ParamType::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 1,
     .offset = offsetof(Block, on)},
    {.name = "mode",
     .control = "Mode_LB",
     .caption = nullptr,
     .type = ParamType::Choice,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(Block, mode),
     .items = kModes},
    {.name = "scale",
     .control = "Scale_ed",
     .caption = nullptr,
     .type = ParamType::Double,
     .min = 0,
     .max = 4,
     .defaultValue = 1,
     .offset = offsetof(Block, scale)},
    {.name = "colour",
     .control = "Colour",
     .caption = nullptr,
     .type = ParamType::Colour,
     .min = 0,
     .max = 0xFFFFFF,
     .defaultValue = 0x102030,
     .offset = offsetof(Block, colour)},
    {.name = "taps",
     .control = "Taps",
     .caption = nullptr,
     .type = ParamType::Int,
     .min = -9,
     .max = 9,
     .defaultValue = 1,
     .offset = offsetof(Block, taps),
     .count = 3},
};

// Clamping works element by element: taps {-20, 0, 20} becomes {-9, 0, 9}. mode -4 is pulled up to
// its min 0, and scale 7.5 down to its max 4.
TEST(ParamDecl, ResetPutsEveryDefaultAndClampPullsValuesIntoRange) {
  Block b;
  resetParams(&b, kTable);
  EXPECT_EQ(b.size, 9);
  EXPECT_TRUE(b.on);
  EXPECT_EQ(b.scale, 1.0);
  EXPECT_EQ(b.colour, 0x102030u);
  EXPECT_EQ(b.taps, (std::array<int, 3>{1, 1, 1}));
  b.size = 99;
  b.mode = -4;
  b.scale = 7.5;
  b.taps = {-20, 0, 20};
  clampParams(&b, kTable);
  EXPECT_EQ(b.size, 15);
  EXPECT_EQ(b.mode, 0);
  EXPECT_EQ(b.scale, 4.0);
  EXPECT_EQ(b.taps, (std::array<int, 3>{-9, 0, 9}));
}

// Each case runs alone on a fresh Block. Int rows refuse fractions and empty values, and bools
// refuse 2. Choices take an index or an item text in any case. Doubles refuse nan and anything
// just past max, colours need the leading #, and arrays need exactly count comma-separated values,
// each in range. Parameter names match in any case ("SIZE=4").
TEST(ParamDecl, ArgumentsParseByType) {
  struct Case {
    const char* argument;
    bool ok;
  };
  const Case cases[] = {
      {"size=3", true},         {"size=15", true},
      {"size=16", false},       {"size=2.5", false},
      {"size=", false},         {"on=off", true},
      {"on=yes", true},         {"on=2", false},
      {"mode=1", true},         {"mode=gauss 3x3 SMOOTHING", true},
      {"mode=2", false},        {"mode=Blur", false},
      {"scale=0.25", true},     {"scale=nan", false},
      {"scale=4.01", false},    {"colour=#A0B0C0", true},
      {"colour=A0B0C0", false}, {"taps=1,-2,3", true},
      {"taps=1,2", false},      {"taps=1,2,30", false},
      {"SIZE=4", true},
  };
  for (const Case& c : cases) {
    Block b;
    QString error;
    EXPECT_EQ(applyParamArguments(&b, kTable, {QString::fromLatin1(c.argument)}, error), c.ok)
        << c.argument << ": " << error.toStdString();
  }
}

TEST(ParamDecl, AFailedArgumentLeavesTheRecordAndNamesRangeAndDefault) {
  Block b;
  b.size = 5;
  QString error;
  // The valid size=7 comes before the bad mode=9 yet is not written. A list either applies whole
  // or changes nothing.
  EXPECT_FALSE(applyParamArguments(&b, kTable, {"size=7", "mode=9"}, error));
  EXPECT_EQ(b.size, 5);
  EXPECT_EQ(error,
            "mode=9 is out of range 0..1 (or Rigid edges|Gauss 3x3 smoothing), default 0 "
            "(Rigid edges)");

  // Naming a parameter twice is refused even when both values are valid. An unknown name lists the
  // parameters in table order.
  EXPECT_FALSE(applyParamArguments(&b, kTable, {"size=7", "size=8"}, error));
  EXPECT_EQ(error, "size is given twice");
  EXPECT_FALSE(applyParamArguments(&b, kTable, {"depth=2"}, error));
  EXPECT_TRUE(error.startsWith("unknown parameter depth; parameters: size, on, mode"));

  // Colour hex digits are taken in lower case too ("#0000ff").
  EXPECT_TRUE(applyParamArguments(
      &b, kTable, {"size=7", "mode=Gauss 3x3 smoothing", "colour=#0000ff", "taps=-1,0,1"}, error));
  EXPECT_EQ(b.size, 7);
  EXPECT_EQ(b.mode, 1);
  EXPECT_EQ(b.colour, 0x0000FFu);
  EXPECT_EQ(b.taps, (std::array<int, 3>{-1, 0, 1}));
}

// strength has one element per item of kind (three items, count 3). start is a required
// two-element array.
struct PerItem {
  int kind = 0;
  std::array<int, 3> strength{};
  std::array<int, 2> start{};
};
constexpr const char* kKinds[] = {"Move", "Smear", "Blob"};
const ParamDecl kPerItemTable[] = {
    {.name = "kind",
     .control = nullptr,
     .caption = nullptr,
     .type = ParamType::Choice,
     .min = 0,
     .max = 2,
     .defaultValue = 0,
     .offset = offsetof(PerItem, kind),
     .items = kKinds},
    {.name = "strength",
     .control = nullptr,
     .caption = nullptr,
     .type = ParamType::Int,
     .min = 1,
     .max = 1000,
     .defaultValue = 100,
     .offset = offsetof(PerItem, strength),
     .count = 3,
     .perItemOf = "kind"},
    {.name = "start",
     .control = nullptr,
     .caption = nullptr,
     .type = ParamType::Int,
     .min = -9,
     .max = 99,
     .defaultValue = 0,
     .offset = offsetof(PerItem, start),
     .count = 2,
     .required = true},
};

TEST(ParamDecl, PerItemValuesGoToTheChosenItemAndRequiredRowsMustCome) {
  PerItem b;
  resetParams(&b, kPerItemTable);
  QString error;
  // The value lands in the element of the kind given after it.
  ASSERT_TRUE(
      applyParamArguments(&b, kPerItemTable, {"strength=300", "kind=Blob", "start=1,2"}, error));
  // strength=300 comes before kind=Blob yet lands in element 2 (Blob), so kind is settled before
  // per-item values are placed. The other elements keep the reset default 100.
  EXPECT_EQ(b.strength, (std::array<int, 3>{100, 100, 300}));
  EXPECT_EQ(b.start, (std::array<int, 2>{1, 2}));
  // Without a kind, the one chosen before.
  ASSERT_TRUE(applyParamArguments(&b, kPerItemTable, {"strength=7", "start=0,0"}, error));
  // kind is still 2 (Blob) from the previous call, so element 2 changes again.
  EXPECT_EQ(b.strength[2], 7);

  const PerItem before = b;
  // A per-item row takes a single value, so a comma list is refused with its range.
  EXPECT_FALSE(applyParamArguments(&b, kPerItemTable, {"strength=5,6,7", "start=0,0"}, error));
  EXPECT_TRUE(error.startsWith("strength=5,6,7 is out of range 1..1000")) << error.toStdString();
  // The missing required start fails the whole call, so kind=Smear is not written either.
  EXPECT_FALSE(applyParamArguments(&b, kPerItemTable, {"kind=Smear", "strength=9"}, error));
  EXPECT_EQ(error, "start is required (-9..99)");
  EXPECT_EQ(b.strength, before.strength);
  EXPECT_EQ(b.kind, before.kind);

  // Lines follow table rows, so lines[0] is kind. The required row shows "default none (required)"
  // in place of a number.
  const QStringList lines = describeParams(kPerItemTable);
  EXPECT_EQ(lines[1], "  strength  integer per kind  1..1000  default 100");
  EXPECT_EQ(lines[2], "  start  integer x2 (comma list)  -9..99  default none (required)");
}

}  // namespace
}  // namespace q24
