/*
 * Pins the numbers behind the message ids and checks that the messenger takes an id and its plain
 * number as the same key.
 */
#include "client/core/qv_macro.h"

#include <gtest/gtest.h>

#include <utility>

#include "platform/events/messenger.h"

namespace {

TEST(QVMacro, ValuesAreDeclarationPositions) {
  // Samples spread over the enum: an entry inserted between positions 1 and 19 would make
  // CST_UODATE_ACH_REWARD_INFO read 20 and fail here.
  const std::pair<QVMacro, int> cases[] = {
      {QVMacro::CST_NETWORK_CMD, 0},
      {QVMacro::CST_NETWORK_CMD_GLOBAL, 1},
      {QVMacro::CST_UODATE_ACH_REWARD_INFO, 19},
      {QVMacro::CST_BATTLE_OPEN_SCENE, 50},
      {QVMacro::CST_UIWINDOW_CREATE, 101},
      {QVMacro::CST_CHARACTER_UPDATE_RED_POINT, 113},
      {QVMacro::CST_CHOOSEiTEM_SORT_SKILL, 123},
      {QVMacro::CST_GET_CHARACTER_SLILL_INFO, 138},
      {QVMacro::CST_CITY_FOCUS_BUIDING, 153},
      {QVMacro::CST_BACKPACK_ITEMS_UPDATE, 160},
      {QVMacro::CST_UPDATE_VIP_LV, 186},
      {QVMacro::CST_CLEAR_AUDIO_AB, 220},
      {QVMacro::DISABLE_GAME_SOUND, 221},
      {QVMacro::CST_DOWNLOAD_FINISHED, 222},
      {QVMacro::CrystalEvent, 239},
      {QVMacro::TCPLC_GLOBAL_NETWORK_CMD, 248},
      {QVMacro::TCPLC_NETWORK_CMD, 249},
      {QVMacro::SOCIAL_RED_POINT, 256},
      {QVMacro::E_REAL_PVP_MATCH_1901, 260},
      {QVMacro::E_REAL_PVP_TEAMS_INFO_10011, 264},
      {QVMacro::CST_BATTLE_CLOSE_SCENE_WITHOUT_CHECKING, 276},
      {QVMacro::CREATE_AVATAR_FAIL, 279},
      {QVMacro::Msg_Update_Union_Pve_Data, 292},
      {QVMacro::CST_CLICK_SENDTASK_BTN, 300},
      {QVMacro::CST_BATTLE_HIT_RESULT, 301},
  };
  for (const auto& [id, value] : cases) EXPECT_EQ(static_cast<int>(id), value);
  // Ties the count to the last id: 301 + 1 = 302.
  EXPECT_EQ(static_cast<int>(QVMacro::CST_BATTLE_HIT_RESULT) + 1, kQVMacroCount);
  EXPECT_EQ(kQVMacroCount, 302);
}

TEST(QVMacro, IdsKeyTheBroadcaster) {
  // Listeners outlive a test unless cleared, and the one below captures a local by reference, so
  // the messenger is reset before and after.
  events::Messenger::Reset();
  int seen = -1;
  events::Messenger::AddListener<int>(QVMacro::SOCIAL_RED_POINT, &seen, [&](int state) { seen = state; });
  // Sent by number while the listener was added by enum id; `seen` leaves -1 only if both lead to
  // the same key.
  events::Messenger::Broadcast<int>(256, 1);
  EXPECT_EQ(seen, 1);
  events::Messenger::Reset();
}

}  // namespace
