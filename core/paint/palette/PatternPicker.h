#pragma once

#include <QImage>
#include <QString>

#include <vector>

namespace q24 {

class App;

enum class PatternKind { Tile, Texture };

// One picture of the strip: its file, its thumbnail and its own size.
struct PatternEntry {
  QString path;
  QString name;  // the file name without the folder
  QImage thumbnail;
  int width = 0;
  int height = 0;
};

// "Background Tiles..." and "Textures...": a strip of the "*.jpg" pictures of
// the tiles or textures folder, one of them chosen. The strip and the choice
// last for the run; every close builds the chosen picture into the tile (8-bit
// grey) or the texture (24-bit).
class PatternPicker {
 public:
  static constexpr int kNone = -1;
  static constexpr int kThumbnailSide = 96;

  explicit PatternPicker(PatternKind kind) : kind_(kind) {}

  PatternKind kind() const { return kind_; }
  QString caption() const;
  // The folder the strip is read from.
  QString folder(const App& app) const;

  // The dialog comes up: the first time, the strip is filled.
  void activate(App& app);
  // "Reload": every "*.jpg" of the folder (any case), by name. A picture
  // that cannot be read is left out and named in a status text; no picture
  // at all (or no folder) shows message 0. The choice follows its file.
  void reload(App& app);
  bool filled() const { return filled_; }

  const std::vector<PatternEntry>& entries() const { return entries_; }
  int selected() const { return selected_; }
  // A thumbnail clicked; out-of-range indexes choose nothing.
  void select(int index);
  // "Clear": nothing chosen, and the tile or texture in use dropped.
  void clear(App& app);

  // The labels `Width_lab`, `Height_lab` and `Index_lab`: the chosen
  // picture's size and its place in the strip, or 0, 0, -1.
  QString widthText() const;
  QString heightText() const;
  QString indexText() const;

  // The chosen picture read again with its longer side at most `longSide`,
  // for `View1`; a null picture when nothing is chosen or the file no longer
  // reads.
  QImage chosenPicture(int longSide) const;

  // The dialog closed, however: the old tile or texture is dropped, then the
  // chosen picture is read at full size and becomes the new one. The tile
  // enables "Mask image with background tile" and no tile disables it.
  void close(App& app);

 private:
  PatternKind kind_;
  std::vector<PatternEntry> entries_;
  int selected_ = kNone;
  bool filled_ = false;
};

// The commands: the dialog over the picker kept in the App, then its close.
void chooseBackgroundTile(App& app);
void chooseTexture(App& app);

}  // namespace q24
