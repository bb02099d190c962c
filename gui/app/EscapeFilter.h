#pragma once

#include <QObject>

namespace q24 {

// Lets a long pass look for Esc without handing the program back to the
// user: poll() runs the pending events with every input event swallowed,
// except that an Esc press is remembered and reported.
class EscapeFilter : public QObject {
  Q_OBJECT
 public:
  explicit EscapeFilter(QObject* parent = nullptr);
  // True when Esc was pressed since the previous poll.
  bool poll();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool polling_ = false;
  bool escapeSeen_ = false;
};

}  // namespace q24
