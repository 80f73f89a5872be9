/*
 * Answers the player's facts with 0 or empty text while no view is installed and passes the static
 * calls on to one shared slot. Each kind of question has its own number, because two kinds sharing
 * one would silence each other's log line.
 */
#include "client/core/qv_player_view.h"

#include "client/core/qv_provider.h"

namespace {

class NeutralPlayerView final : public QVPlayerView, public QVNeutralLog {
 public:
  NeutralPlayerView() : QVNeutralLog("player view: no player record installed; the ", " reads empty") {}

  int64_t Id() const override { return Note(0, "id"); }
  std::string Name() const override { return Note(1, "name"), std::string(); }
  int32_t Level() const override { return Note(2, "level"); }
  int64_t Exp() const override { return Note(3, "experience"); }
  int32_t VipLevel() const override { return Note(4, "VIP level"); }
  std::string Portrait() const override { return Note(5, "portrait"), std::string(); }
  std::string AvatarName() const override { return Note(6, "model"), std::string(); }
  // Each currency gets its own number: Gold 7, Crystal 8, CityOre 9. A fourth would land on 10,
  // which the action points use, so the numbers after it would have to move up.
  int64_t Amount(QVCurrency kind) const override { return Note(7 + static_cast<int>(kind), "amount"); }
  int32_t Ap() const override { return Note(10, "action points"); }
  int32_t Tired() const override { return Note(11, "tiredness"); }
  int32_t ItemCount(int32_t) const override { return Note(12, "item count"); }
  // 0 != 0 is false, so the shop reads as open.
  bool ShopClosed() const override { return Note(13, "shop switch") != 0; }
  float VipExpPercent() const override { return static_cast<float>(Note(14, "VIP progress")); }
  std::string GuildName() const override { return Note(15, "guild name"), std::string(); }
  int64_t CreateTime() const override { return Note(16, "creation time"); }
};

using Slot = QVProviderSlot<const QVPlayerView, NeutralPlayerView>;

}  // namespace

const QVPlayerView& QVPlayerView::Get() { return Slot::Get(); }
void QVPlayerView::Install(const QVPlayerView* view) { Slot::Install(view); }
bool QVPlayerView::Installed() { return Slot::Installed(); }
