#pragma once
// The client's start on a phone, shared by every program that runs the whole
// client (the demo, the terminal front end): the data folder, the server it
// plays against, the application package, and one start of the process up
// to the login scene. `say` hears what happens, in the player's words.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace testkit {
class DevServer;
}

namespace boot {

using Say = std::function<void(const std::string&)>;

// Creates the data folder when missing and opens the settings store in it;
// `newDevice` forgets this folder's device registration. False when the
// folder cannot be made.
bool OpenDataFolder(const std::filesystem::path& data, bool newDevice, const Say& say);
// The account server (its base URL: the build's default domain) and the game
// server the client talks to.
void PointAtServer(const std::string& accountBase, const std::string& gameUrl);
// Against a standalone server at `accountBase`: the stand-in channel tells
// it of each order paid, as a channel's own server does, by a notice signed
// with `channelKey` (the server's --channel-key).
void TellPaymentsTo(const std::string& accountBase, const std::string& channelKey);
// Starts the dev server in this process and points the client at it; its
// current game version is this build's. False when it cannot listen.
bool StartDevServer(testkit::DevServer& dev, const Say& say);
// The device clock, and with it the dev server's date in this process, runs
// on from this time of day of the server (GMT+8), so that the city's clock
// reads the hours the server keeps.
void SetPlayClock(int32_t minuteOfDay);
// The application package beside the program, whose archive holds the
// sample tables (or those of `tables`), unpacked on the first start of a
// game version. When the packed tables are not those last packed into this
// data folder, the next start unpacks them again (said once, here).
bool BuildPackage(const std::filesystem::path& data, const Say& say);
bool BuildPackage(const std::filesystem::path& data, const Say& say, const std::filesystem::path& tables);
// A fresh process on the phone: engine, broadcaster, SDK and asset caches
// reset; Android, English, the package beside it; the SDK's script (under
// review or not).
void FreshProcess(const std::filesystem::path& data, bool review, const Say& say);
// The client's own start: the areas installed, the objects kept across
// scenes made, the channel SDK started, up to the login scene. False when
// the login scene did not load.
bool BringUp(const Say& say);

}  // namespace boot
