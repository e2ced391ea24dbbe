#pragma once
// The local services' answers come later on the frame loop's unscaled time, as a real service's
// would; without a frame loop (a service driven on its own) there is nothing to wait on, so the
// answer comes at once. Main thread only.
#include <functional>

namespace platform {

void runLater(double seconds, std::function<void()> fn);

}  // namespace platform
