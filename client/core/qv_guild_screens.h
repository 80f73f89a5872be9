#pragma once
// The guild's window as the areas below it open it (the UI store's go-to
// routes). The guild area installs it; until then a neutral one logs the
// first request and opens nothing. Main thread only.

class QVGuildScreens {
 public:
  virtual ~QVGuildScreens() = default;

  virtual void OpenGuild() = 0;

  // The installed screens, or the neutral ones.
  static QVGuildScreens& Get();
  // `screens` serve from now on (kept, not owned); nullptr brings back the neutral ones.
  static void Install(QVGuildScreens* screens);
  static bool Installed();
};
