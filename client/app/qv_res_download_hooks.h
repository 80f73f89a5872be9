#pragma once
// What resource unpacking and downloading need from the layers above the core
// (the channel SDK, the platform configuration, the account server, the
// player record and the dialogs). The layer that owns each installs its hook;
// an unset hook does nothing and answers its default. Main thread only.

#include <functional>
#include <string>

namespace protocol {
class VersionSmallWCS;
}

// A dialog with title, text, confirm and cancel texts (empty: the dialog's
// default), callbacks, and the one-button flag.
struct QVQueryRequest {
  std::string title;
  std::string text;
  std::string okText;
  std::string cancelText;
  std::function<void()> onOk;
  std::function<void()> onCancel;
  bool oneButton = false;
};

struct QVResHooks {
  std::function<void(const std::string& eventName)> submitEvent;      // statistics event
  std::function<void(const QVQueryRequest&)> showQueryWindow;
  std::function<void(float seconds)> showWaitingWindow;
  std::function<void()> hideWaitingWindow;
  std::function<int()> playerLevel;
  std::function<bool()> isSmallPackage;
  std::function<std::string()> platformName;
  std::function<std::string()> gameVersion;
  std::function<std::string()> osName;
  // Sends the extra-resource version check (16002) to the account server,
  // with the waiting window.
  std::function<void(const protocol::VersionSmallWCS&)> sendVersionSmall;

  static QVResHooks& Get();
  static void Reset();  // tests
};
