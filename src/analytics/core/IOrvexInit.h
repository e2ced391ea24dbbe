#pragma once
// An SDK initialiser: run once by OrvexMain's start-up job on a pool worker, in ascending priority.

namespace orvex {

class IOrvexInit {
 public:
  virtual ~IOrvexInit() = default;
  // Pool worker. Throwing ThreadException makes start-up call Init again; any other exception skips it.
  virtual void Init() = 0;
  // Lower runs earlier.
  virtual int GetPriority() = 0;
};

}  // namespace orvex
