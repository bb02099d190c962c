#pragma once

#include <QIcon>
#include <QString>

class QStyle;

namespace q24 {

// The icon of a tool-panel button, by the button's object name: a standard
// icon of the style where one fits, otherwise a small drawn glyph. Unknown
// names give an empty icon.
QIcon toolButtonIcon(const QString& name, const QStyle* style);

}  // namespace q24
