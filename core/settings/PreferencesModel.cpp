/*
 * Backs the preferences dialog's four pages. A ParamDecl table maps each value control, by
 * objectName, to a field of PreferenceValues. The constructor copies the application's directories
 * and its format, undo and recent-file settings into folders_ and values_, converting them to the
 * controls' numbering. It then clamps values_ into the table's ranges. Controls read and write
 * through value and setValue, which find a row by control name, so every write is clamped.
 * chooseFolder stores a folder into App at once. accept runs apply for each OkStep in kOkOrder,
 * and each step pushes one group of values into App.
 */
#include "core/settings/PreferencesModel.h"

#include <QFileInfo>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/app/App.h"
#include "core/pages/undo/Undo.h"
#include "core/settings/SettingsRegistry.h"

namespace q24 {
namespace {

using T = ParamType;
using W = ParamWidget;
using V = PreferenceValues;

// The stored GIF version texts: gifChoice 0 maps to kGif89 and 1 to kGif87, both when opening and
// in the FileFormats step.
const QString kGif89 = QStringLiteral("GIF89a");
const QString kGif87 = QStringLiteral("GIF87a");

// Each tag equals its index in this array. chooserCaption indexes kFolders by tag, and
// folderSetting's switch uses the same numbering.
constexpr PreferenceFolder kFolders[] = {
    {0, "DirectoryEdit1", "SelDir1_btn", "User defined filters directory:", "ImageUser"},
    {1, "DirectoryEdit2", "SelDir2_btn", "HTML tutorial directory:", "TutorHtml"},
    {2, "DirectoryEdit3", "SelDir3_btn", "Background canvas tiles:", "Tiles"},
    {3, "DirectoryEdit4", "SelDir4_btn", "Textures directory:", "Textures"},
    {4, "DirectoryEdit5", "SelDir5", "3rd party plug-ins:", "Psplugdir"},
};

// Item texts in index order; the index is the value kept in PreferenceValues. Each list's size is
// one more than its row's max.
constexpr std::array<const char*, 2> kGifItems = {"GIF89a", "GIF87a"};
constexpr std::array<const char*, 4> kBmpItems = {"Win OLD", "Win NEW", "OS/2 v.1.x", "OS/2 v.2.x"};
constexpr std::array<const char*, 5> kPcxItems = {"Ver 1.", "Ver 2.", "Ver 3.", "Ver 4.", "Ver 5."};
constexpr std::array<const char*, 3> kBufferItems = {
    "Use uncomressed bitmap for saving undo data",
    "Use low level PNG compression for saving undo data ",
    "Use medium level PNG compression for saving undo data"};

// Rows locate fields of PreferenceValues by offset. The preview row has no settingsSection, so it
// is a run-time value. buffer_type is shown as radio buttons named from "UndoBMP". The pcx default
// 4 is the item "Ver. 5.".
const ParamDecl kTable[] = {
    {.name = "preview",
     .control = "CheckBox1",
     .caption = "SaveAs dialog with preview",
     .type = T::Bool,
     .min = 0,
     .max = 1,
     .defaultValue = 1,
     .offset = offsetof(V, saveDialogPreview)},
    {.name = "gif",
     .control = "GIFCombo",
     .caption = "GIF format version:",
     .type = T::Choice,
     .min = 0,
     .max = 1,
     .defaultValue = 0,
     .offset = offsetof(V, gifChoice),
     .items = kGifItems,
     .settingsSection = "File_Formats",
     .settingsKey = "GIF_Version"},
    {.name = "bmp",
     .control = "BMPCombo",
     .caption = "BMP format version:",
     .type = T::Choice,
     .min = 0,
     .max = 3,
     .defaultValue = 1,
     .offset = offsetof(V, bmpVersion),
     .items = kBmpItems,
     .settingsSection = "File_Formats",
     .settingsKey = "BMP_Version"},
    {.name = "pcx",
     .control = "PCXCombo",
     .caption = "PCX format version:",
     .type = T::Choice,
     .min = 0,
     .max = 4,
     .defaultValue = 4,
     .offset = offsetof(V, pcxChoice),
     .items = kPcxItems,
     .settingsSection = "File_Formats",
     .settingsKey = "PCX_Version"},
    {.name = "undo_buffers",
     .control = "UndoNumber",
     .caption = "Number of undo buffers in memory",
     .type = T::Int,
     .min = 1,
     .max = 10,
     .defaultValue = 5,
     .offset = offsetof(V, undoBuffers),
     .settingsSection = "UndoBuffer",
     .settingsKey = "MaxBuff"},
    {.name = "undo_strokes",
     .control = "UndoStrokes",
     .caption = "Number of strokes and shapes for undo",
     .type = T::Int,
     .min = 1,
     .max = 999,
     .defaultValue = 10,
     .offset = offsetof(V, undoStrokes),
     .settingsSection = "UndoBuffer",
     .settingsKey = "MaxStrokes"},
    {.name = "buffer_type",
     .control = "UndoBMP",
     .caption = nullptr,
     .type = T::Choice,
     .min = 0,
     .max = 2,
     .defaultValue = 0,
     .offset = offsetof(V, bufferType),
     .items = kBufferItems,
     .widget = W::Radio,
     .settingsSection = "UndoBuffer",
     .settingsKey = "BufferType"},
    {.name = "recent_files",
     .control = "RUFList_ed",
     .caption = "Number of file names in recently used file list",
     .type = T::Int,
     .min = 1,
     .max = 10,
     .defaultValue = 4,
     .offset = offsetof(V, recentFiles),
     .settingsSection = "Misc_Params",
     .settingsKey = "RUF_Value"},
};

// Linear search by objectName; every row here has a control, so strcmp always gets two strings. An
// unknown name returns nullptr.
const ParamDecl* row(const char* control) {
  for (const ParamDecl& d : kTable)
    if (std::strcmp(d.control, control) == 0) return &d;
  return nullptr;
}

// The App directory string a tag stands for, or nullptr outside 0..4. storeFolder and the
// constructor dereference the result, so they must only be given valid tags.
QString* folderSetting(DirectorySettings& dirs, int tag) {
  switch (tag) {
    case 0:
      return &dirs.imageUser;
    case 1:
      return &dirs.tutorHtml;
    case 2:
      return &dirs.tiles;
    case 3:
      return &dirs.textures;
    case 4:
      return &dirs.psPlugDir;
    default:
      return nullptr;
  }
}

bool validTag(int tag) {
  return tag >= 0 && tag < PreferencesModel::kFolderCount;
}

// "Background canvas tiles:" -> "Background canvas tiles".
QString chooserCaption(int tag) {
  // kFolders[tag] is not range-checked here; the callers pass tags that validTag has passed or
  // that come from an in-range loop.
  QString caption = QString::fromLatin1(kFolders[tag].caption);
  if (caption.endsWith(QLatin1Char(':'))) caption.chop(1);
  return caption;
}

}  // namespace

// Folder texts are copied as stored, with no check that the folders exist.
PreferencesModel::PreferencesModel(App& app) : app_(app) {
  for (int tag = 0; tag < kFolderCount; ++tag)
    folders_[std::size_t(tag)] = *folderSetting(app.directories, tag);
  const imagefiles::FormatParameters& formats = app.imageFiles.formatParameters;
  // Only exactly "GIF89a" shows as the newer version.
  values_.gifChoice = formats.gifVersion == kGif89 ? 0 : 1;
  values_.bmpVersion = formats.bmpVersion;
  // The stored PCX version counts from 1 and the choice from 0, so version 2 shows as item 1.
  values_.pcxChoice = formats.pcxVersion - 1;
  values_.undoBuffers = app.undo.maxBuffers;
  values_.undoStrokes = app.undo.maxStrokes;
  values_.bufferType = app.undo.bufferType;
  values_.recentFiles = app.misc.recentFileCount;
  // The box opens checked whatever was chosen before.
  values_.saveDialogPreview = true;
  // A stored value outside a row's range is pulled in. For example, pcxVersion 0 gives -1, which
  // shows as 0.
  clampParams(&values_, table());
}

std::span<const PreferenceFolder> PreferencesModel::folders() {
  return kFolders;
}

std::span<const ParamDecl> PreferencesModel::table() {
  return kTable;
}

QString PreferencesModel::recentFilesNote() {
  return QStringLiteral(
      "NOTE: Changes to RUF list will take effect after Quorvia 24 is restarted!");
}

QString PreferencesModel::undoBuffersNote() {
  return QStringLiteral("A new number empties the undo buffers of every image.");
}

// Only the field text changes; App sees it on OK, and out-of-range tags are ignored.
void PreferencesModel::setFolder(int tag, const QString& text) {
  if (validTag(tag)) folders_[std::size_t(tag)] = text;
}

bool PreferencesModel::usableFolder(const QString& text) {
  // An empty text would be the working folder; the settings file refuses
  // what it could not read back.
  return !text.trimmed().isEmpty() && SettingRange::text(false).allows(text);
}

// The unusable check comes first, so an empty text reports "Not a usable folder name" rather than
// "No such folder". A usable but missing folder is warned about yet still stored by storeFolder.
QString PreferencesModel::folderWarning(const QString& text) {
  if (!usableFolder(text))
    return QStringLiteral("Not a usable folder name: the folder stays as it was");
  if (!QFileInfo(text).isDir()) return QStringLiteral("No such folder");
  return {};
}

// The chooser starts at the field's current text, not the stored setting. A cancel or an empty
// answer changes nothing and returns false.
bool PreferencesModel::chooseFolder(int tag) {
  if (!validTag(tag)) return false;
  const std::optional<QString> chosen =
      app_.ui().chooseFolder(chooserCaption(tag), folders_[std::size_t(tag)]);
  if (!chosen || chosen->isEmpty()) return false;
  folders_[std::size_t(tag)] = *chosen;
  storeFolder(tag, *chosen);
  // The user files are read from and written to the folder the setting names,
  // so their lists follow it at once.
  if (tag == 0) {
    app_.userFiles.setDirectory(app_.directories.imageUser);
    app_.userFiles.scan();
  }
  return true;
}

// A refused text leaves the App directory as it was and puts a message in status slot 0. folders_
// keeps the typed text.
void PreferencesModel::storeFolder(int tag, const QString& text) {
  if (!usableFolder(text)) {
    app_.setStatus(
        0,
        QStringLiteral("\"%1\" kept: the new folder name cannot be used").arg(chooserCaption(tag)));
    return;
  }
  *folderSetting(app_.directories, tag) = text;
}

// Reads through readParam, so a choice reads as its index and a bool as 0 or 1.
double PreferencesModel::value(const char* control) const {
  const ParamDecl* d = row(control);
  return d ? readParam(&values_, *d) : 0;
}

// writeParam clamps, so setValue("UndoNumber", 50) stores 10.
void PreferencesModel::setValue(const char* control, double value) {
  if (const ParamDecl* d = row(control)) writeParam(&values_, *d, value);
}

// Each step touches only its own App settings, and they run in kOkOrder.
void PreferencesModel::accept() {
  for (const OkStep step : kOkOrder) apply(step);
}

void PreferencesModel::apply(OkStep step) {
  switch (step) {
    case OkStep::UserFolder:
      // The user files are rescanned even when storeFolder refuses the text; they then follow the
      // directory that was kept.
      storeFolder(0, folders_[0]);
      app_.userFiles.setDirectory(app_.directories.imageUser);
      app_.userFiles.scan();
      return;
    case OkStep::OtherFolders:
      // Tag 0 is left out because the UserFolder step has already stored it.
      for (int tag = 1; tag < kFolderCount; ++tag) storeFolder(tag, folders_[std::size_t(tag)]);
      return;
    case OkStep::SaveDialogPreview:
      // The preview choice leaves the model only here.
      app_.shell.saveDialogPreview = values_.saveDialogPreview;
      return;
    case OkStep::FileFormats: {
      // The stored writer settings are the ones "Save As..." writes with;
      // each open page's record is what its "&Save" writes with.
      const auto set = [this](imagefiles::FormatParameters& p) {
        // Any choice other than 1 writes GIF89a. pcxChoice 4 becomes pcxVersion 5.
        p.gifVersion = values_.gifChoice == 1 ? kGif87 : kGif89;
        p.bmpVersion = values_.bmpVersion;
        p.pcxVersion = values_.pcxChoice + 1;
      };
      set(app_.imageFiles.formatParameters);
      // Every FormatParameters entry of every used page slot gets the same versions as the stored
      // writer settings.
      for (const int slot : app_.pages.usedSlots())
        for (imagefiles::FormatParameters& p : app_.pages.record(slot).formatParameters) set(p);
      return;
    }
    case OkStep::Undo:
      // The buffer count is passed on every OK, whether or not it changed.
      setUndoRingSize(app_, values_.undoBuffers);
      app_.undo.bufferType = values_.bufferType;
      app_.undo.maxStrokes = values_.undoStrokes;
      return;
    case OkStep::RecentFiles:
      // The list takes its size from the setting at the next start.
      app_.misc.recentFileCount = values_.recentFiles;
      return;
  }
}

}  // namespace q24
