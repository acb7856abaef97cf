#pragma once

#include <functional>

namespace testsupport {

// Runs `work` in a forked child, which writes one byte to `progress` after each round of its
// work and never returns. Lets it finish a random two to nine rounds, then kills it with
// SIGKILL at a random instant of the next one, a random fraction of the last round's length
// in, and tells how many rounds it saw complete. Fails the calling test when the child stops
// making progress or ends by itself.
void killAtRandomMoment(const std::function<void(int progress)>& work, unsigned& roundsDone);

// A random number below `bound`.
unsigned randomBelow(unsigned bound);

}  // namespace testsupport
