#pragma once

#include <memory>

namespace q24 {

struct Sequence;
// Frees a page's sequence where its type is known.
struct SequenceDeleter {
  void operator()(Sequence* sequence) const;
};
using SequencePtr = std::unique_ptr<Sequence, SequenceDeleter>;

}  // namespace q24
