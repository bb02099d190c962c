#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

#include "core/settings/ParamDecl.h"

class QLabel;
class QWidget;

namespace q24 {

// Makes the controls of a declared parameter block and moves values between
// them and a record. Forms only arrange what it made: an integer is a spin
// edit (or a spin edit with its track bar), a switch a check box, a choice a
// list box or one radio button per item, a number a double spin edit, a
// colour a swatch.
class ParamBinder : public QObject {
  Q_OBJECT
 public:
  ParamBinder(std::span<const ParamDecl> table, QWidget* parent);

  // The control made for the parameter (for radio choices, a plain widget
  // holding the buttons one below the other; for arrays one holding a line
  // edit per element, `control` + index).
  QWidget* control(const char* name) const;
  // A label with the declared caption for controls that do not carry their
  // own text, or nullptr.
  QLabel* label(const char* name) const;

  void load(const void* record);
  void store(void* record) const;

  // The value the control shows now.
  double value(const char* name) const;
  void setValue(const char* name, double value);

  // What a click on a colour swatch asks for: the new colour (0xRRGGBB) for
  // the one shown, or nothing when the person cancelled. Without a chooser a
  // click does nothing.
  using ColourChooser = std::function<std::optional<std::uint32_t>(std::uint32_t)>;
  void setColourChooser(ColourChooser chooser) { chooseColour_ = std::move(chooser); }

 signals:
  void changed(const QString& name);

 private:
  struct Bound {
    const ParamDecl* decl;
    QWidget* control;
    QLabel* label;
  };
  QWidget* makeControl(const ParamDecl& d, QWidget* parent);
  const Bound& bound(const char* name) const;
  double read(const Bound& b, int element = 0) const;
  void write(const Bound& b, double value, int element = 0);

  std::vector<Bound> bound_;
  ColourChooser chooseColour_;
};

}  // namespace q24
