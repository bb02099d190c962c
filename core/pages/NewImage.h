#pragma once

#include <QString>

namespace q24 {

class App;

// "&New...": runs dialog 2 and creates the page. True when a page was made.
bool createNewImage(App& app);
// What the dialog's OK does: stores the choice and the size and takes the
// background colour from the choice.
void acceptNewImageDialog(App& app, int colorIndex, int width, int height);
// A page of the new-image size and background colour, named `name`.
bool newPage(App& app, const QString& name);
QString untitledName(int number);

}  // namespace q24
