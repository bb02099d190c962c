/*
 * Shows a fixed-size browser over one plug-in kind, chosen once at construction from the app's
 * browse tag. Captions are listed on the left, the selected plug-in's name and description lines
 * on the right, and its web address below. Clicking a row calls showPlugIn, which clears the panel
 * and then fills it from describePlugIn. shown_ remembers that row so Execute can run it with
 * runPlugIn and republish command states, leaving the dialog open. The first plug-in, if there is
 * one, is shown at start.
 */
#include "gui/plugins/TQPIbrowser.h"

#include <QDesktopServices>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/App.h"
#include "core/app/Dialogs.h"
#include "core/plugins/Plugins.h"
#include "gui/app/DialogRegistry.h"

namespace q24 {
namespace {

constexpr int kListWidth = 150;

}  // namespace

void TQPIbrowser::registerIn(DialogRegistry& registry) {
  registry.add(kPluginBrowserDialog, [](App& app, QWidget* parent) -> std::unique_ptr<QDialog> {
    return std::make_unique<TQPIbrowser>(app, parent);
  });
}

TQPIbrowser::TQPIbrowser(App& app, QWidget* parent)
    : QDialog(parent),
      app_(app),
      kind_(app.plugins.browseTag == 1 ? PluginKind::Video : PluginKind::Image) {
  setObjectName(QStringLiteral("QPIbrowser"));
  setWindowTitle(kind_ == PluginKind::Video ? QStringLiteral("Browse QPV plug-ins")
                                            : QStringLiteral("Browse QPI plug-ins"));
  setFixedSize(kWidth, kHeight);

  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("QPI_listbox"));
  list_->setFixedWidth(kListWidth);
  // List rows match plug-in ids one to one, which showPlugIn and executeShown rely on.
  for (const PluginEntry& e : app_.plugins.list(kind_)) list_->addItem(e.caption);
  connect(list_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showPlugIn(list_->row(item)); });

  auto* execute = new QPushButton(QStringLiteral("Execute plug-in!"), this);
  execute->setObjectName(QStringLiteral("OK_btn"));
  // With no plug-ins, Execute stays disabled and shown_ stays -1.
  execute->setEnabled(list_->count() > 0);
  connect(execute, &QPushButton::clicked, this, &TQPIbrowser::executeShown);
  auto* close = new QPushButton(QStringLiteral("Close"), this);
  close->setObjectName(QStringLiteral("Close_btn"));
  // Close is the default button, so Enter closes the dialog rather than running a plug-in.
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* top = new QHBoxLayout;
  top->addWidget(list_);
  top->addWidget(buildDescription(), 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(execute);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buildAddressRow());
  layout->addLayout(buttons);
  // The address is elided to the width its label gets.
  layout->activate();

  // Done after the layout is activated, so the address is elided to a real label width.
  if (list_->count() > 0) {
    list_->setCurrentRow(0);
    showPlugIn(0);
  }
}

QWidget* TQPIbrowser::buildDescription() {
  auto* panel = new QWidget(this);
  name_ = new QLabel(panel);
  name_->setObjectName(QStringLiteral("QPI_name"));
  // A caption is the plug-in's text, never markup.
  name_->setTextFormat(Qt::PlainText);
  QFont bold = name_->font();
  bold.setBold(true);
  name_->setFont(bold);
  // An ignored horizontal policy keeps a long caption from pushing on the fixed-size dialog.
  name_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

  memo_ = new QPlainTextEdit(panel);
  memo_->setObjectName(QStringLiteral("QPI_memo"));
  memo_->setReadOnly(true);

  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(name_);
  column->addWidget(memo_, 1);
  return panel;
}

QLayout* TQPIbrowser::buildAddressRow() {
  url_ = new QLabel(this);
  url_->setObjectName(QStringLiteral("QPI_url"));
  // The row spans the dialog, so that common addresses show whole.
  url_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // Link clicks are reported through linkActivated and opened by the handler below.
  url_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  connect(url_, &QLabel::linkActivated, this,
          [](const QString& link) { QDesktopServices::openUrl(QUrl(link)); });
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("Visit developer's site:"), this));
  row->addWidget(url_, 1);
  return row;
}

void TQPIbrowser::showPlugIn(int id) {
  const std::vector<PluginEntry>& list = app_.plugins.list(kind_);
  // Ids out of range, such as -1 for an item not in the list, are ignored and leave the previous
  // plug-in shown.
  if (id < 0 || id >= int(list.size())) return;
  shown_ = id;
  name_->setText(list[std::size_t(id)].caption);
  // What another plug-in said never stays beside this one's name.
  memo_->clear();
  showAddress(QString());
  // When no description comes back, the panel keeps only the name, with an empty memo and address.
  const std::optional<PluginDescription> d = describePlugIn(app_, id, kind_);
  if (!d) return;
  for (const QString& line : d->lines) memo_->appendPlainText(line);
  // Returns to the top so the first lines are in view after appending.
  memo_->moveCursor(QTextCursor::Start);
  showAddress(d->url);
}

void TQPIbrowser::showAddress(const QString& url) {
  url_->setToolTip(url);
  const QString shown =
      url_->fontMetrics().elidedText(url, Qt::ElideMiddle, std::max(url_->width(), 40));
  // Only addresses that linkableUrl accepts become clickable; any other text stays plain,
  // including an empty one.
  if (linkableUrl(url)) {
    url_->setTextFormat(Qt::RichText);
    // Both the address and the visible text are HTML-escaped, so their characters cannot break the
    // anchor markup.
    url_->setText(
        QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), shown.toHtmlEscaped()));
  } else {
    url_->setTextFormat(Qt::PlainText);
    url_->setText(shown);
  }
}

void TQPIbrowser::executeShown() {
  // Nothing runs before a plug-in has been shown.
  if (shown_ < 0) return;
  runPlugIn(app_, shown_, kind_);
  // Publishes command states after the run, so the rest of the UI can update.
  app_.publishCommandStates();
}

}  // namespace q24
