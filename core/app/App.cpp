/*
 * Builds and starts the headless application. The constructor fills the grey palette and
 * directories, registers every settings key and reset group, and wires the plug-in, macro and
 * sequence subsystems. startup() and startHeadless() share startState(): built-in defaults first,
 * then the settings file overriding them, then the user-file scan, undo set-up and the noise
 * kernel. runHandler() sends named commands to subsystem functions, and the service methods record
 * state in `shell` before forwarding to the UiPort. Keys must be registered before loadSettings()
 * so the file has something to fill.
 */
#include "core/app/App.h"

#include "core/actions/ApplyPipeline.h"
#include "core/actions/CategorySwitch.h"
#include "core/actions/noise/NoiseAction.h"
#include "core/actions/warp/WarpAction.h"
#include "core/analysis/EdgePass.h"
#include "core/app/Dialogs.h"
#include "core/app/Messages.h"
#include "core/app/PendingCommands.h"
#include "core/pages/FileCommands.h"
#include "core/pages/PageOps.h"
#include "core/pages/undo/Undo.h"
#include "core/paint/CloneSource.h"
#include "core/paint/DrawCategory.h"
#include "core/paint/PaintSettings.h"
#include "core/paint/brush/BrushCommands.h"
#include "core/paint/palette/PaletteFiles.h"
#include "core/paint/strokes/StrokeTools.h"
#include "core/paint/strokes/TextToolSettings.h"
#include "core/paint/strokes/ToolMenus.h"
#include "core/plugins/Plugins.h"
#include "core/regions/Contour.h"
#include "core/sequences/SequenceCommands.h"
#include "core/settings/SettingsPaths.h"
#include "core/view/ViewCommands.h"
#include "core/wholeimage/WholeImageOps.h"
#include "kernels/numerics/Random.h"

namespace q24 {

App::App(UiPort& port) : port_(&port) {
  // Entry i repeats i in three bytes; for example, i = 128 gives 0x808080.
  for (int i = 0; i < 256; ++i)
    shell.greyPalette[std::size_t(i)] =
        std::uint32_t(i) | std::uint32_t(i) << 8 | std::uint32_t(i) << 16;
  directories = defaultDirectories(dataHomeDir());
  // The after-load callback sets this again, because the settings file can change
  // directories.imageUser.
  userFiles.setDirectory(directories.imageUser);
  registerMacroFiles(*this);
  registerSequences(*this);
  registerPlugIns(*this);
  registerSettings();
  registerResetGroups();
}

QString App::settingsFile() const {
  return settingsFilePath();
}

// The sections are read in registration order. This matters for records that depend on earlier
// ones, such as the brush records after "Colors" and "Globals".
void App::registerSettings() {
  // Sections in the order they are read.
  settings.addColour(
      QStringLiteral("Colors"), QStringLiteral("FPick"),
      [this] { return colors.foreground.windows; },
      [this](std::uint32_t bgr) { colors.foreground.set(bgr); });
  settings.addColour(
      QStringLiteral("Colors"), QStringLiteral("BPick"),
      [this] { return colors.background.windows; },
      [this](std::uint32_t bgr) { colors.background.set(bgr); });
  registerPaintSettings(*this);
  // "Brushes", "Bumping", "BrushTypes": after "Colors" and "Globals".
  registerBrushRecords(*this);
  registerPaletteRecords(*this);
  registerImageFileKeys(settings, imageFiles, misc);
  registerMiscKeys(settings, misc);
  registerDirectoryKeys(settings, directories);
  registerUndoKeys(settings, undo);
  const QString newImageSection = QStringLiteral("New_Image");
  // The size keys are bounded to 2..9999 and the colour index to 0..3.
  settings.addInt(newImageSection, QStringLiteral("Width"), &newImage.width, 2, 9999);
  settings.addInt(newImageSection, QStringLiteral("Height"), &newImage.height, 2, 9999);
  settings.addInt(newImageSection, QStringLiteral("Color_index"), &newImage.colorIndex, 0, 3);
  const QString viewSection = QStringLiteral("View");
  settings.addBool(viewSection, QStringLiteral("Scroll"), &view.scrollBars);
  settings.addBool(viewSection, QStringLiteral("HRuler"), &view.horizontalRuler);
  settings.addBool(viewSection, QStringLiteral("VRuler"), &view.verticalRuler);
  settings.addBool(viewSection, QStringLiteral("VPTabs"), &view.pageTabs);
  // Written as the panel stands, read into the setting the window applies.
  settings.addFlag(
      viewSection, QStringLiteral("ToolsRight"), [this] { return shell.toolPanelRight; },
      [this](bool right) { view.toolsRight = right; });
  settings.addBool(QStringLiteral("Settings"), QStringLiteral("SyncAction"), &actions.synchronize);
  registerFontKeys(settings, strokes.text.font);
  registerVectorKeys(settings, vectors);
  // Runs after a load. It points the user files at the loaded directory, moves the tool panel,
  // syncs the menu checks and asks the port for a new layout.
  settings.addAfterLoad([this] {
    userFiles.setDirectory(directories.imageUser);
    shell.toolPanelRight = view.toolsRight;
    syncViewChecks();
    port_->layoutChanged();
  });
}

void App::registerResetGroups() {
  registerPaintResetGroups(*this);
  registerCloneHooks(*this);
  registerStrokeTools(*this);
  registerTextResetGroup(*this);
  registerContour(*this);
  registerEdgeSettings(*this);
  registerWholeImageSettings(*this);
  registerActions(*this);
}

// "CenterItem" and "repan" both follow view.centerImage, so the two controls always show the same
// state.
void App::syncViewChecks() {
  commands.setChecked(QStringLiteral("ScrollItem"), view.scrollBars);
  commands.setChecked(QStringLiteral("HRulerItem"), view.horizontalRuler);
  commands.setChecked(QStringLiteral("VRulerItem"), view.verticalRuler);
  commands.setChecked(QStringLiteral("PageTabsItem"), view.pageTabs);
  commands.setChecked(QStringLiteral("ToolbarItem"), view.toolbar);
  commands.setChecked(QStringLiteral("CenterItem"), view.centerImage);
  commands.setChecked(QStringLiteral("repan"), view.centerImage);
  commands.setChecked(QStringLiteral("SyncItem"), actions.synchronize);
}

void App::loadSettings() {
  settingsStore.load(settings, settingsFile());
}

bool App::saveSettings(QString* error) {
  // Keeps the view setting in step with the panel before writing.
  view.toolsRight = shell.toolPanelRight;
  const QString path = settingsFile();
  const SettingsStore::Written written = settingsStore.save(settings, path);
  // Reports a backup first. A failed write then replaces that status text, because both use panel
  // 0.
  if (written.backedUp)
    setStatus(0, QStringLiteral("Settings file backed up as ") + SettingsStore::backupPath(path));
  if (!written.ok)
    setStatus(0, QStringLiteral("Settings not saved to %1: %2").arg(path, written.error));
  // The caller's `error` is assigned on success too.
  if (error) *error = written.error;
  return written.ok;
}

// This order matters because loadSettings() overrides what resetBuiltInDefaults() set; swapping
// them would lose the stored settings.
void App::startState() {
  // Title prefix, page table, zoom, luminance weights, undo saving, Draw.
  shell.titlePrefix = QStringLiteral("Quorvia_24 ");
  shell.zoomFactor = 100.0;
  shell.undoSaving = true;
  shell.applyEnabled = true;
  actions.currentCategory = 0;
  // With a count of 0, this sets the title to the prefix alone and gives the command states for no
  // open page.
  updateImageCommands(0);

  resetBuiltInDefaults();
  loadSettings();
  // The user folder itself is made by the first file saved into it.
  userFiles.scan();

  initUndo(*this);
  // The noise kernel comes from the generator, seeded before this.
  rebuildNoiseKernel(*this, kNoiseKernelDefault, kNoiseKernelDefault);
}

void App::startup(const QStringList& arguments) {
  // shell.shown is set further down, so any later call returns at once.
  if (shell.shown) return;
  // With a clock seed, each interactive run gets a different noise kernel.
  seedProgramRandomFromClock();
  startState();
  // The filter host and the imaging-library version come with their
  // subsystems.
  probeScanners(*this);
  discoverAllPlugIns(*this);
  selectFirstCategory(*this);

  shell.browseOpen = shell.macroOpen = shell.plugin8bfOpen = shell.slideShow = false;
  shell.shown = true;
  setTitle(shell.titlePrefix);
  syncViewChecks();
  publishCommandStates();
  port_->layoutChanged();
  // After the start-up's own status texts, so that it is seen.
  const QString settingsNews = settingsStore.loadStatus(settingsFile());
  // An empty result means the read found nothing to report.
  if (!settingsNews.isEmpty()) setStatus(0, settingsNews);

  // Only the first argument is opened; any further ones are ignored.
  if (!arguments.isEmpty()) openImageFile(*this, arguments.front(), true);
}

void App::startHeadless(std::uint64_t seed) {
  // A fixed seed makes the noise kernel, and so the whole batch run, repeat exactly. There is no
  // shown-window guard here and no title is set.
  programRandom().seed(seed);
  startState();
  selectFirstCategory(*this);
}

void App::resetBuiltInDefaults() {
  // Group 6 keeps what its fields start with: the channel switches take
  // their stored values.
  for (int group : ResetGroups::order())
    if (group != kChannelDialog) resetGroups.reset(group, true);
  resetCurrentBrush(*this);
  colors.foreground.set(0xFFFFFF);
  colors.background.set(0);
  colors.multiply.set(0xFFFFFF);
  // The lower and upper limits span 0 to 0xFFFFFF; runEdgePass later turns them into channel
  // limits.
  colors.lowerLimit.set(0);
  colors.upperLimit.set(0xFFFFFF);
  resetCategoryDefaults();
}

void App::resetCategoryDefaults() {
  resetCategoryBlocks(*this);
  // This must run after the colour records are set, because it takes the foreground and background
  // in force.
  resetVectorDefaults(vectors, colors.foreground.windows, colors.background.windows);
}

bool App::requestClose() {
  // Declining message 1 keeps the window open and saves nothing.
  if (!showMsg(1)) return false;
  QString error;
  if (!saveSettings(&error)) {
    const QString text =
        QStringLiteral("The settings could not be written to %1: %2.").arg(settingsFile(), error);
    // After a failed write, Cancel keeps the window open and OK goes on to close the pages.
    if (!port_->showMessage(-1, MessageKind::Error, MessageButtons::OkCancel, text)) return false;
  }
  closeAllPages(*this);
  return true;
}

void App::panicReset() {
  resetCurrentBrush(*this);
  // Only groups 0 and 6 are reset here, along with the brush; the other groups keep their values.
  resetGroups.reset(0, true);
  resetGroups.reset(6, true);
  // Only the check: the tab strip follows it from its next toggle on.
  view.pageTabs = true;
  commands.setChecked(QStringLiteral("PageTabsItem"), true);
}

void App::runHandler(const QString& handler, int tag) {
  // This branch returns before the cursor reset and the state publish at the end.
  if (handler == QLatin1String("ExitItemClick")) {
    // The GUI closes the window, which asks requestClose().
    return;
  }
  // A pending command is reported as not available even if it has a branch below. Handlers that
  // match no branch get the same report.
  if (commandPending(handler, tag))
    sayNotAvailable(*this, handler, tag);
  else if (handler == QLatin1String("ImgCtrlZoomInClick"))
    zoomIn(*this);
  else if (handler == QLatin1String("ImgCtrlZoomOutClick"))
    zoomOut(*this);
  else if (handler == QLatin1String("ImgCtrlResetClick"))
    zoomReset(*this);
  else if (handler == QLatin1String("ImgCtrlRePanClick"))
    toggleCenterImage(*this);
  else if (handler == QLatin1String("AppImageClick"))
    appImageClick(*this);
  else if (handler == QLatin1String("AppContureClick"))
    appContureClick(*this, tag);
  else if (handler == QLatin1String("Common_LBClick"))
    commonLBClick(*this, tag);
  else if (handler == QLatin1String("action_btnClick"))
    actionBtnClick(*this);
  else if (handler == QLatin1String("ColorForgMouseDown"))
    chooseForeground();
  else if (handler == QLatin1String("ColorBackMouseDown"))
    chooseBackground();
  else if (handler == QLatin1String("ReverseFBClick"))
    reverseColors();
  else if (handler == QLatin1String("WarpWavesClick"))
    warpWavesClick(*this, tag);
  else if (handler == QLatin1String("PlugInsBrowseClick"))
    browsePlugIns(*this, tag);
  else if (handler.startsWith(QLatin1String("PMenu1")) && handler.endsWith(QLatin1String("Click")))
    chooseToolItem(*this, handler.chopped(5), tag);
  else
    sayNotAvailable(*this, handler, tag);
  // Runs after every handled command, so a busy cursor set by a handler never stays.
  setCursor(CursorKind::Default);
  publishCommandStates();
}

bool App::showMsg(int number) {
  const MessageDecl& m = messageDecl(number);
  // The result is the port's answer for the chosen button.
  return port_->showMessage(number, m.kind, m.buttons, messageText(number));
}

bool App::showDialog(int number) {
  // Returns false, without asking the port to run anything, when the number has no form or the
  // port cannot show it.
  if (!dialogFormName(number) || !port_->canRunDialog(number)) return false;
  return port_->runDialog(number, *this);
}

void App::setStatus(int panel, const QString& text) {
  // A panel outside 0..kStatusPanels-1 is ignored silently.
  if (panel < 0 || panel >= kStatusPanels) return;
  shell.statusTexts[std::size_t(panel)] = text;
  port_->setStatus(panel, text);
}

void App::setTitle(const QString& title) {
  shell.title = title;
  port_->setTitle(title);
}

void App::updateImageCommands(int count) {
  // With no pages left, the title drops any page name and returns to the prefix.
  if (count <= 0) setTitle(shell.titlePrefix);
  commands.applyPageCount(count);
  syncApplyCommands(*this);
  updateUndoCommands(*this);
  publishCommandStates();
}

void App::publishCommandStates() {
  // The port is told only when the revision has changed. The all-ones start value makes the first
  // call publish for any other revision.
  if (commands.revision() == publishedRevision_) return;
  publishedRevision_ = commands.revision();
  port_->commandStatesChanged();
}

void App::refreshView() {
  // Does nothing when no page is current.
  if (pages.hasCurrent()) port_->repaint(pages.currentSlot());
}

void App::chooseForeground() {
  // Cancelling leaves the colour as it was, but the layout notice is sent either way.
  if (auto c = port_->chooseColor(colors.foreground)) colors.foreground.set(c->windows);
  port_->layoutChanged();
}

void App::chooseBackground() {
  if (auto c = port_->chooseColor(colors.background)) colors.background.set(c->windows);
  port_->layoutChanged();
}

void App::reverseColors() {
  // Swaps the whole records, not just their values.
  std::swap(colors.foreground, colors.background);
  port_->layoutChanged();
}

void App::paintBookPageChanged(int tabIndex) {
  const auto& tabs = pages.tabs();
  // The tab index is mapped to a page slot through the tab list. An index out of range is ignored,
  // and choosing the current slot causes no switch.
  if (tabIndex < 0 || tabIndex >= int(tabs.size())) return;
  const int slot = tabs[std::size_t(tabIndex)];
  if (slot != pages.currentSlot()) switchToPage(*this, slot);
}

void App::pageWindowActivated(int slot) {
  if (slot != pages.currentSlot()) switchToPage(*this, slot);
}

bool App::pageWindowCloseRequested(int slot) {
  // Declining message 4 keeps the page open. Otherwise the slot's planes are released before the
  // page is closed.
  if (!showMsg(4)) return false;
  releasePlanes(*this, slot);
  closePage(*this, slot, false);
  return true;
}

}  // namespace q24
