#pragma once

#include <QDialog>
#include <functional>
#include <map>
#include <memory>

namespace q24 {

class App;

// Modal dialogs by number. Each form registers how it is made; the port makes
// a fresh one for every run and destroys it afterwards.
class DialogRegistry {
 public:
  using Factory = std::function<std::unique_ptr<QDialog>(App&, QWidget* parent)>;

  void add(int number, Factory factory);
  bool contains(int number) const { return factories_.count(number) != 0; }
  // nullptr when nothing is registered under the number.
  std::unique_ptr<QDialog> create(int number, App& app, QWidget* parent) const;

 private:
  std::map<int, Factory> factories_;
};

// Registers every dialog form the program has. The forms live in a static
// library, so they are listed here rather than registering from static
// initialisers, which the linker would drop.
void registerFormDialogs(DialogRegistry& registry);

}  // namespace q24
