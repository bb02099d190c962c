/*
 * Tests the standalone edge form's page switching, the threshold group following each page, and
 * the detector-dependent default thresholds. It also checks that the contour setup dialog embeds
 * the edge form in its second panel.
 */
#include "gui/analysis/TShenCastanForm.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include "core/pages/NewImage.h"
#include "gui/regions/TContureForm.h"
#include "gui/testing/GuiTestSupport.h"

namespace q24 {
namespace {

// EXPECT_NE records a missing name but still returns null; later dereferences then fail the test.
template <typename W>
W* child(QWidget& form, const char* name) {
  auto* w = form.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(w, nullptr) << name;
  return w;
}

TEST(ShenCastanForm, DetectorsShowTheirPageAndTheThresholdFollows) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  // Resetting group 27 gives the known starting state the test expects: Page1 and threshold 3.
  app.resetGroups.reset(27, true);
  TShenCastanForm form(app);
  EXPECT_EQ(form.windowTitle(), "Edge Detectors");
  auto* list = child<QListWidget>(form, "Edges_LB1");
  ASSERT_EQ(list->count(), 9);
  EXPECT_EQ(list->item(6)->text(), "Cotour Difference");
  auto* book = child<QStackedWidget>(form, "EdgeBook");
  auto* edit = child<QSpinBox>(form, "ThreshEdit");
  auto* track = child<QSlider>(form, "ThreshTrack");
  auto* button = child<QPushButton>(form, "Thresh_btn");
  EXPECT_EQ(book->currentWidget()->objectName(), "Page1");
  EXPECT_EQ(edit->value(), 3);

  // Slider and spin edit are linked, and the 40 set here must survive every page switch below.
  track->setValue(40);
  EXPECT_EQ(edit->value(), 40);
  struct Case {
    int detector;
    const char* page;
  };
  // The cases cover both ends of the 1 to 5 range, each higher detector, and a return to 0.
  for (const Case c : {Case{1, "Page2"}, Case{5, "Page2"}, Case{6, "Page3"}, Case{7, "Page4"},
                       Case{8, "Page5"}, Case{0, "Page1"}}) {
    list->setCurrentRow(c.detector);
    EXPECT_EQ(book->currentWidget()->objectName(), c.page);
    EXPECT_TRUE(book->currentWidget()->isAncestorOf(button)) << c.page;
    EXPECT_EQ(edit->value(), 40);
    EXPECT_EQ(button->property("tag").toInt(), c.detector);
  }
  // Defaults traced: detector 1 gives 16; detector 7 gives 48 with Laplacian option 1 and 8 with
  // option 0, so the radio choice is stored before the default is computed.
  list->setCurrentRow(1);
  button->click();
  EXPECT_EQ(edit->value(), 16);
  list->setCurrentRow(7);
  child<QRadioButton>(form, "EdgeLap_rbt1")->setChecked(true);
  button->click();
  EXPECT_EQ(edit->value(), 48);
  child<QRadioButton>(form, "EdgeLap_rbt0")->setChecked(true);
  button->click();
  EXPECT_EQ(edit->value(), 8);
}

TEST(ContureForm, FixedSizeNoteAndPreviewOfANewPage) {
  testing::GuiApplicationInit init;
  QtUiPort port;
  App app{port};
  app.resetGroups.reset(20, true);
  app.newImage.width = 400;
  app.newImage.height = 100;
  // A current page must exist for the contour preview.
  ASSERT_TRUE(newPage(app, QStringLiteral("Untitled1.bmp")));
  TContureForm form(app);
  EXPECT_EQ(form.windowTitle(), "Contour Setup ...");
  EXPECT_EQ(form.size(), QSize(344, 450));
  EXPECT_EQ(child<QLabel>(form, "ImageConture")->size(), QSize(150, 150));
  // The embedded form is found by the object name set in build().
  auto* edges = child<TShenCastanForm>(form, "ShenCastanForm");
  EXPECT_TRUE(child<QWidget>(form, "ConturePan2")->isAncestorOf(edges));
  EXPECT_TRUE(child<QCheckBox>(form, "ContureClip")->isChecked());
  EXPECT_EQ(child<QSpinBox>(form, "BlurKernel")->value(), 3);
}

}  // namespace
}  // namespace q24
