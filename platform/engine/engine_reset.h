#pragma once
// An engine reset for headless sessions run one after another on the same
// package (battles replayed from their seeds, a benchmark). Main thread only.

namespace engine {

// Engine::Reset, except that the package folder stays as it is, and with it
// the answers about its files kept so far (unless the data folder goes back
// to its default from another path).
void ResetKeepingPackage();

}  // namespace engine
