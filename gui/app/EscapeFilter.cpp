#include "gui/app/EscapeFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace q24 {
namespace {

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
      return true;
    default:
      return false;
  }
}

}  // namespace

EscapeFilter::EscapeFilter(QObject* parent) : QObject(parent) {
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool EscapeFilter::poll() {
  polling_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  polling_ = false;
  const bool seen = escapeSeen_;
  escapeSeen_ = false;
  return seen;
}

bool EscapeFilter::eventFilter(QObject* watched, QEvent* event) {
  // Only input that arrives while a pass is polling is taken; Esc pressed
  // before the pass started belongs to whatever had the focus then.
  if (!polling_ || !isUserInput(event->type())) return QObject::eventFilter(watched, event);
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
    escapeSeen_ = true;
  return true;
}

}  // namespace q24
