#pragma once

#include <QWidget>

namespace q24 {

class App;
class ParamBinder;

// The Draw category's panel (Ornaments shows it too): combine mode, colour
// source, edit style, bit shift and "Wrap FH". Its controls come from the
// declared Draw block; each change goes straight into the block.
class TMenuDraw : public QWidget {
  Q_OBJECT
 public:
  explicit TMenuDraw(App& app, QWidget* parent = nullptr);

 private:
  ParamBinder* binder_ = nullptr;
};

}  // namespace q24
