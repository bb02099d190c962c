#pragma once

#include <optional>

#include "core/plugins/RunnerChannel.h"
#include "core/plugins/RunnerProtocol.h"
#include "kernels/planes/Plane.h"

namespace q24 {

class App;

// The program's side of one plug-in run: the current page's planes in a
// shared segment, the requests that come back from the runner, and the page
// put back at the end. Nothing the runner sends is trusted.
class PluginSession {
 public:
  explicit PluginSession(App& app);
  ~PluginSession();
  PluginSession(const PluginSession&) = delete;
  PluginSession& operator=(const PluginSession&) = delete;

  // With a page open, saves the run's undo step; then the segment of the
  // current page (an empty layout without a page). False when memory ran out.
  bool begin();
  const runner::RecordLayout& layout() const { return layout_; }
  int segmentFd() const { return segment_.get(); }

  struct Answer {
    runner::Reply reply;
    runner::Fd fd;  // sent with the reply when valid
  };
  // One message of the runner while QPI_Execute runs: a valid Request is
  // performed (or refused) and answered; anything else ends the run.
  std::optional<Answer> handle(runner::Received& message);

  // A normal end: the segment's writable planes into their page.
  void finish();
  // A fault: the first page as it was before the run and its undo step
  // dropped. Pages and frames the run added stay.
  void abandon();

 private:
  struct SavedPlanes {
    PlaneBuffer image, backup, mask, weight, contour;
  };

  bool makeSegment();
  void dropSegment();
  void refreshFields();
  // The segment's writable planes into their page; before the first page's
  // first copy (unless it is the run's last) that page is kept for a fault.
  void syncBack(bool finalCopy = false);
  std::int32_t perform(const runner::Request& q, runner::Received& message, Answer& a);
  std::int32_t newPage(const runner::Request& q, bool withSequence);
  std::int32_t newSequence();
  std::int32_t insertFrame(const runner::Request& q, runner::Fd frame, int at);
  std::int32_t getFrame(const runner::Request& q, Answer& a);
  bool copyPlanes(int from, int to);
  std::size_t planeSize(int index) const;

  App& app_;
  runner::Fd segment_;
  runner::RecordLayout layout_{};
  int slot_ = -1;          // the page in the segment, or -1
  int originalSlot_ = -1;  // the page current when the run began
  bool undoTaken_ = false;
  std::optional<SavedPlanes> original_;  // taken before the page is first written
};

}  // namespace q24
