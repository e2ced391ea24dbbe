#pragma once
// What the analytics SDK still has to post, for the end of a recording and of its replay: the SDK
// posts on its own threads by real time, so a replay that runs faster than the recorded run waits
// at the end until no more is waiting than was at the recorded end.
namespace app {

// Messages queued or being posted, and resource totals not yet made into messages. 0 before the
// SDK's log facade has started.
int analyticsBacklog();
// Whether this run posts its messages at all (a warehouse address is set).
bool analyticsPosts();

}  // namespace app
