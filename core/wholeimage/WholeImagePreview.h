#pragma once

#include <functional>

#include "core/wholeimage/WholeImageSettings.h"

namespace q24 {

class App;

// A dialog that previews its result in the image plane: "Apply" computes
// the result from the unchanged backup plane, with no undo step; "Discard"
// or closing puts the backup back; "Accept" makes a result final as one undo
// step (on every frame of an open sequence when the user agrees).
class PreviewSession {
 public:
  // `pass` computes backup -> image; false when it failed.
  PreviewSession(App& app, std::function<bool(App&)> pass);
  ~PreviewSession();  // an open preview is discarded

  bool applied() const { return applied_; }
  void apply();
  // `always`: Accept computes the result even without a preview.
  bool accept(bool always);
  void discard();

 private:
  App& app_;
  std::function<bool(App&)> pass_;
  bool applied_ = false;
  bool closed_ = false;
};

// "Reduce Color Bits" (dialog 23): Accept always applies.
class ReduceBitsDialog {
 public:
  explicit ReduceBitsDialog(App& app);
  ReduceBitsSettings values;
  void apply();   // stores the values and previews
  bool accept();  // stores the values; one undo step
  void discard();
  bool applied() const { return session_.applied(); }

 private:
  App& app_;
  PreviewSession session_;
};

// "Convert to B/W" (dialog 29): Accept applies only after a preview.
class ConvertBwDialog {
 public:
  explicit ConvertBwDialog(App& app);
  BwSettings values;
  void apply();
  bool accept();
  void discard();
  bool applied() const { return session_.applied(); }

 private:
  App& app_;
  PreviewSession session_;
};

}  // namespace q24
