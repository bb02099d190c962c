/*
 * Wires the simple 3x3 filter category: its parameter table and engine, plus the ".F33" user
 * files, presets and batch arguments that fill its block. The block in
 * app.actions.blocks.filter3x3 is the shared state. Presets and loaded files overwrite its
 * coefficients, Bias, Div and kind, while userActive and userIndex record which user file is
 * selected. Files pass through blocks.filterFile: saving encodes the block into it, and loading
 * decodes it back through useFile. The block keeps kind zero-based; the file keeps it one-based.
 */
#include "core/actions/filter3x3/FilterAction.h"

#include <QFileInfo>
#include <array>
#include <climits>
#include <cstddef>

#include "core/actions/InPlacePass.h"
#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "kernels/actions/Filter3x3.h"
#include "kernels/actions/FilterFile.h"
#include "kernels/paint/Bgr.h"

namespace q24 {
namespace {

constexpr int kInvalidFileMessage = 30;

const auto kKindNames = [] {
  std::array<const char*, kFilterKinds> names{};
  for (int i = 0; i < kFilterKinds; ++i) names[std::size_t(i)] = filterKindName(i);
  return names;
}();

// Fixed at 29 entries: extra presets are not listed, and if there are fewer, the remaining names
// stay null. The preset row's max is therefore always 28.
const auto kPresetNames = [] {
  std::array<const char*, 29> names{};
  const std::span<const Filter3x3Preset> presets = filter3x3Presets();
  for (std::size_t i = 0; i < names.size() && i < presets.size(); ++i) names[i] = presets[i].name;
  return names;
}();

// The block starts as the first preset, "Soften".
constexpr double kSoften[] = {1, 1, 1, 1, 9, 1, 1, 1, 1};

Filter3x3Options& blockOf(App& app) {
  return app.actions.blocks.filter3x3;
}

std::unique_ptr<ActionPass> prepareFilterPass(App& app, ApplyPath) {
  const InPlaceContext context = inPlaceContextOf(app);
  return std::make_unique<InPlacePass<Filter3x3Work>>(
      context,
      prepareFilter3x3(blockOf(app), bgrOf(app.colors.foreground), bgrOf(app.colors.multiply),
                       context.settings.write.limits),
      filter3x3ImageRow, filter3x3MergeRow, true);
}

ParamDecl intRow(const char* name, const char* control, const char* caption, std::size_t offset,
                 double min, double max, double defaultValue, MacroSlot macro) {
  return {.name = name,
          .control = control,
          .caption = caption,
          .type = ParamType::Int,
          .min = min,
          .max = max,
          .defaultValue = defaultValue,
          .offset = offset,
          .macro = macro};
}

// A loaded file's filter into the block, when its kind is one of the six.
bool useFile(Filter3x3Options& o, const FilterFileBlock& file) {
  // Accepts kinds 1..kFilterKinds and stores them one lower, e.g. file kind 1 becomes block kind
  // 0. On refusal the block is untouched, and Wrap is never taken from the file.
  if (file.kind < 1 || file.kind > kFilterKinds) return false;
  for (std::size_t i = 0; i < 9; ++i) o.k[i] = file.k[i];
  o.bias = file.bias;
  o.div = file.div;
  o.kind = file.kind - 1;
  return true;
}

}  // namespace

// The first kFilter3x3PanelRows rows are the panel's controls, preset through k; userActive and
// userIndex follow. The k row covers nine elements, each with its default taken from kSoften.
std::span<const ParamDecl> filter3x3Params() {
  using F = Filter3x3Options;
  using T = ParamType;
  using M = MacroSlot;
  static const ParamDecl rows[] = {
      {.name = "preset",
       .control = "FilterA_LB1",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = double(kPresetNames.size() - 1),
       .defaultValue = 0,
       .offset = offsetof(F, preset),
       .items = kPresetNames,
       .macro = {M::Word, 3, M::TextA}},
      {.name = "kind",
       .control = "FilterA_LB3",
       .caption = nullptr,
       .type = T::Choice,
       .min = 0,
       .max = kFilterKinds - 1,
       .defaultValue = 0,
       .offset = offsetof(F, kind),
       .items = kKindNames,
       .macro = {M::Word, 4, M::TextB}},
      intRow("bias", "FilterA_ed1", "Bias", offsetof(F, bias), INT_MIN, INT_MAX, 0, {M::Word, 5}),
      intRow("div", "FilterA_ed2", "Div", offsetof(F, div), INT_MIN, INT_MAX, 17, {M::Word, 6}),
      {.name = "wrap",
       .control = "FilterA_chk1",
       .caption = "Wrap",
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(F, wrap),
       .macro = {M::Word, 7}},
      {.name = "k",
       .control = "FilterA_k",
       .caption = nullptr,
       .type = T::Int,
       .min = INT_MIN,
       .max = INT_MAX,
       .defaultValue = 0,
       .offset = offsetof(F, k),
       .count = 9,
       .macro = {M::Double, 0},
       .elementDefaults = kSoften},
      {.name = "userActive",
       .control = "FilterA_btn2",
       .caption = nullptr,
       .type = T::Bool,
       .min = 0,
       .max = 1,
       .defaultValue = 0,
       .offset = offsetof(F, userActive),
       .macro = {M::Word, 1}},
      intRow("userIndex", "FilterA_LB2", nullptr, offsetof(F, userIndex), 0, INT_MAX, 0,
             {M::Word, 2}),
  };
  return rows;
}

void* filter3x3Block(App& app) {
  return &app.actions.blocks.filter3x3;
}

const CategoryEngine* filter3x3Engine() {
  static const CategoryEngine engine{
      .prepare = prepareFilterPass,
      .strokeSetup = inPlaceStrokeSetup,
      .strokeMerge = inPlaceStrokeMerge,
  };
  return &engine;
}

void registerFilter3x3Files(App& app) {
  ActionBlocks& blocks = app.actions.blocks;
  // The lambda holds a reference to the action blocks, so the App must outlive the registration.
  // Each call encodes the block afresh with size 9 and kind + 1, stores the bytes in
  // blocks.filterFile, and returns a span over that member, which stays valid until the member
  // next changes.
  app.userFiles.setBlock(kUserKindFilter3x3, [&blocks] {
    const Filter3x3Options& o = blocks.filter3x3;
    FilterFileBlock file;
    for (std::size_t i = 0; i < 9; ++i) file.k[i] = o.k[i];
    file.div = o.div;
    file.bias = o.bias;
    file.kind = o.kind + 1;
    file.size = 9;
    file.wrap = o.wrap;
    blocks.filterFile = encodeFilterFile(file);
    return std::vector<std::span<std::uint8_t>>{blocks.filterFile};
  });
}

QStringList filter3x3FileDescriptions(const App& app) {
  return app.userFiles.descriptions(kUserKindFilter3x3);
}

bool chooseFilter3x3Preset(App& app, int preset) {
  // An out-of-range preset changes nothing; a loaded preset clears userActive so no user entry
  // stays selected.
  if (preset < 0 || preset >= int(filter3x3Presets().size())) return false;
  loadFilter3x3Preset(blockOf(app), preset);
  blockOf(app).userActive = false;
  return true;
}

bool chooseFilter3x3File(App& app, int index) {
  const QStringList files = app.userFiles.files(kUserKindFilter3x3);
  // Indexes the file list of the last scan.
  if (index < 0 || index >= files.size()) return false;
  const QString description = app.userFiles.loadPath(files[index], true);
  // A missing file returns false without a message. An invalid description, or a kind that useFile
  // refuses, shows kInvalidFileMessage instead; in both cases the block is left as it was.
  if (description == QLatin1String(UserFiles::kMissing)) return false;
  Filter3x3Options& o = blockOf(app);
  if (description == QLatin1String(UserFiles::kInvalid) ||
      !useFile(o, decodeFilterFile(app.actions.blocks.filterFile))) {
    app.showMsg(kInvalidFileMessage);
    return false;
  }
  // Only a successful load marks the file as the selected user entry.
  o.userActive = true;
  o.userIndex = index;
  return true;
}

bool runFilter3x3SaveDialog(App& app) {
  // The file list before the dialog is compared with the list after a rescan. The first path not
  // present before becomes the selection, at its index in the new list. Saving over an existing
  // file adds no path, so the selection stays, and the dialog's own result is returned either way.
  const QStringList before = app.userFiles.files(kUserKindFilter3x3);
  app.shell.userSaveKind = kUserKindFilter3x3;
  const bool saved = app.showDialog(kUserSaveDialog);
  app.userFiles.scan();
  const QStringList after = app.userFiles.files(kUserKindFilter3x3);
  for (int i = 0; i < after.size(); ++i)
    if (!before.contains(after[i])) {
      blockOf(app).userActive = true;
      blockOf(app).userIndex = i;
      break;
    }
  return saved;
}

bool filter3x3BatchArguments(App& app, QStringList& arguments, QString& error) {
  // Each argument splits at its first '=' into name and value. A preset argument stays in the list
  // so the general handling still sees it. A userFile argument is removed once loaded, and i--
  // keeps the loop on the argument that slid into its place.
  for (int i = 0; i < arguments.size(); ++i) {
    const QString name = arguments[i].section(QLatin1Char('='), 0, 0);
    const QString value = arguments[i].section(QLatin1Char('='), 1);
    if (name.compare(QLatin1String("preset"), Qt::CaseInsensitive) == 0) {
      const std::optional<double> preset =
          parseParam(*findParam(filter3x3Params(), QStringLiteral("preset")), value);
      if (preset) chooseFilter3x3Preset(app, int(*preset));  // else refused with the rest
    } else if (name.compare(QLatin1String("userFile"), Qt::CaseInsensitive) == 0) {
      // Rescans so that files added since the last scan can match.
      app.userFiles.scan();
      const QStringList files = app.userFiles.files(kUserKindFilter3x3);
      const QStringList descriptions = filter3x3FileDescriptions(app);
      int found = -1;
      // The first file whose base name or trimmed description matches the value, ignoring case,
      // wins.
      for (int f = 0; f < files.size() && found < 0; ++f)
        if (QFileInfo(files[f]).completeBaseName().compare(value, Qt::CaseInsensitive) == 0 ||
            descriptions[f].trimmed().compare(value.trimmed(), Qt::CaseInsensitive) == 0)
          found = f;
      // A name with no match and a file that fails to load give the same error, and processing
      // stops there.
      if (found < 0 || !chooseFilter3x3File(app, found)) {
        error = QStringLiteral(
                    "userFile=%1: no readable .F33 file of that name or description "
                    "in %2")
                    .arg(value, app.userFiles.directory());
        return false;
      }
      arguments.removeAt(i--);
    }
  }
  return true;
}

}  // namespace q24
