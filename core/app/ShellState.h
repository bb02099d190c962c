#pragma once

#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "core/actions/CategoryBlocks.h"
#include "kernels/actions/NoiseTexture.h"
#include "kernels/color/ColorRecord.h"
#include "kernels/imaging/Image.h"
#include "kernels/planes/Rect.h"

namespace q24 {

class ActionPass;

inline constexpr int kStatusPanels = 7;

// Application-wide values the main window holds and sets at start-up.
struct ShellState {
  QString titlePrefix = QStringLiteral("Quorvia_24 ");
  QString title = QStringLiteral("Quorvia_24");
  bool shown = false;  // start-up has run

  bool applyEnabled = true;
  bool undoSaving = true;
  double libraryVersion = 0.0;
  double minLibraryVersion = 2.5;

  // Entry i is blue i, green i, red i, reserved 0 (the planes' pixel order).
  std::array<std::uint32_t, 256> greyPalette{};

  bool browseOpen = false;
  bool macroOpen = false;
  bool plugin8bfOpen = false;
  bool slideShow = false;
  bool scannerAvailable = false;

  bool toolPanelVisible = true;
  bool toolPanelRight = true;
  bool tabStripVisible = true;

  double zoomFactor = 100.0;  // mirrors the current page's view

  // The colour the pointer last passed over in a view, as displayed (the
  // colour panel's ColorPass swatch and its R, G, B labels).
  ColorRecord probeColor = ColorRecord::fromWindows(0xFFFFFF);
  // The view popup is the selection popup: the selections subsystem sets it;
  // while it is set, left presses and the colour probe are left to it.
  bool selectionPopup = false;

  // The kind code of user file the save dialog writes (22, 33, ... 99); the
  // parameter dialog that opens it sets it first.
  int userSaveKind = 0;

  // The save-image dialog shows its preview pane; the preferences set it,
  // and every run starts with it on.
  bool saveDialogPreview = true;

  std::array<QString, kStatusPanels> statusTexts{QStringLiteral("Quorvia_24 running...."),
                                                 QStringLiteral("X =  Y ="),
                                                 QString(),
                                                 QStringLiteral("Contour: OFF"),
                                                 QStringLiteral("Restrict: 0"),
                                                 QStringLiteral("Free Hand"),
                                                 QString()};
};

// The seven colour records of the main window.
struct ColorState {
  ColorRecord foreground = ColorRecord::fromWindows(0xFFFFFF);
  ColorRecord background = ColorRecord::fromWindows(0);
  ColorRecord multiply = ColorRecord::fromWindows(0xFFFFFF);
  ColorRecord lowerLimit = ColorRecord::fromWindows(0);
  ColorRecord upperLimit = ColorRecord::fromWindows(0xFFFFFF);
  ColorRecord restrictLow = ColorRecord::fromWindows(0);
  ColorRecord restrictHigh = ColorRecord::fromWindows(0xFFFFFF);
};

// Checks of the View menu and the tool panel's side, as stored in "View".
struct ViewSettings {
  bool scrollBars = false;
  bool horizontalRuler = false;
  bool verticalRuler = false;
  bool pageTabs = true;
  bool centerImage = false;
  bool toolbar = true;
  bool toolsRight = true;
};

// "&New..." settings; width and height 2..9999.
struct NewImageSettings {
  int width = 400;
  int height = 400;
  int colorIndex = 0;  // 0 White, 1 Black, 2 Foreground color, 3 Background color
  ColorRecord backgroundColor = ColorRecord::fromWindows(0);
  int untitledCounter = 1;
};

struct CategoryEngine;

// The action book and the current category (core/actions).
struct ActionState {
  bool synchronize = true;  // "Synchronize Actions"
  int currentCategory = 0;
  int selectedIndex = 0;      // the list's selection
  bool showingPanel = false;  // the book shows the panel page, not the list
  bool panelMade = false;     // the current category's panel exists
  bool diadicEnabled = true;
  // Each category's engine; null while the category is not built. Filled
  // from the category table; tests may put engines of their own here.
  std::array<const CategoryEngine*, 17> engines{};
  // The parameter blocks of the categories that keep theirs here.
  ActionBlocks blocks;
  // The apply prepared at a stroke's press, merged over each dab box of the
  // page it was prepared for.
  std::shared_ptr<ActionPass> strokePass;
  const void* strokePage = nullptr;
  // A filter category's region image over the dab box being merged.
  imaging::OwnedImage strokeRegion;
  Rect strokeRegionBox;
  // The Noise textures' kernel, kept until it is rebuilt.
  NoiseKernel noiseKernel;
  // The press of an interactive category's drag and the page it began on.
  QPoint dragStart;
  const void* dragPage = nullptr;
  // Progress lines stopped by Esc so far; a macro run ends when a step's
  // pass was stopped.
  std::uint64_t passesStopped = 0;
};

}  // namespace q24
