/*
 * Declares a final, field-free implementation of the player view whose const getters read live
 * data, so a single shared object can serve all callers.
 */
#pragma once
// The player view over QVPlayer, the record the server last sent, and the
// backpack.

#include "client/core/qv_player_view.h"

class QVPlayerRecordView final : public QVPlayerView {
 public:
  int64_t Id() const override;
  std::string Name() const override;
  int32_t Level() const override;
  int64_t Exp() const override;
  int32_t VipLevel() const override;
  float VipExpPercent() const override;
  std::string GuildName() const override;
  int64_t CreateTime() const override;
  std::string Portrait() const override;
  std::string AvatarName() const override;
  int64_t Amount(QVCurrency kind) const override;
  int32_t Ap() const override;
  int32_t Tired() const override;
  int32_t ItemCount(int32_t itemId) const override;
  bool ShopClosed() const override;

  // The reference stays valid until the program's static objects are destroyed, so callers may
  // keep it.
  static const QVPlayerRecordView& Instance();
};
