#pragma once

#include <QFrame>
#include <QHash>
#include <functional>

#include "core/app/CommandTable.h"

class QAbstractButton;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace q24 {

class ColorSwatch;
struct ColorRecord;
struct ColorState;

// The tool panel `PanelTool`: the tool buttons (`PanelTU`), the action book
// with the category list (`ActionBook`) and the colour panel (`PanelTD`).
// Buttons come from the command table; a clicked one calls `onCommand`.
class ToolPanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWidth = 180;

  ToolPanel(const std::function<void(const ButtonDecl&)>& onCommand, QWidget* parent = nullptr);

  // Every declared button by object name (the swatches are not buttons).
  const QHash<QString, QAbstractButton*>& buttons() const { return buttons_; }
  // Swatch colours from the colour records.
  void showColors(const ColorState& colors);
  // The colour under the pointer: ColorPass and its R, G, B labels.
  void showProbe(const ColorRecord& color);
  // The current category's panel on the action book's second page
  // (`APageAction`); the panel before it is destroyed.
  void setActionPanel(QWidget* panel);
  // The book's page (list or panel) and the action button's caption.
  void showActionBook(bool panelPage, const QString& caption);
  void selectCategory(int index);
  // A click on the category list, by row.
  void onCategoryClicked(std::function<void(int)> handler) { onCategory_ = std::move(handler); }

 private:
  QWidget* buildToolButtons();
  QWidget* buildActionBook();
  QWidget* buildColorPanel();
  void addButton(const ButtonDecl& decl, QAbstractButton* button);

  std::function<void(const ButtonDecl&)> onCommand_;
  std::function<void(int)> onCategory_;
  QHash<QString, QAbstractButton*> buttons_;
  QPushButton* actionButton_ = nullptr;
  QStackedWidget* actionBook_ = nullptr;
  QWidget* actionPage_ = nullptr;
  QWidget* actionPanel_ = nullptr;
  QListWidget* categoryList_ = nullptr;
  ColorSwatch* foreground_ = nullptr;
  ColorSwatch* background_ = nullptr;
  ColorSwatch* probe_ = nullptr;
  QLabel* probeRed_ = nullptr;
  QLabel* probeGreen_ = nullptr;
  QLabel* probeBlue_ = nullptr;
};

}  // namespace q24
