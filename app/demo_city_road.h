#pragma once
// The demo's look at the main city: the screen over the town with the
// currency bar, as the player reads it, and the fold button tapped out and in.

#include <functional>
#include <string>

namespace demo {

// 0 when the city screen shows the player's figures and its lists fold.
int RunCityDemo(const std::function<void(const std::string&)>& say);

// Taps each city button the trainer sees and says, for each, the window it
// opened and the first words it shows, closing it again; 0 when some opened.
int RunCityButtonsDemo(const std::function<void(const std::string&)>& say);

}  // namespace demo
