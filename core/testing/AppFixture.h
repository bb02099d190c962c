#pragma once

#include <gtest/gtest.h>
#include <QTemporaryDir>

#include "core/app/App.h"
#include "core/pages/NewImage.h"
#include "core/testing/ScriptedPort.h"

namespace q24 {

// An App over a scripted port, with its settings file and data folder in a
// fresh temporary folder. Started up unless the test says otherwise.
class AppFixture : public ::testing::Test {
 protected:
  AppFixture();
  ~AppFixture() override;

  // "&New..." answered OK with the given size (background choice kept).
  bool newImage(int width = 40, int height = 30);
  QString settingsPath() const;
  // A stroke along row y from x0 to x1 with a one-pixel brush, as the mouse
  // draws it on the current page.
  void strokeLine(int x0, int y, int x1);

  QTemporaryDir dir;
  ScriptedPort port;
  std::unique_ptr<App> app;
};

}  // namespace q24
