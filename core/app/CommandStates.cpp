/*
 * Keeps the enabled, checked and visible state of each menu from menuDecls, each non-separator
 * menu item and each tool and colour-panel button, keyed by object name. The constructor seeds
 * menus with CommandState's defaults and the rest from their flags; popup menus get no state.
 * applyPageCount walks the same four tables and re-derives enabled from each rule. Setters advance
 * the revision only on a real change, and an unknown name throws std::out_of_range.
 */
#include "core/app/CommandStates.h"

#include <stdexcept>

#include "core/app/CommandTable.h"

namespace q24 {
namespace {

CommandState initialState(unsigned flags) {
  CommandState s;
  s.checked = (flags & kChecked) != 0;
  s.visible = (flags & kHidden) == 0;
  s.enabled = (flags & kStartsDisabled) == 0;
  return s;
}

// Static returns the current value, so page counts never touch Static commands, and a Static
// command that starts disabled stays disabled.
bool enabledFor(EnableRule rule, int count, bool current) {
  switch (rule) {
    case EnableRule::WithPage:
      return count > 0;
    case EnableRule::WithTwoPages:
      return count > 1;
    case EnableRule::Static:
      break;
  }
  return current;
}

}  // namespace

CommandStates::CommandStates() {
  for (const auto& m : menuDecls()) states_.insert(QString::fromLatin1(m.name), CommandState{});
  for (const auto& i : menuItemDecls())
    if (QLatin1String(i.name) != QLatin1String("-"))
      states_.insert(QString::fromLatin1(i.name), initialState(i.flags));
  for (const auto& b : toolButtonDecls())
    states_.insert(QString::fromLatin1(b.name), initialState(b.flags));
  for (const auto& b : colorPanelButtonDecls())
    states_.insert(QString::fromLatin1(b.name), initialState(b.flags));
}

const CommandState& CommandStates::state(const QString& name) const {
  auto it = states_.constFind(name);
  if (it == states_.constEnd()) throw std::out_of_range("unknown command " + name.toStdString());
  return *it;
}

CommandState& CommandStates::mutableState(const QString& name) {
  auto it = states_.find(name);
  if (it == states_.end()) throw std::out_of_range("unknown command " + name.toStdString());
  return *it;
}

void CommandStates::setEnabled(const QString& name, bool on) {
  auto& s = mutableState(name);
  if (s.enabled != on) ++revision_;
  s.enabled = on;
}

void CommandStates::setChecked(const QString& name, bool on) {
  auto& s = mutableState(name);
  if (s.checked != on) ++revision_;
  s.checked = on;
}

void CommandStates::setVisible(const QString& name, bool on) {
  auto& s = mutableState(name);
  if (s.visible != on) ++revision_;
  s.visible = on;
}

void CommandStates::applyPageCount(int count) {
  auto apply = [&](const char* name, EnableRule rule) {
    const QString key = QString::fromLatin1(name);
    // Goes through setEnabled, so only commands whose state actually flips advance the revision.
    setEnabled(key, enabledFor(rule, count, enabled(key)));
  };
  for (const auto& m : menuDecls()) apply(m.name, m.rule);
  for (const auto& i : menuItemDecls())
    if (QLatin1String(i.name) != QLatin1String("-")) apply(i.name, i.rule);
  for (const auto& b : toolButtonDecls()) apply(b.name, b.rule);
  for (const auto& b : colorPanelButtonDecls()) apply(b.name, b.rule);
}

}  // namespace q24
