/*
 * Keeps a list of (handler, tag) commands whose subsystems are not built yet, answers whether a
 * command is on it, and writes the status text that reports it. commandPending scans that list.
 * commandCaption looks up the same pair first in the menu declarations and then in the tool and
 * colour-panel button declarations, so sayNotAvailable names the command as the user saw it. A
 * null handler in a list entry matches only an empty handler string, which is how SettingsClick
 * commands are identified.
 */
#include "core/app/PendingCommands.h"

#include <cstring>

#include "core/app/App.h"
#include "core/app/CommandTable.h"

namespace q24 {
namespace {

// One entry of kPending, matched on both tag and handler, so equal tags under different handlers
// are different commands.
struct PendingCommand {
  const char* handler;  // nullptr: SettingsClick
  int tag;
};

// By subsystem: printing; masks; help; two-image operations; hidden data;
// filter plug-ins; whole-image operations; browse and slide show;
// selections and special shapes.
constexpr PendingCommand kPending[] = {
    {nullptr, 6},
    {nullptr, 18},
    {nullptr, 101},
    {nullptr, 102},
    {nullptr, 103},
    {nullptr, 104},
    {nullptr, 1051},
    {nullptr, 1052},
    {nullptr, 1053},
    {nullptr, 43},
    {nullptr, 53},
    {nullptr, 54},
    {nullptr, 55},
    {nullptr, 61},
    {nullptr, 63},
    {nullptr, 93},
    {nullptr, 94},
    {"marqueeClick", 204},
    {"marqueeClick", 205},
    {"marqueeClick", 206},
};

// A null declared handler matches only an empty one: {nullptr, 6} matches ("", 6) but not
// ("marqueeClick", 6).
bool sameHandler(const char* declared, const QString& handler) {
  return declared ? handler == QLatin1String(declared) : handler.isEmpty();
}

// "&Print" becomes "Print": every '&' accelerator mark is dropped, then surrounding spaces are
// trimmed.
QString withoutAmpersands(const char* caption) {
  QString text = QString::fromLatin1(caption);
  text.remove(QLatin1Char('&'));
  return text.trimmed();
}

}  // namespace

// Linear scan that returns true on the first entry matching both tag and handler, and false for
// any pair not listed.
bool commandPending(const QString& handler, int tag) {
  for (const PendingCommand& p : kPending)
    if (p.tag == tag && sameHandler(p.handler, handler)) return true;
  return false;
}

// Menu items come first, skipping "-" separators, so a menu caption wins over a button with the
// same pair. A button gives the part of its hint before the first '|'. A pair that nothing
// declares reads "Command <tag>".
QString commandCaption(const QString& handler, int tag) {
  for (const MenuItemDecl& item : menuItemDecls())
    if (item.tag == tag && sameHandler(item.handler, handler) && std::strcmp(item.name, "-") != 0)
      return withoutAmpersands(item.caption);
  for (auto buttons : {toolButtonDecls(), colorPanelButtonDecls()})
    for (const ButtonDecl& b : buttons)
      if (b.tag == tag && sameHandler(b.handler, handler))
        return QString::fromLatin1(b.hint).section(QLatin1Char('|'), 0, 0);
  return QStringLiteral("Command %1").arg(tag);
}

void sayNotAvailable(App& app, const QString& handler, int tag) {
  // For ("", 94) this writes "\"Slide Show...\" is not available yet" to panel 0 and does nothing
  // else.
  app.setStatus(0, QStringLiteral("\"%1\" is not available yet").arg(commandCaption(handler, tag)));
}

namespace pending {

void printImage(App&) {}
void invertMask(App&) {}
void helpTopics(App&) {}
void twoImageOperation(App&, int) {}
void hiddenData(App&) {}
void plugins8bf(App&) {}
void browse(App&) {}
void slideShow(App&) {}
void maskCommand(App&, int) {}
void shapeMode(App&, int) {}

}  // namespace pending
}  // namespace q24
