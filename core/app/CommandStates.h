#pragma once

#include <QHash>
#include <QString>

namespace q24 {

struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool visible = true;
  friend bool operator==(const CommandState&, const CommandState&) = default;
};

// Enabled / checked / visible state of every menu, menu item and button, by
// object name. The GUI binds its widgets to it; the core changes it.
class CommandStates {
 public:
  // Fills the states from the declared menus, items and buttons.
  CommandStates();

  const CommandState& state(const QString& name) const;
  bool enabled(const QString& name) const { return state(name).enabled; }
  bool checked(const QString& name) const { return state(name).checked; }
  bool visible(const QString& name) const { return state(name).visible; }

  void setEnabled(const QString& name, bool on);
  void setChecked(const QString& name, bool on);
  void setVisible(const QString& name, bool on);

  // The UpdateImageCommands rule: items, menus and buttons marked "with a
  // page" follow count > 0, those marked "with two pages" follow count > 1.
  void applyPageCount(int count);

  // Counts changes so the port is told only when something moved.
  quint64 revision() const { return revision_; }

 private:
  CommandState& mutableState(const QString& name);
  QHash<QString, CommandState> states_;
  quint64 revision_ = 0;
};

}  // namespace q24
