#pragma once

#include <QString>

namespace q24 {

class App;

// Commands whose subsystems are not built yet. Until a subsystem lands, its
// commands are listed in PendingCommands.cpp: using one shows
// "<caption>" is not available yet in status panel 0 and does nothing else.
// Each subsystem removes its entries when it fills in its named entry below.
// `handler` is the command's handler name, or empty for SettingsClick.
bool commandPending(const QString& handler, int tag);
// The command's caption as the menu shows it (without '&'), else the
// button's hint.
QString commandCaption(const QString& handler, int tag);
void sayNotAvailable(App& app, const QString& handler, int tag);

namespace pending {
void printImage(App&);
void invertMask(App&);
void helpTopics(App&);
void twoImageOperation(App&, int tag);
void hiddenData(App&);
void plugins8bf(App&);
void browse(App&);
void slideShow(App&);
void maskCommand(App&, int tag);
void shapeMode(App&, int tag);
}  // namespace pending

}  // namespace q24
