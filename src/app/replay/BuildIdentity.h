#pragma once
// The build's identity, baked in at build time: the source revision, with "-dirty" when the tree
// had changes. A recording names it so that another build refuses to replay it.
namespace app {

const char* buildIdentity();

}  // namespace app
