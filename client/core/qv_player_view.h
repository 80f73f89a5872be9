#pragma once
// The player's own facts as the areas below the player record read them: id,
// name, level, VIP level and progress, guild name, creation time, amounts by
// kind, action points, tiredness and how many of an item the backpack holds.
// The player area installs its view over the record; until then a neutral view
// answers 0 or "" and logs the first question of each kind. Main thread only.

#include <cstdint>
#include <string>

enum class QVCurrency { Gold, Crystal, CityOre };

class QVPlayerView {
 public:
  virtual ~QVPlayerView() = default;

  virtual int64_t Id() const = 0;
  virtual std::string Name() const = 0;
  virtual int32_t Level() const = 0;
  virtual int64_t Exp() const = 0;  // within the current level
  virtual int32_t VipLevel() const = 0;  // the record answers -1 before any VIP data
  virtual float VipExpPercent() const = 0;
  virtual std::string GuildName() const = 0;  // "" without a guild
  virtual int64_t CreateTime() const = 0;     // when the trainer was made, as the server sent it
  virtual std::string Portrait() const = 0;
  virtual std::string AvatarName() const = 0;  // the trainer's model
  virtual int64_t Amount(QVCurrency kind) const = 0;
  virtual int32_t Ap() const = 0;
  virtual int32_t Tired() const = 0;
  // How many of the item the backpack holds; 0 when none.
  virtual int32_t ItemCount(int32_t itemId) const = 0;
  // The server keeps the shop closed for this account.
  virtual bool ShopClosed() const = 0;

  // The installed view, or the neutral one.
  static const QVPlayerView& Get();
  // `view` answers from now on (kept, not owned); nullptr brings back the neutral view.
  static void Install(const QVPlayerView* view);
  static bool Installed();
};
