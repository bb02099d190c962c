#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

namespace q24::testing {

// The child of `parent` with that objectName; a missing one fails the test.
template <class T>
T* child(QWidget* parent, const QString& name) {
  auto* w = parent->findChild<T*>(name);
  EXPECT_NE(w, nullptr) << name.toStdString();
  return w;
}

}  // namespace q24::testing
