#pragma once

#include <QString>

#include <array>
#include <span>

#include "core/settings/ParamDecl.h"

namespace q24 {

class App;

// What the preferences dialog edits besides the folders: the values of its
// "File Formats", "Undo Buffers" and "Misc." pages, in the controls'
// numbering.
struct PreferenceValues {
  bool saveDialogPreview = true;
  int gifChoice = 0;     // 0 "GIF89a", 1 "GIF87a"
  int bmpVersion = 1;    // "BMP_Version", the item index
  int pcxChoice = 4;     // "PCX_Version" - 1
  int undoBuffers = 5;   // "MaxBuff"
  int undoStrokes = 10;  // "MaxStrokes"
  int bufferType = 0;    // "BufferType": 0 bitmap, 1 low, 2 medium PNG compression
  int recentFiles = 4;   // "RUF_Value"
};

// The five folders of the "Directories" page, by their button tags.
struct PreferenceFolder {
  int tag;
  const char* edit;    // the field's objectName
  const char* button;  // the button's objectName
  const char* caption;
  const char* settingsKey;  // in section "Directory"
};

// "General Program Parameters...". Opening reads the application's settings;
// a folder button stores its folder at once; OK stores the rest, in the order
// of OkStep; closing otherwise stores nothing more.
class PreferencesModel {
 public:
  static constexpr int kFolderCount = 5;
  // The pages of the notebook, in order.
  static constexpr std::array<const char*, 4> kPages = {"Directories", "File Formats",
                                                        "Undo Buffers", "Misc."};
  // What OK does, in this order.
  enum class OkStep { UserFolder, OtherFolders, SaveDialogPreview, FileFormats, Undo, RecentFiles };
  static constexpr std::array<OkStep, 6> kOkOrder = {
      OkStep::UserFolder,  OkStep::OtherFolders, OkStep::SaveDialogPreview,
      OkStep::FileFormats, OkStep::Undo,         OkStep::RecentFiles};

  explicit PreferencesModel(App& app);

  static std::span<const PreferenceFolder> folders();
  // The value rows: control names, captions, item lists and ranges.
  static std::span<const ParamDecl> table();
  // The buffer-type choice's radio buttons, in item order.
  static constexpr std::array<const char*, 3> kBufferTypeControls = {"UndoBMP", "UndoPNG1",
                                                                     "UndoPNG2"};
  static QString recentFilesNote();
  // Beside "MaxBuff": what a change costs.
  static QString undoBuffersNote();

  // The folder fields' texts, as typed.
  const QString& folder(int tag) const { return folders_[std::size_t(tag)]; }
  void setFolder(int tag, const QString& text);
  // Why the field's text is marked: empty when it names an existing folder;
  // a folder that does not exist is kept as typed, an unusable text is not
  // stored at all (the folder stays as it was).
  static QString folderWarning(const QString& text);
  static bool usableFolder(const QString& text);

  // A folder button (tags 0..4): the chooser starts at the field's folder; the
  // chosen one is stored at once, whatever closes the dialog. False on Cancel.
  bool chooseFolder(int tag);

  PreferenceValues& values() { return values_; }
  const PreferenceValues& values() const { return values_; }
  // A value row by its control name, as the control shows it; other names
  // read 0 and change nothing.
  double value(const char* control) const;
  void setValue(const char* control, double value);

  // OK: every step of kOkOrder.
  void accept();
  void apply(OkStep step);

 private:
  void storeFolder(int tag, const QString& text);

  App& app_;
  std::array<QString, kFolderCount> folders_;
  PreferenceValues values_;
};

}  // namespace q24
