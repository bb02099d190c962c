#pragma once

#include <QString>

namespace q24 {

// The settings file: $Q24_SETTINGS_FILE, else
// $XDG_CONFIG_HOME/Quorvia_24/Quorvia_24.ini (XDG_CONFIG_HOME defaults to ~/.config).
QString settingsFilePath();

// The program's own data folder, always with a trailing '/': $Q24_DATA_HOME, else
// $XDG_DATA_HOME/Quorvia_24/ (XDG_DATA_HOME defaults to ~/.local/share). The default
// folders of images, user files, tutorial pages, tiles and textures hang below it,
// because the folder the executable sits in is not writable on Linux.
QString dataHomeDir();

// Creates the folder and its parents when missing; true when it exists afterwards.
bool ensureDir(const QString& path);

}  // namespace q24
