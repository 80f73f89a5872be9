// One PvE battle played through the whole battle screen as a player plays
// it, with the touch driver on the virtual clock: a skill chosen on its
// button, a switch from the party list, a medicine from the bag, then skills
// to the end and the result page's way out. A loopback game server answers
// the level report.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/battle_run/battle_run.h"
#include "client/battle/state/qv_battle_data_mgr.h"
#include "client/battle/flow/qv_battle_entity_manager.h"
#include "client/battle/presentation/qv_battle_item_mgr.h"
#include "client/battle/flow/qv_character_entity.h"
#include "client/battle_ui/battle_ui_test_support.h"
#include "client/battle_ui/qv_battle_bottom_bar.h"
#include "client/battle_ui/qv_battle_hp_bar.h"
#include "client/battle_ui/qv_battle_party_list.h"
#include "client/battle_ui/qv_battle_result_panel.h"
#include "client/battle_ui/qv_battle_screen.h"
#include "client/battle_ui/qv_battle_skill_btn.h"
#include "client/battle_ui/qv_battle_switch_window.h"
#include "client/battle_ui/qv_ui_character_use_item_window.h"
#include "client/core/qv_macro.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/events/messenger.h"
#include "platform/settings/settings_store.h"
#include "platform/uikit/touch.h"
#include "testkit/loopback_http_server.h"

namespace {

using events::Messenger;
using testkit::ScriptFrame;
using testkit::ScriptReply;
using uikit::TouchDriver;

constexpr std::int32_t kPassLevel = 1203;
constexpr std::int32_t kPotion = 40001;  // +20 HP

class PlayedOnScreen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(battle_sim::LoadSampleData(QV_SAMPLE_DATA_DIR)); }

  void SetUp() override {
    ASSERT_TRUE(server_.Start());
    protocol::PassLevelSC reply;
    reply.score = 1;
    server_.On(kPassLevel, ScriptReply::Frames({ScriptFrame::Ok(kPassLevel, protocol::Encode(reply))}));
    server_.OnAny([](const testkit::ReceivedRequest&) { return ScriptReply::Frames({}); });
    protocol::ItemMsg potion;
    potion.itemId = kPotion;
    potion.itemCount = 2;
    QVItemDataMgr::SharedInstance()->SetPbItemList({potion});

    battle_sim::Options options;
    options.levelId = 10101;
    options.team = {{1001, 9}, {1004, 9}};
    options.autoPlay = false;
    options.transcript = false;
    options.draws = battle_sim::Options::Draws::AlwaysSucceed;
    options.gameServerUrl = server_.Url("/game");
    session_ = std::make_unique<battle_sim::Session>(options);
    ASSERT_TRUE(session_->ok());
    session_->manager()->gameObject()->AddComponent<QVBattleItemMgr>();
    battle_ui_test::PrepareScreen();
    ASSERT_NE(QVBattleScreen::Open(), nullptr);
    Messenger::AddListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this, [this] { ++commands_; });
    Messenger::AddListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this, [this] { ++closed_; });
    session_->Start();
  }

  void TearDown() override {
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_SHOW_SKILL_PANEL, this);
    Messenger::RemoveListener<>(QVMacro::CST_BATTLE_CLOSE_SCENE, this);
    QVBattleScreen::Close();
    session_.reset();
    QVItemDataMgr::SharedInstance()->SetPbItemList({});
    server_.Stop();
  }

  bool RunToCommand() { return battle_ui_test::RunToCommand(commands_); }
  static bool Tap(engine::GameObject* go) { return go && TouchDriver::Press(go) == go; }
  static bool TapPath(const engine::GameObject* root, const std::string& path) {
    return Tap(qvui::At(root, path));
  }
  static bool TapScreen(const std::string& path) { return TapPath(QVBattleScreen::Root(), path); }
  static QVCharacterEntity* Hero() { return QVBattleEntityManager::GetCurrPlayerEntity(); }

  testkit::LoopbackHttpServer server_;
  std::unique_ptr<battle_sim::Session> session_;
  int commands_ = 0;
  int closed_ = 0;
  engine::LogCapture quiet_;
};

TEST_F(PlayedOnScreen, SkillsSwitchAnItemAndTheResultPage) {
  // A skill chosen on its button plays the turn.
  ASSERT_TRUE(RunToCommand());
  QVCharacterEntity* first = Hero();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Tap(QVBattleScreen::SkillPanel()->Button(0)->gameObject()));
  EXPECT_TRUE(first->GetSelectedSkillInfo());

  // The second creature comes in from the party list.
  ASSERT_TRUE(RunToCommand());
  const std::vector<QVUICharacterBattleSlot*> slots = QVBattleScreen::PartyList()->Slots();
  ASSERT_EQ(slots.size(), 2u);
  QVCharacterEntity* second = slots[1]->m_owerEntity.Get();
  ASSERT_NE(second, nullptr);
  ASSERT_TRUE(Tap(slots[1]->gameObject()));
  ASSERT_NE(QVBattleScreen::SwitchWindow(), nullptr);
  ASSERT_TRUE(TapPath(QVBattleScreen::SwitchWindow()->gameObject(), "Camera/SkillPanel/ReplaceBtn"));
  ASSERT_TRUE(RunToCommand());
  EXPECT_EQ(Hero(), second);
  EXPECT_EQ(QVBattleScreen::PlayerBar()->owner(), second);

  // A potion from the bag heals it and spends the turn.
  second->SetCurrHp(1);
  const std::int64_t hp = second->GetCurrHp();
  const std::string bar = QVBattleScreen::kBottomBarPath;
  const std::string bag = QVBattleScreen::kBagPath;
  ASSERT_TRUE(TapScreen(bar + "/Root/BagTab"));
  ASSERT_TRUE(TapScreen(bag + "/Menu/HpPpBtn"));
  ASSERT_TRUE(TapScreen(bag + "/List/Grid/slot_001"));
  // The window lists the team in party order: the creature now fighting is the second.
  ASSERT_NE(QVUICharacterUseItemWindow::Current(), nullptr);
  ASSERT_TRUE(TapPath(QVUICharacterUseItemWindow::Current()->gameObject(), "Camera/VxListPanel/Grid/row_2"));
  EXPECT_EQ(second->GetCurrHp(), hp + 20);
  EXPECT_EQ(QVItemDataMgr::SharedInstance()->GetPbItemCount(kPotion), 1);
  ASSERT_TRUE(RunToCommand());
  EXPECT_FALSE(second->GetSelectedSkillInfo());  // the item took the turn; a new command is asked

  // Skills to the end, then the result page and its way back to the map.
  ASSERT_TRUE(engine::Engine::RunUntil(
      [this] {
        if (session_->manager()->m_isBattleEnded) return true;
        QVBattleSkillBtn* button = QVBattleScreen::SkillPanel()->Button(0);
        if (button && button->owner()) TouchDriver::Press(button->gameObject());
        return false;
      },
      600));
  EXPECT_TRUE(QVBattleDataMgr::SharedInstance()->m_battleIsWin);
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::IsResultShown(); }, 30));
  ASSERT_TRUE(engine::Engine::RunUntil([] { return QVBattleScreen::ResultContinueButton() != nullptr; }, 30));
  ASSERT_TRUE(Tap(QVBattleScreen::ResultContinueButton()));
  EXPECT_EQ(closed_, 1);
}

}  // namespace
