/*
 * Answers the player view's questions by forwarding each one to a singleton: the QVPlayer record,
 * the item manager or the module flags. Nothing is cached, so a caller sees the values held at the
 * time of the call.
 */
#include "client/player/qv_player_record_view.h"

#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_player.h"

namespace {
// The record is looked up on each call because QVPlayer::Destroy drops the object and the next
// sharedInstance starts another; a stored reference would dangle after that.
const QVPlayer& Player() { return *QVPlayer::sharedInstance(); }
}  // namespace

int64_t QVPlayerRecordView::Id() const { return Player().GetId(); }
std::string QVPlayerRecordView::Name() const { return Player().GetName(); }
int32_t QVPlayerRecordView::Level() const { return Player().GetLv(); }
int64_t QVPlayerRecordView::Exp() const { return Player().GetCurrExp(); }
int32_t QVPlayerRecordView::VipLevel() const { return Player().GetVipLv(); }
float QVPlayerRecordView::VipExpPercent() const { return Player().GetVipExpPercent(); }
std::string QVPlayerRecordView::GuildName() const { return Player().GetGuildName(); }
int64_t QVPlayerRecordView::CreateTime() const { return Player().GetCreateTime(); }
std::string QVPlayerRecordView::Portrait() const { return Player().GetPortrait(); }
std::string QVPlayerRecordView::AvatarName() const { return Player().m_avatarName; }
int32_t QVPlayerRecordView::Ap() const { return Player().GetAp(); }
int32_t QVPlayerRecordView::Tired() const { return Player().GetTired(); }
int32_t QVPlayerRecordView::ItemCount(int32_t itemId) const {
  return QVItemDataMgr::SharedInstance()->GetPbItemCount(itemId);
}
bool QVPlayerRecordView::ShopClosed() const { return QVFunctionOpen::GetInstance()->m_isOpenShop != 0; }

int64_t QVPlayerRecordView::Amount(QVCurrency kind) const {
  switch (kind) {
    case QVCurrency::Gold: return Player().GetGold();
    case QVCurrency::Crystal: return Player().GetCrystal();
    case QVCurrency::CityOre: return Player().GetCityOre();
  }
  // Reached only by a value outside the three cases, which counts as an amount of 0.
  return 0;
}

const QVPlayerRecordView& QVPlayerRecordView::Instance() {
  // Built on the first call and then shared; having no fields, it needs no reset between sessions.
  static QVPlayerRecordView view;
  return view;
}
