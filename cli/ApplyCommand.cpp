/*
 * Runs a single action category from the command line. It looks up the category by short name or
 * list number, refuses one that is not ready, and splits the NAME=VALUE arguments between the
 * category's own parameter block and the settings shared by all categories. It then opens IN,
 * applies the category once and writes OUT. The App is prepared with stored formats and built-in
 * apply defaults before any argument is read. A BatchPort counts the errors shown, so any error
 * raised during the apply turns into exit 1 and nothing is written.
 */
#include "cli/ApplyCommand.h"

#include <cstdio>

#include "cli/BatchSupport.h"
#include "core/actions/ActionEngine.h"
#include "core/actions/ApplyPipeline.h"
#include "core/actions/Categories.h"
#include "core/actions/CategorySwitch.h"
#include "core/actions/HeadlessApply.h"
#include "core/app/App.h"
#include "core/pages/FileCommands.h"

namespace q24 {
namespace {

constexpr const char* kApplyUsage =
    "Usage: quorvia24 apply CATEGORY [NAME=VALUE ...] IN OUT\n"
    "       quorvia24 apply --list\n";

void putLines(const QStringList& lines) {
  for (const QString& line : lines) std::puts(line.toLocal8Bit().constData());
}

void printList(const App& app) {
  std::puts("Categories (short name or list number), their state and parameters:");
  // Categories are indexed from 0 but printed with list numbers starting at 1.
  for (int i = 0; i < kActionCategoryCount; ++i) {
    const ActionCategoryDecl& c = actionCategory(i);
    std::printf("%-11s %2d  %-26s %s\n", c.shortName, i + 1, c.listText,
                readinessText(categoryReadiness(app, i)).toLocal8Bit().constData());
    putLines(describeParams(c.params()));
    if (c.batchArgumentsHelp) std::puts(c.batchArgumentsHelp);
  }
  std::puts("Shared by every category:");
  putLines(describeParams(sharedApplyParams()));
}

int usageError(const QString& text) {
  printError(QStringLiteral("apply ") + text);
  return 2;
}

QStringList namesOf(std::span<const ParamDecl> table) {
  QStringList names;
  for (const ParamDecl& d : table) names << QString::fromLatin1(d.name);
  return names;
}

// The NAME=VALUE arguments into the category's block and the shared settings.
bool readAssignments(App& app, int category, QStringList assignments, SharedApplySettings& shared,
                     QString& error) {
  const ActionCategoryDecl& c = actionCategory(category);
  // The category's batchArguments hook, when it has one, sees the whole assignment list before the
  // split and can reject it with its own error.
  if (c.batchArguments && !c.batchArguments(app, assignments, error)) return false;
  const std::span<const ParamDecl> own = c.params();
  QStringList ownArguments, sharedArguments;
  for (const QString& a : assignments) {
    // The name is the text before the first '=', and an argument without '=' is its own name; the
    // category's own parameters are checked before the shared ones of the same name.
    const QString name = a.section(QLatin1Char('='), 0, 0);
    if (findParam(own, name)) {
      ownArguments << a;
    } else if (findParam(sharedApplyParams(), name)) {
      sharedArguments << a;
    } else {
      error = QStringLiteral("unknown parameter %1; %2 takes: %3")
                  .arg(name, QLatin1String(c.shortName),
                       (namesOf(own) + namesOf(sharedApplyParams())).join(QStringLiteral(", ")));
      return false;
    }
  }
  // Categories without parameters skip their block; the shared settings still go through
  // applyParamArguments even with no shared arguments, unless the category's own block has already
  // failed.
  return (own.empty() || applyParamArguments(c.block(app), own, ownArguments, error)) &&
         applyParamArguments(&shared, sharedApplyParams(), sharedArguments, error);
}

}  // namespace

int runApplyCommand(const QStringList& arguments) {
  BatchPort port;
  if (arguments.size() == 1 && arguments[0] == QLatin1String("--list")) {
    App app(port);
    printList(app);
    return 0;
  }
  if (arguments.size() < 3) {
    std::fputs(kApplyUsage, stderr);
    return 2;
  }
  // IN and OUT are the last two arguments and the category is first, so with 5 arguments mid(1, 2)
  // takes items 1 and 2 as the assignments.
  const QString& input = arguments[arguments.size() - 2];
  const QString& output = arguments.back();
  const auto application = makeApplication(input);
  App app(port);
  // Formats as stored; everything the apply reads from its built-in defaults.
  loadStoredFormats(app);
  useBuiltInApplyDefaults(app);

  const std::optional<int> category = findActionCategory(arguments[0]);
  if (!category) {
    QStringList names;
    for (const ActionCategoryDecl& c : actionCategories()) names << QLatin1String(c.shortName);
    return usageError(QStringLiteral("%1: no such category; categories: %2 (or 1..17)")
                          .arg(arguments[0], names.join(QStringLiteral(", "))));
  }
  const QString name = QLatin1String(actionCategory(*category).shortName);
  const CategoryReadiness readiness = categoryReadiness(app, *category);
  if (readiness != CategoryReadiness::Ready)
    return usageError(QStringLiteral("%1: \"%2\" is %3")
                          .arg(name, actionCategoryText(*category), readinessText(readiness)));
  SharedApplySettings shared;
  QString error;
  if (!readAssignments(app, *category, arguments.mid(1, arguments.size() - 3), shared, error))
    return usageError(name + QStringLiteral(": ") + error);
  useSharedApplySettings(app, shared);
  switchCategory(app, *category, true);

  if (!openImageFile(app, input, true)) return 1;
  // Categories with a runHeadless hook carry out the whole apply themselves; for the others,
  // appImageClick is called once.
  const CategoryEngine* engine = app.actions.engines[std::size_t(*category)];
  if (engine->runHeadless) {
    if (!engine->runHeadless(app)) return 1;
  } else {
    appImageClick(app);
  }
  // Any error the port showed gives exit 1 and skips writing OUT, even when every call above
  // returned success.
  if (port.errorsShown() > 0) return 1;
  return writePageFile(app, output, app.imageFiles.formatParameters) ? 0 : 1;
}

}  // namespace q24
