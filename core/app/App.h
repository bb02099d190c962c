#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "core/actions/vectors/VectorDefaults.h"
#include "core/analysis/EdgeSettings.h"
#include "core/app/CommandStates.h"
#include "core/app/MouseInput.h"
#include "core/app/ShellState.h"
#include "core/app/UiPort.h"
#include "core/macros/MacroTable.h"
#include "core/pages/ImageFileState.h"
#include "core/pages/PageTable.h"
#include "core/pages/clipboard/ClipboardState.h"
#include "core/pages/undo/UndoStore.h"
#include "core/paint/PaintState.h"
#include "core/paint/brush/BrushRecord.h"
#include "core/paint/palette/Palette.h"
#include "core/paint/strokes/DabState.h"
#include "core/paint/strokes/StrokeState.h"
#include "core/plugins/PluginState.h"
#include "core/regions/ContourSettings.h"
#include "core/settings/DirectorySettings.h"
#include "core/settings/MiscSettings.h"
#include "core/settings/ResetGroups.h"
#include "core/settings/SettingsRegistry.h"
#include "core/settings/SettingsStore.h"
#include "core/settings/UndoSettings.h"
#include "core/settings/UserFiles.h"
#include "core/wholeimage/WholeImageSettings.h"

namespace q24 {

// Entry points of Parts that later subsystems fill in. Each is a named no-op
// until its subsystem registers it.
struct AppHooks {
  std::function<void(App&, const MouseInput&)> toolPress;
  std::function<void(App&, const MouseInput&)> toolMove;
  std::function<void(App&, const MouseInput&)> toolRelease;
  std::function<void(App&)> clearCloneSourceIfPage;  // called with the slot's planes going away
  std::function<void(App&, int slot)> releaseStrokeTemporaries;
  // After "&Undo" replaced the image: the current category's settings again on
  // the page (the histogram category also recomputes its panel).
  std::function<void(App&)> reapplyCategory;
  // A category switch sets every vector object of the page to a plain style
  // without interaction.
  std::function<void(App&)> plainVectorObjects;
  // The histogram category's panel for the page just shown.
  std::function<void(App&)> refreshHistogram;
  // On a page with a sequence: after each stroke step, and at a stroke's end.
  std::function<void(App&)> sequenceCaptureStep;
  std::function<void(App&)> sequenceCaptureEnd;
  // The sequence panel's editor buttons (codes 1010, 1011): the video
  // plug-in that edits with that code, or nothing.
  std::function<std::optional<int>(App&, int code)> sequenceEditor;
  // Every frame of the current page's sequence in turn: the frame into the
  // backup plane (the page's planes first take the frame's size if a pass
  // changed it), `pass` (backup -> image, possibly at a new size), the image
  // plane back into the frame (which takes its size); then frame 0 is shown.
  // The caller has asked whatever it asks (message 40).
  std::function<void(App&, const std::function<void(App&)>& pass)> forEachFrame;
  // A warp kind was chosen: the control-point warps show their page objects
  // again and take their mouse modes.
  std::function<void(App&, int kind)> warpKindChosen;
};

// The headless application: the single owner of all program state, split
// into per-subsystem records, and the runner of every command. Whatever it
// needs from a person or the screen goes through the UiPort.
class App {
 public:
  explicit App(UiPort& port);
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  UiPort& ui() { return *port_; }

  // State, by subsystem.
  ShellState shell;
  ColorState colors;
  ViewSettings view;
  NewImageSettings newImage;
  ActionState actions;
  DirectorySettings directories;
  UndoSettings undo;
  UndoStores undoStores;
  MiscSettings misc;
  PageTable pages;
  BrushState brush;
  PaletteState palette;
  PaintState paint;
  DabState dabs;
  StrokeState strokes;
  ImageFileState imageFiles;
  ClipboardState clipboard;
  ContourSettings contourSettings;
  EdgeSettings edges;
  WholeImageSettings wholeImage;
  VectorDefaults vectors;
  CommandStates commands;
  SettingsRegistry settings;
  SettingsStore settingsStore;
  ResetGroups resetGroups;
  UserFiles userFiles;
  MacroState macros;
  PluginState plugins;
  AppHooks hooks;

  // Start-up (first show of the main window) and the close request.
  void startup(const QStringList& arguments);
  // The same start for a batch run without a window: settings read, the
  // run-time groups reset, the first category selected; the generator seeded
  // with `seed`, so that a run gives the same result every time; no scanner
  // probe and no file opened.
  void startHeadless(std::uint64_t seed);
  // The start-up defaults before the settings file is read, in this order:
  // the run-time reset groups (each alone, all but 6), the brush, the colour
  // records, resetCategoryDefaults().
  void resetBuiltInDefaults();
  // Every action category's block and the vector defaults, which take the
  // colours in force.
  void resetCategoryDefaults();
  // Asks message 1; on OK saves the settings (a failed write asks whether to
  // close anyway), closes every page and releases what the run holds.
  // Returns whether the window may close.
  bool requestClose();

  // The command dispatcher: runs the row of `tag`, or nothing.
  void settingsClick(int tag);
  // Commands that do not go through the dispatcher, by handler name.
  void runHandler(const QString& handler, int tag = 0);

  // Shared services.
  bool showMsg(int number);
  bool showDialog(int number);
  void setStatus(int panel, const QString& text);
  void setCursor(CursorKind kind) { port_->setCursor(kind); }
  void setTitle(const QString& title);
  void updateImageCommands(int count);
  // Tells the port about changed command states, if any.
  void publishCommandStates();
  void refreshView();

  // "Reset all settings to default", after message 5.
  void panicReset();

  // Colour panel.
  void chooseForeground();
  void chooseBackground();
  void reverseColors();

  // Mouse routing of the page windows.
  void pageMouseDown(int slot, const MouseInput& in);
  void pageMouseMove(int slot, const MouseInput& in);
  void pageMouseUp(int slot, const MouseInput& in);
  // The notebook's page-change handler.
  void paintBookPageChanged(int tabIndex);
  // A floating page window became active.
  void pageWindowActivated(int slot);
  // A floating page window's own close box: message 4, then close.
  bool pageWindowCloseRequested(int slot);

  // Settings file: read once at start-up (whose end shows in status panel 0
  // what the read found wrong), written once at a confirmed close; `error`
  // gets the reason a write failed.
  void loadSettings();
  bool saveSettings(QString* error = nullptr);
  QString settingsFile() const;

 private:
  // What both starts share, through the noise kernel.
  void startState();
  void registerSettings();
  void registerResetGroups();
  void syncViewChecks();

  UiPort* port_;
  quint64 publishedRevision_ = ~quint64(0);
  QPoint panPressImage_;
  QPoint panPressScreen_;
};

}  // namespace q24
