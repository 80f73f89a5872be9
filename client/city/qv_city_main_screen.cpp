/*
 * Builds the city's main screen and keeps its labels, buttons, countdowns and red dots in step
 * with the player record and the server's replies. Awake puts the layout in place, finds the
 * widgets, makes the sliding buttons and declares the reply handlers; Start binds the taps and
 * places the badges; OnEnable subscribes to events and resumes what the screen shows, and
 * OnDisable drops those subscriptions. Remaining times, open modules and red-dot flags live in
 * singletons rather than here, so a new screen picks up where the last one stopped.
 */
#include "client/city/qv_city_main_screen.h"
#include "client/city/qv_city_task_window.h"
#include "client/city/qv_task_controller.h"
#include "client/player/qv_red_point.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "client/activities/qv_every_package_window.h"
#include "client/activities/qv_flicker_theme_window.h"
#include "client/activities/qv_local_activity_data_mgr.h"
#include "client/activities/qv_mythical_animals.h"
#include "client/activities/qv_newbie_privilege_window.h"
#include "client/battle/flow/qv_effect_property.h"
#include "client/activities/qv_notices_window.h"
#include "client/activities/qv_online_reward.h"
#include "client/activities/qv_popup_chain.h"
#include "client/activities/qv_preferential_market_window.h"
#include "client/activities/qv_quarterly_pass.h"
#include "client/activities/qv_seven_target.h"
#include "client/activities/qv_wheel_mg.h"
#include "client/city/qv_city_heroes_btn.h"
#include "client/city/qv_function_open_window.h"
#include "client/city/qv_ui_button_fold.h"
#include "client/app/qv_app_manager.h"
#include "client/app/qv_ext_res_download.h"
#include "client/battle/qv_instance_item.h"
#include "client/city/qv_top_grade_win.h"
#include "client/core/qv_function_open_data_mgr.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_server_time.h"
#include "client/core/qv_server_zone.h"
#include "client/core/qv_sound_mgr.h"
#include "client/core/qv_utils.h"
#include "client/creatures/exchange/qv_character_exchange_window.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_character_window.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_teams_data.h"
#include "client/creatures/screens/qv_fun_collect_win.h"
#include "client/creatures/screens/qv_heroes_window.h"
#include "client/creatures/screens/qv_new_fetter_coming_window.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/items_ui/qv_backpack_window.h"
#include "client/net/http_mgr.h"
#include "client/net/qv_platform_data_mgr.h"
#include "client/net/qv_sdk_mgr.h"
#include "client/player/qv_badge_data_mgr.h"
#include "client/player/qv_city_stores.h"
#include "client/player/qv_function_open.h"
#include "client/player/qv_player.h"
#include "client/player/qv_user_data_mgr.h"
#include "client/protocol/codec.h"
#include "client/shop/qv_buy_gold_window.h"
#include "client/shop/qv_recharge_windows.h"
#include "client/shop/qv_risker_shop.h"
#include "client/shop/qv_first_recharge.h"
#include "client/shop/qv_mystical_shop.h"
#include "client/social/chat/qv_chat_panel.h"
#include "client/social/chat/qv_chatting_data_mgr.h"
#include "client/social/chat/qv_city_last_chat.h"
#include "client/social/friends/qv_friend_data_manager.h"
#include "client/social/friends/qv_friend_list_window.h"
#include "client/social/interaction/qv_emoticon_panel.h"
#include "client/social/interaction/qv_friend_fight_tips.h"
#include "client/ui/qv_bug_submit_panel.h"
#include "client/ui/qv_combat_power_window.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_widget_paths.h"
#include "client/world/qv_system_setting_window.h"
#include "client/ui/qv_ui_anim_helpers.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_ui_system_run.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_field_state_panel.h"
#include "client/world/qv_inscense_win.h"
#include "client/world/qv_map_window.h"
#include "client/world/qv_player_controller_entity.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/world/qv_scene_mgr.h"
#include "client/world/vx_map_data_mgr.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using GO = engine::GameObject;
using Handle = engine::Handle<engine::GameObject>;

QVPlayer& Player() { return *QVPlayer::sharedInstance(); }
std::string T(std::string_view key) { return uikit::Localization::Get(key); }
int LocalInt(std::string_view key) { return QVUtils::ParseInt(T(key)); }
// The stored timestamps for stamina and the shop are taken from this clock, so elapsed time must
// be measured with it too.
float Now() { return engine::Time::realtimeSinceStartup(); }

// An empty or dead handle is skipped, as in SetText and OnClick below, so callers need not check
// whether the layout has the widget.
void Show(const Handle& go, bool on) {
  if (GO* g = go.Get()) g->SetActive(on);
}
void SetText(const engine::Handle<uikit::UILabel>& label, std::string text) {
  if (uikit::UILabel* l = label.Get()) l->set_text(std::move(text));
}
void OnClick(const Handle& go, std::function<void()> fn) {
  if (GO* g = go.Get())
    qvui::OnClick(g, [fn = std::move(fn)](GO*) { fn(); });
}
void ShowUI(const char* name) { QVUISystem::Instance()->ShowUI(name); }

// The required level is a number stored as text in the localization table, so changing that row
// moves the gate.
bool LevelReaches(std::string_view key) { return Player().GetLv() >= LocalInt(key); }

constexpr int32_t kElfCenter = 1681, kRegn = 6301, kPetRecover = 1422, kTeamPvp = 251041, kApOffer = 7104,
                  kGetTired = 9102;
constexpr int32_t kEveryGift = 7112, kLimitMonster = 7130, kSevenTargetRed = 251106;

// The order must match the fields array in InitButton, which pairs the two by index. Entries 7 to
// 10 go under the right-hand node and the rest under the fold node; index 8, for example, becomes
// m_bagbutton on the right.
constexpr const char* kTemplates[12] = {
    "CityLayout/SocialButton",  "CityLayout/SpriteButton",       "CityLayout/GuildButton",
    "CityLayout/ExchangeButton", "CityLayout/FetterButton",      "CityLayout/TopUpgradeButton",
    "CityLayout/PvpButton",     "CityLayout/SpriteCenterButton", "CityLayout/BagButton",
    "CityLayout/EgeButton",     "CityLayout/ShopButton",         "CityLayout/MainHeroButton"};

}  // namespace

// Gives null both when no city control stands and when the one standing is of another class, so
// callers must check the result.
QVCityMainScreen* QVCityMainScreen::Get() { return dynamic_cast<QVCityMainScreen*>(GetInstance()); }

// Folds both button lists. The open check comes first because the tap toggles: sent to a folded
// list it would open it. If the tap message isn't delivered, the toggle is called directly,
// without the button's own turn.
void QVCityMainScreen::FoldForGuide() {
  // As the player's tap, so the button's turn goes back with the lists.
  if (FoldBtnIsOn() && !uikit::SendTouchMessage(m_foldBtn.Get(), "OnClick")) FoldBtnOnClick();
  // This is the left list, which has its own state and is left alone when already folded.
  HideFoldBtn();
}

// ---- creation ----

void QVCityMainScreen::BuildLayout() {
  GO* go = gameObject();
  // An anchor of this name means the layout is already in place, so a second call changes nothing.
  if (go->Find("Anchor-TopLeft")) return;
  QVUIButtonFold::RegisterKind();
  GO* asset = engine::Resources::Load(kLayout);
  if (!asset) return engine::Debug::LogError(std::string("QVCityMainScreen: no layout \"") + kLayout + "\"");
  GO* holder = engine::Instantiate(asset, go);
  // The loop walks a copy of the child list, because SetParent takes children away from the holder
  // while it runs.
  for (GO* child : std::vector<GO*>(holder->children())) {
    // A map scene may hold a part of its own under the same name (the
    // joystick's anchor): its objects join the layout's part where they stand,
    // so a path finds the layout's buttons.
    if (GO* own = go->FindChild(child->name())) {
      for (GO* mine : std::vector<GO*>(own->children())) mine->SetParent(child, true);
      // The map's part is destroyed at once and before the layout's part moves in, so the two
      // never stand side by side under one name and a path lookup can't find the emptied one.
      engine::DestroyImmediate(own);
    }
    // The child keeps its local placement, so the layout's offsets now count from the screen
    // object; the map's own objects above keep their place in the world instead.
    child->SetParent(go, false);
  }
  engine::DestroyImmediate(holder);
}

// Fills the widget handles by path and must run after the layout is in place. A path that doesn't
// exist gives an empty handle without an error, and the helpers above then skip that widget. A
// renamed layout node therefore shows up as a button or label that does nothing.
void QVCityMainScreen::FindWidgets() {
  GO* go = gameObject();
  auto at = [go](const char* path) { return Handle(go->Find(path)); };
  auto label = [go](const char* path) {
    GO* c = go->Find(path);
    return engine::Handle<uikit::UILabel>(c ? c->GetComponent<uikit::UILabel>() : nullptr);
  };
  auto sprite = [go](const char* path) {
    GO* c = go->Find(path);
    return engine::Handle<uikit::UISprite>(c ? c->GetComponent<uikit::UISprite>() : nullptr);
  };
  m_lvLabel = label("Anchor-TopLeft/LvLabel");
  m_nameLabel = label("Anchor-TopLeft/NameLabel");
  m_vipLabel = label("Anchor-TopLeft/VipLabel");
  m_powerLabel = label("Anchor-TopLeft/PowerLabel");
  m_playerExpLabel = label("Anchor-TopLeft/ExpLabel");
  m_palyerExpSprite = sprite("Anchor-TopLeft/ExpSprite");
  m_tiredLabel = label("Anchor-TopLeft/TiredLabel");
  m_tiredSprite = sprite("Anchor-TopLeft/TiredSprite");
  m_remainTiredLabel = label("Anchor-TopLeft/RemainTiredLabel");
  // The stamina purchase beside the stamina count.
  if (GO* addTired = go->Find("Anchor-TopLeft/AddTiredBtn"))
    if (!addTired->GetComponent<QVAddTiredBtn>()) addTired->AddComponent<QVAddTiredBtn>();
  m_portraitBtn = at("Anchor-TopLeft/Portrait");
  m_portrait = sprite("Anchor-TopLeft/Portrait");
  m_beiJingTimeLab = label("Anchor-Top/BeiJingTime");
  m_topBtnsGrid = at("Anchor-Top/TopBtns");
  m_rechargeBtn = at("Anchor-Top/TopBtns/RechargeBtn");
  m_mysticalShopBtn = at("Anchor-Top/TopBtns/MysticalShopBtn");
  m_vipGiftBtn = at("Anchor-Top/TopBtns/VipGiftBtn");
  m_flashMythBtn = at("Anchor-Top/TopBtns/FlashMythBtn");
  m_luckyBtn = at("Anchor-Top/TopBtns/LuckyBtn");
  m_godBtn = at("Anchor-Top/TopBtns/GodBtn");
  m_themeBtn = at("Anchor-Top/TopBtns/ThemeBtn");
  m_rechargeRankBtn = at("Anchor-Top/TopBtns/RechargeRankBtn");
  m_diamondRankBtn = at("Anchor-Top/TopBtns/DiamondRankBtn");
  m_sevenTargetBtn = at("Anchor-Top/TopBtns/SevenTargetBtn");
  m_quarterlyPassBtn = at("Anchor-Top/TopBtns/QuarterlyPassBtn");
  m_passRed = at("Anchor-Top/TopBtns/QuarterlyPassBtn/RedPoint");
  m_everyGiftBtn = at("Anchor-Top/TopBtns/EveryGiftBtn");
  m_wheelMgBtn = at("Anchor-Top/TopBtns/WheelMGBtn");
  m_marketBtn = at("Anchor-Top/TopBtns/MarketBtn");
  m_activityBtn = at("Anchor-Top/ActivityBtn");
  m_attendanceBtn = at("Anchor-Top/AttendanceBtn");
  m_wealBtn = at("Anchor-Top/WealBtn");
  m_shopMallBtn = at("Anchor-Top/ShopMallBtn");
  m_noviceBonusBtn = at("Anchor-Top/NoviceBonusBtn");
  m_userCenterBtn = at("Anchor-Top/UserCenterBtn");
  m_onLineRewardRoot = at("Anchor-Top/OnLineRewardRoot");
  m_topFunsPanel = at("Anchor-Top");
  m_rightFunsPanel = at("Anchor-BottomRight");
  m_foldBtn = at("Anchor-BottomRight/FoldBtn");
  m_foldBtnBgSprite = sprite("Anchor-BottomRight/FoldBtn/Background");
  m_foldBtnNode = at("Anchor-BottomRight/FoldNode");
  m_rightBtnNode = at("Anchor-BottomRight/RightNode");
  m_taskbutton = at("Anchor-BottomRight/TaskBtn");
  m_rankbutton = at("Anchor-BottomRight/RankBtn");
  m_MailboxBtn = at("Anchor-BottomRight/MailboxBtn");
  m_MapBtn = at("Anchor-BottomRight/MapBtn");
  m_adventureBtn = at("Anchor-BottomRight/CityRightBtns/AdventureBtnRoot/AdventureBtn");
  m_inscenseBtn = at("Anchor-BottomRight/InscenseBtn");
  m_cityRightBtns = at("Anchor-BottomRight/CityRightBtns");
  m_fieldRightBtns = at("Anchor-BottomRight/FieldRightBtns");
  // The left function list and its fold button, not their anchor: the
  // anchor holds the joystick as well, which the champion road keeps.
  m_leftFunsPanel = at("Anchor-BottomLeft/LeftFuns");
  m_chattingBtn = at("Anchor-BottomLeft/ChatBtn");
  m_showChatBtn = at("Anchor-BottomLeft/ShowChatBtn");
  m_hideChatBtn = at("Anchor-BottomLeft/ShowChatState/HideChatBtn");
  m_showChatState = at("Anchor-BottomLeft/ShowChatState");
  ChatRedPoint1 = at("Anchor-BottomLeft/ChatBtn/RedPoint1");
  ChatRedPoint2 = at("Anchor-BottomLeft/ShowChatBtn/RedPoint2");
  m_leftFoldbtn = at("Anchor-BottomLeft/LeftFuns/LeftFoldBtn");
  // Cleared here because the layout has no such button; InitButton makes it from a template.
  m_sevenActivitybtn = {};
  m_giftBagBtn = at("Anchor-BottomLeft/LeftFuns/LeftList/GiftBagBtn");
  m_submitBugBtn = at("Anchor-BottomLeft/LeftFuns/LeftList/BugBtn");
  m_friendFight = at("Anchor-BottomLeft/FriendFight");
  m_OpenEmoticonGo = at("Anchor-BottomLeft/OpenEmoticonBtn");
  m_emoticonPanel = at("Anchor-BottomLeft/EmoticonPanel");
  MoveJoystick = at("Anchor-BottomLeft/JoystickPanel");
  // This list and PointTran are emptied before being filled, so a second run can't double them.
  m_dynamicBtnList.clear();
  if (GO* list = go->Find("Anchor-BottomLeft/LeftFuns/LeftList"))
    for (GO* b : list->children()) m_dynamicBtnList.emplace_back(b);
  // The order carries meaning: PlaceRedPointAnchors gives the anchor at index i to red-dot style i
  // + 1. A path that isn't found still adds an empty handle, so the later indices don't shift.
  PointTran.clear();
  for (const char* p : {"Anchor-Top/PointTran0", "Anchor-BottomRight/RankBtn/RedPos", "Anchor-Top/AttendanceBtn/RedPos",
                        "Anchor-Top/ActivityBtn/Background/RedPos"})
    PointTran.push_back(at(p));
}

// The order of steps matters. FindWidgets needs the layout, InitButton needs the two button nodes
// it finds, and RedPointRemind at the end needs the friend button that InitButton makes.
void QVCityMainScreen::Awake() {
  QVCityMainUICtrl::Awake();
  engine::Resources::UnloadUnusedAssets();
  BuildLayout();
  FindWidgets();
  if (auto* cam = gameObject()->root()->GetComponentInChildren<engine::Camera>(true)) {
    m_cityCamera = cam->gameObject();
    QVAppManager::SetCameraViewportRect(cam, 0);
  }
  InitButton();
  CreateOnLineRewardBtn();
  // The friend-fight invite button stands in its panel.
  if (GO* panel = m_friendFight.Get(); panel && !panel->GetComponentInChildren<QVFriendFightTips>(true))
    if (GO* tips = qvui::InstantiateAsset(QVFriendFightTips::kAsset, "QVCityMainScreen", panel))
      tips->AddComponent<QVFriendFightTips>();
  ChangePlayerExpSprite();
  // The handlers are declared before listening starts, so the first reply already finds its
  // handler.
  DeclareReplies();
  m_replies.Listen(this);
  // This subscription lasts from Awake to OnDestroy, so the city camera goes off for a battle even
  // if the screen is disabled at that moment. The listeners added in OnEnable would miss it.
  m_lifeListeners.Add<>(QVMacro::CST_BATTLE_OPEN_SCENE, [this] {
    if (GO* c = m_cityCamera.Get())
      if (auto* cam = c->GetComponent<engine::Camera>()) cam->set_enabled(false);
  });
  if (GO* adventure = m_adventureBtn.Get()) adventure->transform().localPosition = {-92, 0, 0};
  // The grid is taken from where the recharge button really sits; the path found earlier stands if
  // that button is missing.
  if (GO* recharge = m_rechargeBtn.Get()) m_topBtnsGrid = Handle(recharge->parent());
  AttachButtonEffects();
  for (const char* path : {"Anchor-BottomLeft/CustomServiceBtn", "Anchor-BottomLeft/FacebookSharedBtn"})
    if (GO* b = gameObject()->Find(path)) b->SetActive(false);
  RedPointRemind();
}

void QVCityMainScreen::AttachButtonEffects() {
  const std::pair<GO*, const char*> effects[] = {
      {m_luckyBtn.Get(), "Effects/UI/VX_Eff_UI_luckTurnTable"},
      {m_flashMythBtn.Get(), "Effects/UI/VX_Eff_UI_blinkComing"},
      {m_godBtn.Get(), "Effects/UI/VX_Eff_UI_limitPet"},
      {m_rechargeRankBtn.Get(), "Effects/UI/VX_Eff_UI_limitPet"},
      {m_diamondRankBtn.Get(), "Effects/UI/VX_Eff_UI_limitPet"},
      {m_themeBtn.Get(), "Effects/UI/VX_Eff_UI_Themezumi"},
  };
  // Placed at the button's origin at scale one.
  for (const auto& [button, path] : effects)
    if (button) QVEffectProperty::CreateUiEffect(button, path);
}

// The picker is built on the first tap and kept on the panel, so later taps go straight to Show.
void QVCityMainScreen::OnClickOpenEmoticon() {
  GO* panel = m_emoticonPanel.Get();
  if (!panel) return engine::Debug::LogError("QVCityMainScreen: the layout has no emoticon picker");
  auto* picker = panel->GetComponent<QVEmoticonPanel>();
  if (!picker) {
    // The icons' atlas goes on the template before the picker counts its sprites.
    if (GO* item = panel->Find("EmoticonItem"))
      if (auto* sprite = item->GetComponent<uikit::UISprite>(); sprite && !sprite->atlas()) {
        // Loaded only when the template's sprite has no atlas yet. A failed load is logged and the
        // picker still opens.
        GO* asset = engine::Resources::Load(kEmoticonIconAtlas);
        if (auto* atlas = asset ? asset->GetComponent<uikit::UIAtlas>() : nullptr)
          sprite->set_atlas(atlas);
        else
          engine::Debug::LogError(std::string("QVCityMainScreen: no emoticon icon atlas \"") + kEmoticonIconAtlas + "\"");
      }
    panel->SetActive(true);  // the picker finds its parts as it wakes
    picker = panel->AddComponent<QVEmoticonPanel>();
  }
  picker->Show();
}

// Makes the twelve sliding buttons and chooses which of them, and which fixed buttons, this player
// gets. Start binds most of their taps later, but the four bound here belong to buttons
// BindButtons doesn't touch. The lists are filled only after all twelve templates exist; a missing
// node or template is the end of the setup.
void QVCityMainScreen::InitButton() {
  QVUISystem* ui = QVUISystem::Instance();
  // The mailbox button itself stands in for slot 0 until PlaceRedPointAnchors puts its RedPos
  // child there.
  ui->m_PointTran[0] = m_MailboxBtn;
  Handle* fields[12] = {&m_friendBtn, &m_characterBtn, &m_guildBtn,          &m_sevenActivitybtn,
                        &m_fetterBtn, &m_topUpgradeBtn, &m_pvpBtn,           &m_characterCenterBtn,
                        &m_bagbutton, &m_egeBtn,        &m_shopButton,       &m_mainHeroBtn};
  for (int i = 0; i < 12; ++i) {
    GO* node = (i >= 7 && i <= 10 ? m_rightBtnNode : m_foldBtnNode).Get();
    if (!node) {
      engine::Debug::LogError("QVCityMainScreen: the layout has no button nodes");
      return;
    }
    GO* b = qvui::InstantiateAsset(kTemplates[i], "QVCityMainScreen", node);
    if (!b) return;
    // The node's origin is the folded position: ShowFoldBtnList slides the buttons out from it and
    // HideFoldBtnList brings them back to it.
    b->transform().localPosition = {0, 0, 0};
    b->transform().localScale = {1, 1, 1};
    // Made inactive, since the lists start folded; opening the fold turns on the buttons that are
    // in a list.
    b->SetActive(false);
    *fields[i] = Handle(b);
  }
  if (GO* heroes = m_characterBtn.Get()) heroes->AddComponent<QVCityHeroesBtn>();
  // The social red dot the server pushes rides on the friend button.
  if (GO* friends = m_friendBtn.Get())
    friends->AddComponent<QVFriendRedPoint>()->m_redPoint = Handle(friends->FindChild("SocialRedPoint"));
  OnClick(m_characterCenterBtn, [] { OnClickElfCenterBtn(); });
  OnClick(m_egeBtn, [] { OnClickEgeBtn(); });
  OnClick(m_shopButton, [] { GoRiskerShopWindow(); });
  OnClick(m_mainHeroBtn, [] { GoMainHeroWindow(); });

  // A value of 1 greys the bag's sprite, while the button still takes its tap.
  if (QVFunctionOpen::GetInstance()->m_isOpenPacksack == 1)
    if (GO* bag = m_bagbutton.Get())
      if (auto* s = bag->GetComponentInChildren<uikit::UISprite>()) s->SetGray();

  // Review mode keeps one button in each list. The others were still made above, but the slide
  // walks the lists, so they stay inactive.
  if (QVAppManager::IsApCheck()) {
    m_rightBtnsList = {m_bagbutton};
    m_foldBtnsList = {m_characterBtn};
    for (const Handle* b : {&m_characterCenterBtn, &m_activityBtn, &m_MailboxBtn, &m_attendanceBtn, &m_taskbutton,
                            &m_inscenseBtn})
      Show(*b, false);
  } else {
    // Position in a list decides where a button ends up. In the right list the n-th button stops
    // 120 * n up, so the bag, third, stands at 360; in the fold list the n-th stops 110 * n to the
    // left, so the eighth stands at -880.
    m_rightBtnsList = {m_characterCenterBtn, m_egeBtn, m_bagbutton, m_shopButton};
    m_foldBtnsList = {m_characterBtn, m_pvpBtn, m_sevenActivitybtn, m_friendBtn,
                      m_guildBtn,     m_mainHeroBtn, m_fetterBtn,    m_topUpgradeBtn};
  }
  Show(m_shopButton, false);
  Show(m_giftBagBtn, false);
  SetRankBtn();
  // Below the level the button is hidden, but it isn't switched on otherwise, so the layout's own
  // setting decides.
  if (!LevelReaches("ACTIVITY_OPEN_LV")) Show(m_activityBtn, false);
  Show(m_userCenterBtn, QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_SERVICE_CENTER) &&
                            QVPlatformDataMgr::SharedInstance()->IsShowUserCenter());
  if (QVLocalActivityDataMgr::Instance()->IsZqflClaimed() || QVAppManager::IsApCheck() ||
      !LevelReaches("ACTIVITY_OPEN_LV"))
    Show(m_noviceBonusBtn, false);
  // The new turntable and the discount market have no switch of their own:
  // the turntable stands from the event level, the market while its offers last.
  Show(m_wheelMgBtn, !QVAppManager::IsApCheck() && LevelReaches("ACTIVITY_OPEN_LV"));
  // Uses the offers from an earlier reply, if there are any. With none the pointer is null and the
  // button is hidden until reply 7144 calls this again.
  ShowMarketBtn(QVActivityPreferentialMarketWindow::m_activityData.get());
}

// Null, an empty list and a remaining time of zero or less each hide the button. The pointer is
// read during the call and not kept, so the reply handler may pass the address of its own message.
void QVCityMainScreen::ShowMarketBtn(const protocol::DiscountMallSC* market) {
  Show(m_marketBtn, market && !market->list.empty() && market->remainTime > 0 && !QVAppManager::IsApCheck() &&
                        LevelReaches("ACTIVITY_OPEN_LV"));
  RepositionTopGrid();
}

// Like the sliding buttons, this one is instantiated in code. A missing root or template leaves
// the screen without it and the rest of Awake goes on.
void QVCityMainScreen::CreateOnLineRewardBtn() {
  GO* root = m_onLineRewardRoot.Get();
  if (!root) return engine::Debug::LogError("QVCityMainScreen: the layout has no place for the online gift button");
  GO* b = qvui::InstantiateAsset(kOnLineRewardBtn, "QVCityMainScreen", root);
  if (!b) return;
  b->transform().localPosition = {0, 0, 0};
  b->transform().localScale = {1, 1, 1};
  // It asks for the day's gift state as it starts and hides itself in review mode.
  b->AddComponent<QVOnLineRewardBtn>();
  m_onLineRewardBtn = Handle(b);
}

// Decides visibility alone. The tap has its own gate in OnClickChartBtn, a fixed level 20, so a
// visible button may still answer with the hint when the localized level is lower.
void QVCityMainScreen::SetRankBtn() {
  Show(m_rankbutton, QVFunctionOpenDataMgr::IsFuncOpen(FuncType::E_RANK) && LevelReaches("NEW_TIP_LV1"));
}

void QVCityMainScreen::InscenseClick() {
  // Incense burns only in the wild: fields, caverns and special maps.
  const auto* area = QVSceneDataMgr::SharedInstance()->GetCurrentAreaInfo();
  // With no current area the type becomes 0, which isn't in the list below, so the player gets the
  // refusal text.
  const int type = area ? area->m_areaType : 0;
  if (type == 2 || type == 4 || type == 8) { QVInscenseWin::Create(); return; }
  QVPopupWindow::ShowPopupWindow(T("INSCENSE_USE_NO"));
}

void QVCityMainScreen::GoAdventure() {
  QVInstanceItem::TESTCASE_EnterBattle();
}

void QVCityMainScreen::GoSystemSetting() {
  QVSystemSettingWindow::Create();
}

void QVCityMainScreen::GoPvp() {
  ShowUI("QVActivity");
}

void QVCityMainScreen::GoChatting() {
  QVChatPanel::Create();
}

void QVCityMainScreen::GoTaskWindow() {
  QVTaskController::Get()->Open();
}

void QVCityMainScreen::GoBackpackWindow() {
  if (QVItemDataMgr::SharedInstance()->IsBackPackHaveItem()) { QVBackpackWindow::Create(); return; }
  QVPopupWindow::ShowPopupWindow(T("BACKPACK_NO_ITEM"));
}

void QVCityMainScreen::GoFriendWindow() {
  if (QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(4, true)) QVFriendListWindow::Create();
}

void QVCityMainScreen::GoAttendanceWindow() {
  ShowUI("QVRegn");
}

// Opens the same window as GoPayingWindow. The style written after ShowUI, 0 here and 1 there, is
// what tells the two entries apart.
void QVCityMainScreen::GoActivityWindow() {
  ShowUI("QVActivityIng");
  QVUISystem::Instance()->m_ActivityingStyle = 0;
}

void QVCityMainScreen::GoFirstRechargeWindow() {
  QVFirstRechargeWindow::Create();
}

void QVCityMainScreen::GoPayingWindow() {
  ShowUI("QVActivityIng");
  QVUISystem::Instance()->m_ActivityingStyle = 1;
}

void QVCityMainScreen::GoMysticalShopWindow() {
  QVMysticalShopPanel::Create();
}

void QVCityMainScreen::GoShopingWindow() {
  ShowUI("QVShop");
}

void QVCityMainScreen::GoHeroWindow() {
  ElfUI();
}

void QVCityMainScreen::GoGuildWindow() {
  GuildUI();
}

void QVCityMainScreen::OnClickMailboxNoBtn() {
  ShowUI("QVMailbox");
}

// Sends a request and opens nothing itself. The window is created by the handler for reply 7130 in
// DeclareReplies, so a refused request leaves the city as it was.
void QVCityMainScreen::GoGodWindow() {
  HttpMgr::HttpCmdRequest(kLimitMonster, 0, true);
}

void QVCityMainScreen::GoLuckyWindow() {
  ShowUI("QVluckWheel");
}

void QVCityMainScreen::GoRechargeRankWindow() {
  QVRechargeRankRun::Open(1);
}

void QVCityMainScreen::GoDiamondRankWindow() {
  QVRechargeRankRun::Open(2);
}

void QVCityMainScreen::GoVipGiftWindow() {
  QVUIDataMgr::Instance()->OpenUI(OPENUI_SHOP_VIPGift);
}

void QVCityMainScreen::GoFlickerThemeWindow() {
  QVFlickerThemeWindow::Create();
}

void QVCityMainScreen::GoFetterWindow() {
  GoFetterUI();
}

void QVCityMainScreen::GoTopUpgradeWindow() {
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  if (data->GetActivityOpenLv(OPENUI_PET_TOPGRADE)) { QVTopGradeWin::Create(); return; }
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("ACTIVITY_TITLE_181", data->GetActivityOpenLvNum(OPENUI_PET_TOPGRADE)));
}

// Works the same way: the package window opens from the handler for reply 7112.
void QVCityMainScreen::HandleEveryGiftBtn() {
  HttpMgr::HttpCmdRequest(kEveryGift, 0, true);
}

void QVCityMainScreen::GoMapWindow() {
  QVMapWindow::Create();
}

void QVCityMainScreen::OnClickChartBtn() {
  // The hint is shown up to level 19, and the chart opens from level 20.
  if (Player().GetLv() < 20) return QVPopupWindow::ShowPopupWindow(T("CANT_OPEN_RANK_TIP"));
  ShowUI("QVArenaChart");
}

void QVCityMainScreen::OnclickSevenTargetBtn() {
  QVSevenTargetWin::CreateWindow();
}

void QVCityMainScreen::GoQuarterlyPass() {
  QVQuarterlyPass::CreatWindow();
}

void QVCityMainScreen::OnClickNoviceBonusBtn() {
  QVNewbiePrivilegeWindow::Create();
}

void QVCityMainScreen::OnClickUserCenterBtn() {
  QVSdkMgr::EnterUserCenter();
}

void QVCityMainScreen::GoSpriteCenterWindow() {
  ShowUI("ElfCenter");
}

void QVCityMainScreen::OnClickElfCenterBtn() {
  GoSpriteCenterWindow();
}

void QVCityMainScreen::OnClickEgeBtn() {
  ShowUI("QVLightTemple");
}

void QVCityMainScreen::GoRiskerShopWindow() {
  if (QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(9, true)) QVRiskerShopWindow::Create();
}

void QVCityMainScreen::GoMainHeroWindow() {
  QVFunCollectWin::CreateWinByCharacter();
}

void QVCityMainScreen::DoGiftBagBtnEvent() {
  GoMainHeroWindow();
}

// Runs from Start, when Awake has found or made the buttons, so the handles are filled. Handlers
// that need the screen's own state capture this; the static ones don't, and can run without it.
void QVCityMainScreen::BindButtons() {
  OnClick(m_inscenseBtn, [] { InscenseClick(); });
  OnClick(m_adventureBtn, [] { GoAdventure(); });
  OnClick(m_portraitBtn, [] { GoSystemSetting(); });
  OnClick(m_pvpBtn, [] { GoPvp(); });
  OnClick(m_chattingBtn, [] { GoChatting(); });
  OnClick(m_taskbutton, [] { GoTaskWindow(); });
  OnClick(m_bagbutton, [] { GoBackpackWindow(); });
  OnClick(m_friendBtn, [] { GoFriendWindow(); });
  OnClick(m_foldBtn, [this] { FoldBtnOnClick(); });
  OnClick(m_attendanceBtn, [] { GoAttendanceWindow(); });
  OnClick(m_activityBtn, [] { GoActivityWindow(); });
  OnClick(m_rechargeBtn, [] { GoFirstRechargeWindow(); });
  OnClick(m_wealBtn, [] { GoPayingWindow(); });
  OnClick(m_mysticalShopBtn, [] { GoMysticalShopWindow(); });
  OnClick(m_shopMallBtn, [] { GoShopingWindow(); });
  OnClick(m_characterBtn, [this] { GoHeroWindow(); });
  OnClick(m_guildBtn, [this] { GoGuildWindow(); });
  OnClick(m_MailboxBtn, [] { OnClickMailboxNoBtn(); });
  OnClick(m_showChatBtn, [this] { ShowChatListen(); });
  OnClick(m_hideChatBtn, [this] { HideChatListen(); });
  OnClick(m_sevenActivitybtn, [] { SevenActivityListen(); });
  OnClick(m_leftFoldbtn, [this] { FoldLeftBtn(); });
  OnClick(m_godBtn, [] { GoGodWindow(); });
  OnClick(m_luckyBtn, [] { GoLuckyWindow(); });
  OnClick(m_rechargeRankBtn, [] { GoRechargeRankWindow(); });
  OnClick(m_diamondRankBtn, [] { GoDiamondRankWindow(); });
  OnClick(m_vipGiftBtn, [] { GoVipGiftWindow(); });
  OnClick(m_themeBtn, [] { GoFlickerThemeWindow(); });
  OnClick(m_fetterBtn, [this] { GoFetterWindow(); });
  OnClick(m_topUpgradeBtn, [] { GoTopUpgradeWindow(); });
  OnClick(m_everyGiftBtn, [] { HandleEveryGiftBtn(); });
  OnClick(m_wheelMgBtn, [] { QVWheelMG::CreatWindow(); });
  OnClick(m_marketBtn, [] { QVActivityPreferentialMarketWindow::Create(); });
  OnClick(m_MapBtn, [] { GoMapWindow(); });
  OnClick(m_rankbutton, [] { OnClickChartBtn(); });
  OnClick(m_sevenTargetBtn, [] { OnclickSevenTargetBtn(); });
  OnClick(m_quarterlyPassBtn, [] { GoQuarterlyPass(); });
  OnClick(m_noviceBonusBtn, [] { OnClickNoviceBonusBtn(); });
  OnClick(m_OpenEmoticonGo, [this] { OnClickOpenEmoticon(); });
  OnClick(m_userCenterBtn, [] { OnClickUserCenterBtn(); });
  OnClick(m_submitBugBtn, [] { GoSunmitBugWindow(); });
}

void QVCityMainScreen::GoSunmitBugWindow() { QVBugSubmitPanel::Create(); }

void QVCityMainScreen::SevenActivityListen() {
  if (!QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(10, true)) return;
  // Extra packages this level needs are offered first; the exchange waits for them.
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return;
  QVCharacterExchangeWindow::Create(QVCharacterExchangeWindow::E_EXCHANGE);
}

// Does the work that needs the widgets from Awake: binds taps, fills the labels, and brings red
// dots and activity buttons in line with state stored before this scene.
void QVCityMainScreen::Start() {
  BindButtons();
  UpdatePlayerData();
  if (uikit::UISprite* portrait = m_portrait.Get()) {
    if (QVAppManager::IsApCheck()) {
      portrait->set_spriteName(QVAppManager::GetReviewPortrait());
      Show(m_rechargeBtn, false);
    } else {
      portrait->set_spriteName(Player().GetPortrait());
    }
    // The widget takes its size from the current sprite, so this has to follow the choice of
    // portrait.
    portrait->MakePixelPerfect();
  }
  HttpMgr::HttpCmdRequest(kElfCenter, 0, false);
  PlaceRedPointAnchors();
  QVUISystem::SetResp(1);
  Show(MoveJoystick, QVSceneDataMgr::isJoystick());
  if (QVSceneDataMgr::m_BuildingCategory == QVSceneDataMgr::BuildingCategory::VxCenter) Show(m_taskbutton, false);
  // Unread chat from before this scene lights the new screen's dots.
  QVChattingDataMgr::SharedInstance()->IsRedShow();
  // Both ranking buttons start hidden, and the call to CheckAcitityBtns below turns one on if the
  // stored switches open it. In the opposite order an open button would be hidden again.
  Show(m_rechargeRankBtn, false);
  Show(m_diamondRankBtn, false);
  CheckAcitityBtns(QVLocalActivityDataMgr::Instance()->GetActivitySwitchInfo().get());
  QVCombatPowerUpdateWindow::FirstCreate();
  // The component check keeps a second QVRedPoint off the same button, and without a RedPoint
  // child none is added.
  if (GO* task = m_taskbutton.Get(); task && !task->GetComponent<QVRedPoint>())
    if (GO* marker = task->Find("RedPoint")) {
      auto* dot = task->AddComponent<QVRedPoint>();
      dot->view = marker;
      dot->key = QVRedPoint::RedKey::taskIcon;
      dot->setRedId(dot->key);
    }
}

// Runs on each return to the screen as well as on the first showing. It therefore subscribes
// afresh, refreshes whatever may have changed while the listeners were off, and restarts the
// countdowns.
void QVCityMainScreen::OnEnable() {
  // Stopping first leaves one clock routine running, even if an earlier one is still alive.
  StopCoroutine("BeiJingTimeRun");
  StartCoroutine("BeiJingTimeRun", BeiJingTimeRun());
  // OnDisable clears this set, so turning the screen off and on doesn't leave a handler subscribed
  // twice.
  auto& l = m_enabledListeners;
  l.Add<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, [](bool) {});
  l.Add<bool>(QVMacro::CST_CITY_HIDE_CAMERA, [this](bool hide) {
    if (GO* c = m_cityCamera.Get())
      if (auto* cam = c->GetComponent<engine::Camera>()) cam->set_enabled(!hide);
  });
  l.Add<>(QVMacro::CST_UPDATE_VIP_LV, [this] { UpdateVipLv(); });
  // The record changes its experience with this event too, the login's backpack
  // among others, which may land after the screen stands.
  l.Add<>(QVMacro::CST_UPDATE_PLAYER_DATA, [this] {
    UpdatePlayerData();
    ChangePlayerExpSprite();
  });
  l.Add<>(QVMacro::CST_CHARACTER_UPDATE_RED_POINT, [this] { UpdatePowerNumPve(); });
  l.Add<>(QVMacro::CST_UPDATE_TEAM_FORMATION, [this] { UpdatePowerNumPve(); });
  l.Add<>(QVMacro::CST_UIWINDOW_EMPTY_BY_CLOSE, [this] { UIWindowEmpty(); });
  l.Add<>(QVMacro::CST_UPDATE_TIRED, [this] { UpdateTired(); });
  // Leaving a battle refreshes the power figure, turns the city camera back on, starts the area's
  // music if it names one, and shows a badge that was earned meanwhile.
  l.Add<>(QVMacro::CST_BATTLE_CLOSE_SCENE, [this] {
    UpdatePowerNumPve();
    if (GO* c = m_cityCamera.Get())
      if (auto* cam = c->GetComponent<engine::Camera>()) cam->set_enabled(true);
    const auto* area = QVSceneDataMgr::SharedInstance()->GetCurrentAreaInfo();
    if (area && !area->m_bgmRes.empty()) QVSoundMgr::PlayBgMsc(area->m_bgmRes, true);
    ShowGetBadgeWindow();
  });
  l.Add<bool>(QVMacro::CAST_SHOW_QUARTERLY_RED, [this](bool show) { UpdatePassRed(show); });
  // Inside the creature centre the task button steps aside.
  l.Add<QVSceneDataMgr::BuildingCategory, bool>(QVMacro::SCENE_ENTER_ROOM,
                                                [this](QVSceneDataMgr::BuildingCategory, bool entering) {
                                                  Show(m_taskbutton, !entering);
                                                });

  ReplayRecordedFunctions();
  UpdatePowerNumPve();
  UpdateTired();
  QVCityLastChat::Create();
  SetRankBtn();
  // The shop and stamina countdowns resume from a stored remaining time and timestamp, so the time
  // the screen spent disabled counts as passed.
  CountDownMysticalShopTime();
  ChangePlayerExpSprite();
  SetChat();
  CountTiredTime();
  SetUiBySceneType();
  ShowGetBadgeWindow();
  IsShowReCharge();
  // The first visit after login from level 6 starts the pop-ups.
  if (Player().GetLv() > 5 && !QVActiveRechargeData::GetInstance()->m_isShowActive) QVNoticesWindow::Create();
  // An incense state that came while the screen was away reopens its window.
  if (QVInsData::GetInstance()->InsInfo) {
    // The state is cleared after the click so the next enable doesn't reopen the window. In an
    // area where incense can't burn, the refusal text appears and the state is cleared just the
    // same.
    InscenseClick();
    QVInsData::GetInstance()->InsInfo.reset();
  }
  ShowCityTaskPanel();
}

// A badge finished while a battle ran waits for the city.
void QVCityMainScreen::ShowGetBadgeWindow() {
  QVBadgeDataMgr* badges = QVBadgeDataMgr::GetInstance();
  const auto& waiting = badges->GetSelfBadgeInfo();
  if (!waiting) return;
  // The id is copied before ReleaseBadgeId because waiting is a reference into the store, and
  // releasing the badge empties what it refers to.
  const int64_t id = waiting->badgeId;
  badges->ReleaseBadgeId();
  protocol::BadgeInfo badge;
  badge.badgeId = static_cast<int32_t>(id);
  QVGetBadgeWindow::Create(badge);
}

// The tracker is created only if none stands, so enabling the screen again keeps the existing one
// and its state.
void QVCityMainScreen::ShowCityTaskPanel() {
  QVTaskController* tasks = QVTaskController::Get();
  if (!QVCityTaskWindow::getInstance()) QVCityTaskWindow::Create(tasks->getCurrentMainTesk());
  // The first screen of a login asks for the list the tracker shows.
  tasks->RequestListOnce();
}

void QVCityMainScreen::OnDisable() {
  m_enabledListeners.Clear();
  // A disabled object no longer runs its countdowns, so their flags go down too. With
  // m_tiredCounting left up, CountTiredTime would return early on the next enable; with
  // m_shopCounting left up, ShopLeftTime would report a countdown that isn't running.
  m_tiredCounting = false;
  m_shopCounting = false;
}

// Callbacks that hold a pointer to this screen are removed before the base class tears down, so a
// late event or reply can't reach a dead object.
void QVCityMainScreen::OnDestroy() {
  m_lifeListeners.Clear();
  m_replies.Stop();
  m_enabledListeners.Clear();
  QVCityMainUICtrl::OnDestroy();
  QVUISystemRun::Instance()->m_BackAttack = false;
  VxMapDataMgr::UnloadBundles();
}

// ---- labels ----

void QVCityMainScreen::UpdatePlayerData() {
  SetText(m_lvLabel, std::to_string(Player().GetLv()));
  // The name is the player's own typing: shown as typed, never as markup.
  SetText(m_nameLabel, uikit::EscapeMarkup(Player().GetName()));
  UpdateVipLv();
}

void QVCityMainScreen::UpdateVipLv() { SetText(m_vipLabel, std::to_string(Player().GetVipLv())); }

// The label shows the combat power of team 1, read afresh on each call, so changes to creatures
// and changes to the formation can share this handler.
void QVCityMainScreen::UpdatePowerNumPve() {
  SetText(m_powerLabel, std::to_string(QVTeamsData::SharedInstance()->GetTeamsCombatPower(1)));
}

// Bar and percentage come from the same fraction. The conversion to double comes before the
// division: 250 of 1000 gives 0.25 and "25%". The percentage is cut, not rounded, so 999 of 1000
// reads "99%" and "100%" means a full bar.
void QVCityMainScreen::ChangePlayerExpSprite() {
  const int32_t need = QVUserDataMgr::SharedInstance()->GetLvNeedExp(Player().GetLv());
  // Past the table (no need) the bar is full.
  const double fill = need > 0 ? std::clamp(static_cast<double>(Player().GetCurrExp()) / need, 0.0, 1.0) : 1.0;
  if (uikit::UISprite* s = m_palyerExpSprite.Get()) s->fillAmount = static_cast<float>(fill);
  SetText(m_playerExpLabel, std::to_string(static_cast<int>(fill * 100)) + "%");
}

// With 30 of 120 the label reads "30/120" and the bar fills to 0.25. A maximum of 0 draws a full
// bar, but doesn't count as full for the countdown check at the end.
void QVCityMainScreen::UpdateTired() {
  const int32_t tired = Player().GetTired();
  const int32_t max = QVUserDataMgr::SharedInstance()->GetMaxTired();
  SetText(m_tiredLabel, fmt::format("{}/{}", tired, max));
  if (uikit::UISprite* s = m_tiredSprite.Get())
    s->fillAmount = max > 0 ? std::clamp(static_cast<float>(tired) / max, 0.0f, 1.0f) : 1.0f;
  // Full fatigue ends a running countdown at once.
  if (m_tiredCounting && max > 0 && tired >= max) TiredCountDownEnds();
}

// Shows the button groups that fit the current area type, and changes nothing when there is no
// area.
void QVCityMainScreen::SetUiBySceneType() {
  const auto* area = QVSceneDataMgr::SharedInstance()->GetCurrentAreaInfo();
  if (!area) return;
  switch (area->m_areaType) {
    case 2: case 4: case 6: case 8:
      Show(m_cityRightBtns, false);
      Show(m_fieldRightBtns, true);
      if (GO* field = m_fieldRightBtns.Get()) {
        // A field panel already under the node is reused, inactive ones included, so coming back
        // to the field doesn't stack a second one.
        QVFieldStatePanel* panel = field->GetComponentInChildren<QVFieldStatePanel>(true);
        if (!panel) panel = QVFieldStatePanel::Create(field);
        if (panel) panel->Show();
      }
      break;
    case 5:
      for (const Handle* h : {&m_rightFunsPanel, &m_leftFunsPanel, &m_topFunsPanel, &m_friendFight, &m_taskbutton,
                              &m_cityRightBtns})
        Show(*h, false);
      // The lucky button's parent is the row of top buttons, so one call hides the whole row.
      if (GO* lucky = m_luckyBtn.Get()) lucky->parent()->SetActive(false);
      if (GO* field = m_fieldRightBtns.Get()) field->parent()->SetActive(false);
      break;
    default:
      Show(m_cityRightBtns, true);
      Show(m_fieldRightBtns, false);
  }
}

// ---- creatures, guild, bonds ----

bool QVCityMainScreen::IsRepeatSerdId(const QVCharacterDataMgr::CardList& cards, int64_t serialId) {
  return std::any_of(cards.begin(), cards.end(), [&](const auto& c) { return c->id == serialId; });
}

void QVCityMainScreen::OpenTeamPvpPanel() { HttpMgr::HttpCmdRequest(kTeamPvp, 0, true); }

// Collects the team's cards in slot order, counting slots from 1. Empty slots, ids of zero or
// less, and ids the creature store doesn't know are left out, so the result can be shorter than
// the team. With slots holding 5, 0 and 5, unique gives one card and otherwise there are two.
QVCharacterDataMgr::CardList QVCityMainScreen::PveCardPtrs(bool unique) const {
  QVCharacterDataMgr::CardList cards;
  const auto& team = QVTeamsData::SharedInstance()->GetPveTeamInfo();
  for (int32_t slot = 1; slot <= team.SlotCount(); ++slot) {
    auto it = team.m_heroList.find(slot);
    if (it == team.m_heroList.end() || it->second <= 0) continue;
    if (unique && IsRepeatSerdId(cards, it->second)) continue;
    if (auto card = QVCharacterDataMgr::SharedInstance()->GetPbCharacter(it->second)) cards.push_back(std::move(card));
  }
  return cards;
}

// Returns copies, so the list kept in m_pveCardList doesn't change when the store's cards do.
std::vector<protocol::Card> QVCityMainScreen::PveCards(bool unique) const {
  std::vector<protocol::Card> cards;
  for (const auto& card : PveCardPtrs(unique)) cards.push_back(*card);
  return cards;
}

void QVCityMainScreen::ElfUI() { OpenTeamWindow(); }

// Returns null after showing the hint when the team has no usable card. GoElfExpUI and
// GoElfMySelftUI test for that before choosing a page.
QVCharacterWindow* QVCityMainScreen::OpenTeamWindow() {
  const QVCharacterDataMgr::CardList team = PveCardPtrs(true);
  if (team.empty()) {
    QVPopupWindow::ShowPopupWindow(T("PLESSE_FORMATION"));
    return nullptr;
  }
  return QVCharacterWindow::Create(team, QVCharacterWindow::E_SPRITE);
}

void QVCityMainScreen::GoElfExpUI() {
  if (QVCharacterWindow* window = OpenTeamWindow()) window->GoExp();
}

void QVCityMainScreen::GoElfMySelftUI() {
  if (QVCharacterWindow* window = OpenTeamWindow()) window->GoMySelft();
}

void QVCityMainScreen::GoElfXGJSUI() {
  ElfUI();
  QVCharacterSetShowWindow::Create();
}

// The level comes from the function table and is used for both the check and the hint, so the
// number the player reads is the one that was applied.
void QVCityMainScreen::GuildUI() {
  const int lv = QVFunctionOpenDataMgr::GetInstance()->GetOpenFunctionLv(17);
  if (Player().GetLv() >= lv) return ShowUI("QVGuild");
  QVPopupWindow::ShowPopupWindow(uikit::Localization::Format("GUILD_NOT_OPEN", lv));
}

void QVCityMainScreen::GoFetterUI() {
  // The first query passes false and decides alone; the second, with true, is made only when the
  // function is closed.
  if (QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(21, false)) return ShowUI("QVFetters");
  QVFunctionOpen::GetInstance()->IsCheckFunctionOpen(21, true);
}

void QVCityMainScreen::PetRecover() {
  // Duplicates are kept here, so the request has an id for each filled slot whose card is known.
  // The reply handler rebuilds this list from the team instead of relying on what was sent.
  m_pveCardList = PveCards(false);
  protocol::CardResumeCS req;
  for (const protocol::Card& c : m_pveCardList) req.cardId.push_back(c.id);
  HttpMgr::HttpCmdRequest(kPetRecover, req, true);
}

// ---- replies ----

// The activity switches (7140) are the activities area's, refused or not.
void QVCityMainScreen::DeclareReplies() {
  // The key is kept as a pointer, so callers must pass string literals or text that lives as long
  // as the handlers. The translation is looked up when the reply arrives, not when the handler is
  // declared.
  auto toast = [](const char* key) {
    return [key] { QVPopupWindow::ShowPopupWindow(T(key)); };
  };
  m_replies.OnDone(1111, [] {})
      .OnDone(1422,
              [this] {
                // While the creature window is open this handler leaves the cards alone.
                if (QVUISystem::Instance()->IsOpening("QVCharacterWindow")) return;
                m_pveCardList = PveCards(false);
                for (const protocol::Card& c : m_pveCardList) QVCharacterDataMgr::SharedInstance()->SetPbCardRecover(c);
              })
      .On<protocol::ChangeFollowingPetSC>(2008,
                                          [](const protocol::ChangeFollowingPetSC& follow) {
                                            // The message can be about any player. Another
                                            // player's pet is passed to the scene if there is one
                                            // and ends there, so it can't overwrite the follower
                                            // id in our own record.
                                            if (follow.playerId != Player().GetId()) {
                                              if (QVSceneMgr::Instance) QVSceneMgr::Instance->ChangeOtherFollowPet(&follow);
                                              return;
                                            }
                                            // The entity may be missing, but the id still goes
                                            // into the record below.
                                            if (QVPlayerControllerEntity* self = QVPlayerControllerEntity::SharedInstance())
                                              self->ChangeFollowPet(follow.followingPetId);
                                            Player().SetFollowPetId(follow.followingPetId);
                                          })
      .OnDone(5003, toast("LIST_SUCCEED"))
      .OnDone(5203, toast("ADD_FRIEND_SUCCESS"))
      .OnDone(6003,
              [this] {
                // The handler takes the new portrait from the open settings window, not from the
                // reply. If that window has been closed, the current portrait is used again and
                // nothing visibly changes.
                QVSystemSettingWindow* setting = QVSystemSettingWindow::m_self;
                const std::string name = setting ? setting->m_portraitName : Player().GetPortrait();
                Player().SetPortrait(name);
                if (uikit::UISprite* p = m_portrait.Get()) p->set_spriteName(name);
                // The open settings window shows the new portrait too.
                if (uikit::UISprite* p = setting ? setting->m_accountPortrait.Get() : nullptr) p->set_spriteName(name);
                QVPopupWindow::ShowPopupWindow(T("MODIFY_PORTRAIT_SUCC"));
              })
      .OnDone(6004, [] {})
      .OnDone(7002, [this] { ChangePlayerExpSprite(); })
      .OnDone(7101,
              [] {
                if (QVRiskerShopWindow* shop = QVRiskerShopWindow::GetInstance()) shop->ShowVipShopBtn();
              })
      .OnDone(7108,
              [this] {
                // Purchased creatures still waiting to be shown come first; the end of their
                // sequence in NextShowCard calls the same panel. Without any, the panel follows at
                // once.
                if (!m_rechargeInstance || m_rechargeInstance->cards.empty()) ShowUpdateRechargePanel();
              })
      .OnDone(7112, [this] { QVEveryPackageWindow::OpenFromCity(); })
      .On<protocol::DiscountMallSC>(7144, [this](const protocol::DiscountMallSC& market) { ShowMarketBtn(&market); })
      .OnDone(7130, [this] { QVMythicalAnimalsWindow::CreateWindow(); })
      .OnDone(7401, [] { HttpMgr::HttpCmdRequest(kApOffer, 0, false); })
      .On<protocol::TargetActivityRedPointSC>(251106, [this](const protocol::TargetActivityRedPointSC& msg) {
        // This answers the request CheckAcitityBtns sends when it shows the button.
        if (GO* seven = m_sevenTargetBtn.Get())
          if (GO* dot = seven->Find("Background/RedPos")) dot->SetActive(msg.show);
      });
}

// ---- new-function windows ----

void QVCityMainScreen::StartCreateOpenWindow() {
  while (!m_openPanelList.empty() && !m_openPanelList.front()) m_openPanelList.erase(m_openPanelList.begin());
  // Windows destroyed while they waited have been dropped from the front by now, so the handle
  // taken below is a live one.
  if (m_openPanelList.empty()) return;
  QVFunctionOpen::GetInstance()->CleanRecordList();
  // The plain pointer is taken before the erase, which removes the handle but not the window it
  // refers to.
  GO* go = m_openPanelList.front().Get();
  m_openPanelList.erase(m_openPanelList.begin());
  go->SetActive(true);
  if (auto* window = go->GetComponent<QVFunctionOpenWindow>())
    QVFunctionOpenWindow::SendCreateSucces(window->m_functionOpenType);
  // While this flag is up ShowQueuedOpenWindows returns at once, so the windows appear one after
  // another.
  QVFunctionOpen::m_isShowFunctionOpenPanel = true;
}

// Windows for the whole batch are created first and then one is asked to show, so several modules
// opened together wait their turn.
void QVCityMainScreen::AnnounceOpenedFunctions(const std::vector<int32_t>& types) {
  for (int32_t type : types) QVFunctionOpenWindow::Create(type);
  ShowQueuedOpenWindows();
}

void QVCityMainScreen::ShowQueuedOpenWindows() {
  if (QVFunctionOpen::m_isShowFunctionOpenPanel) return;  // the one up asks for the next as it closes
  QVUIWindowMgr* windows = QVUIWindowMgr::SharedInstance();
  // Another open window also holds the queue back. It moves again through UIWindowEmpty when the
  // last window closes.
  if (windows && !windows->IsEmpty()) return;
  StartCreateOpenWindow();
}

void QVCityMainScreen::ReplayRecordedFunctions() {
  QVUIWindowMgr* windows = QVUIWindowMgr::SharedInstance();
  // With a window still open the recorded ids stay where they are, and UIWindowEmpty calls this
  // method again later.
  if (windows && !windows->IsEmpty()) return;
  QVFunctionOpen* open = QVFunctionOpen::GetInstance();
  if (!open->m_recordFunctionIdList.empty()) {
    // Modules opened while the screen was away or a battle ran get their windows now.
    const std::vector<int32_t> recorded = open->m_recordFunctionIdList;
    // These steps use a copy of the ids, because the stored list is emptied before the loop that
    // creates the windows.
    open->OpenFunctionListen(recorded);
    open->CleanRecordList();
    for (int32_t type : recorded) QVFunctionOpenWindow::Create(type);
  }
  ShowQueuedOpenWindows();
}

// Runs when the last window closes and offers what has been waiting: opened modules, then new
// bonds, then a possible summon. New bonds return early, so the summon question waits for a later
// closing.
void QVCityMainScreen::UIWindowEmpty() {
  ReplayRecordedFunctions();
  QVCharacterDataMgr* cards = QVCharacterDataMgr::SharedInstance();
  if (!cards->m_newFetterComingList.empty()) { QVNewFetterComingWindow::Create(cards->m_newFetterComingList); return; }
  if (cards->m_staHaveNewSummonCharacter) {
    // The flag goes down before the question is shown, so declining it doesn't bring the same
    // question back at the next closing.
    cards->m_staHaveNewSummonCharacter = false;
    QVQueryWindow::ShowQueryWindow(T("TIP"), T("NEW_SUMMON_CHARACTER_TIP"), T("QVLIGHTTEMPLE_TITLE_9"), "",
                                   [] { QVHeroesWindow::CreateAndShowSummonWindow(); }, nullptr);
  }
}

// ---- fold lists ----

void QVCityMainScreen::FoldBtnOnClick() {
  // The state flips before the slide begins, so a tap during the movement reverses it instead of
  // repeating it.
  if (m_foldBtnIsOn) {
    m_foldBtnIsOn = false;
    HideFoldBtnList();
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_CLOSE);
  } else {
    m_foldBtnIsOn = true;
    ShowFoldBtnList();
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_OPEN);
  }
}

// Slides both lists out from their nodes, then puts badges on the buttons whose flags are set.
// Dead handles are skipped but keep their number, which leaves a gap in the row instead of moving
// later buttons up.
void QVCityMainScreen::ShowFoldBtnList() {
  for (size_t i = 0; i < m_foldBtnsList.size(); ++i) {
    GO* b = m_foldBtnsList[i].Get();
    if (!b) continue;
    b->SetActive(true);
    const float n = static_cast<float>(i + 1);
    // Distance and speed both grow with the position, so the whole row arrives together. The third
    // button goes 330 at speed 2310 and the first 110 at 770, a seventh of a second for either.
    QVMoveTowards::Create(b, 770 * n, 0, {-110 * n, 0, 0}, [](GO*) {}, true);
  }
  for (size_t i = 0; i < m_rightBtnsList.size(); ++i) {
    GO* b = m_rightBtnsList[i].Get();
    if (!b) continue;
    b->SetActive(true);
    const float n = static_cast<float>(i + 1);
    // The same idea upwards, with 120 * n at speed 720 * n, which takes a sixth of a second.
    QVMoveTowards::Create(b, 720 * n, 0, {0, 120 * n, 0}, nullptr, true);
  }
  QVSetRedPoint* red = QVSetRedPoint::GetInstance();
  QVUISystem* ui = QVUISystem::Instance();
  QVUIDataMgr* data = QVUIDataMgr::Instance();
  // The badges are set from stored flags at this moment. A flag raised while the lists are folded
  // therefore shows at the next opening.
  if (GO* egg = m_egeBtn.Get(); egg && (data->GetIsCanEggs(0) || data->GetIsCanEggs(1)))
    red->SetCityRedPoint(RenPointStyle::E_REDPOINT_LIGHTTEAMPOPENBTN, egg, {37, -26, 0});
  if (GO* guild = m_guildBtn.Get(); guild && ui->m_guildRed)
    red->SetCityRedPoint(RenPointStyle::E_REDPOINT_GUILD, guild, {37, -26, 0});
  if (GO* hero = m_mainHeroBtn.Get(); hero && (ui->m_PotentialRed || ui->m_EquipMentRed))
    red->SetCityRedPoint(RenPointStyle::E_REDPOINT_CITYPLAYER, hero, {37, -26, 0});
  if (uikit::UISprite* bg = m_foldBtnBgSprite.Get()) bg->set_spriteName("hide_btn_bg");
  events::Messenger::Broadcast<>(QVMacro::CST_UPDATE_SPRITE_BTN_RED);
}

// Slides the buttons back to the origin and turns each off on arrival; turning them off at once
// would cut the movement short. The speed follows from the current offset, so a half-open list
// closes in the same time as an open one: a button at -220 moves at 1540 and one at -110 at 770.
void QVCityMainScreen::HideFoldBtnList() {
  auto back = [](GO* b, float speed) {
    b->SetActive(true);
    QVMoveTowards::Create(b, speed, 0, {0, 0, 0}, [](GO* arrived) { arrived->SetActive(false); }, true);
  };
  for (const Handle& h : m_foldBtnsList)
    if (GO* b = h.Get()) back(b, std::fabs(b->transform().localPosition.x) * 7);
  for (const Handle& h : m_rightBtnsList)
    if (GO* b = h.Get()) back(b, std::fabs(b->transform().localPosition.y) * 6);
  if (uikit::UISprite* bg = m_foldBtnBgSprite.Get()) bg->set_spriteName("show_btn_bg");
}

// m_isShowDefaultBottomRightBtn is true while the left list is folded, in spite of its name, and
// m_isFolded is given the same value. The two must change together.
void QVCityMainScreen::FoldLeftBtn() {
  if (m_isShowDefaultBottomRightBtn) {
    m_isShowDefaultBottomRightBtn = false;
    m_isFolded = false;
    ShowLeftFoldBtnList();
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_OPEN);
  } else {
    m_isShowDefaultBottomRightBtn = true;
    m_isFolded = true;
    HideLeftFoldBtnList();
    QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_CLOSE);
  }
}

// Folds the left list, not the lists behind m_foldBtn. It does nothing when the list is already
// folded, and unlike FoldLeftBtn it also raises m_foldCount.
void QVCityMainScreen::HideFoldBtn() {
  if (m_isShowDefaultBottomRightBtn) return;
  m_isShowDefaultBottomRightBtn = true;
  m_isFolded = true;
  ++m_foldCount;
  HideLeftFoldBtnList();
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_MENU_CLOSE);
}

// Must be called only for a folded list, because each target is counted from the button's current
// place. A button folded at -190 slides to 10, while a second call without folding would carry it
// on to 210. The state flag in FoldLeftBtn keeps the calls alternating.
void QVCityMainScreen::ShowLeftFoldBtnList() {
  for (size_t i = 0; i < m_dynamicBtnList.size(); ++i) {
    GO* b = m_dynamicBtnList[i].Get();
    if (!b) continue;
    b->SetActive(true);
    const engine::Vector3 p = b->transform().localPosition;
    QVMoveTowards::Create(b, 600, 1000.0f * static_cast<float>(i), {p.x + 200, p.y, 0}, [](GO*) {}, true);
  }
  if (GO* fold = m_leftFoldbtn.Get()) fold->transform().SetLocalEulerAngles({0, 0, 180});
  OnClick(m_sevenActivitybtn, [] { SevenActivityListen(); });
  OnClick(m_giftBagBtn, [] { DoGiftBagBtnEvent(); });
}

// The target here is a fixed x of -190, so the list folds to the same place from wherever its
// buttons are, even halfway through opening. Their heights are kept, since they stand in a column.
void QVCityMainScreen::HideLeftFoldBtnList() {
  for (const Handle& h : m_dynamicBtnList) {
    GO* b = h.Get();
    if (!b) continue;
    b->SetActive(true);
    const engine::Vector3 p = b->transform().localPosition;
    QVMoveTowards::Create(b, 2000, 0, {-190, p.y, 0}, [](GO* arrived) { arrived->SetActive(false); }, true);
  }
  if (GO* fold = m_leftFoldbtn.Get()) fold->transform().SetLocalEulerAngles({0, 0, 0});
}

// ---- clock and countdowns ----

std::string QVCityMainScreen::TimeLabel(double seconds) {
  // Hours are dropped and fractions cut: 3725 s reads "02:05" and 59.9 s reads "00:59".
  const int minutes = static_cast<int>(std::fmod(seconds / 60, 60));
  const int secs = static_cast<int>(std::fmod(seconds, 60));
  return fmt::format("{:02}:{:02}", minutes, secs);
}

std::string QVCityMainScreen::BeiJingTimeText() {
  const QVDateTime t = QVServerZoneDateTime(QVServerTime::GetLocalTime());
  // The GMT+8 text is a literal; the shift itself is made by QVServerZoneDateTime, so the two have
  // to agree.
  return fmt::format("GMT+8  {:04}.{:02}.{:02}  {:02}:{:02}:{:02}", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                     t.Second());
}

engine::Routine QVCityMainScreen::BeiJingTimeRun() {
  for (;;) {
    SetText(m_beiJingTimeLab, BeiJingTimeText());
    // The text is read from the server clock on each pass, so a late wake-up delays one update but
    // adds no lasting error.
    co_await engine::WaitForSeconds(1.0f);
  }
}

// May be called at any time: it starts nothing when no time remains, when a countdown already
// runs, or when the screen is inactive. In the last case OnEnable calls it again.
void QVCityMainScreen::CountTiredTime() {
  if (QVGetTiredData::GetInstance()->m_tiredRemainTime <= 0 || m_tiredCounting) return;
  if (!gameObject()->activeInHierarchy()) return;
  StartCoroutine("CountDownTiredTime", CountDownTiredTime());
}

void QVCityMainScreen::SendTiredTime() { HttpMgr::HttpCmdRequest(kGetTired, 0, true); }

// Ends the countdown from outside, when stamina fills up before the time is over. The routine has
// the same closing steps of its own, since there it can simply return.
void QVCityMainScreen::TiredCountDownEnds() {
  QVGetTiredData* tired = QVGetTiredData::GetInstance();
  tired->m_lastTime = Now();
  SendTiredTime();
  // With zero stored here CountTiredTime starts nothing until a new remaining time has been set.
  tired->m_tiredRemainTime = 0;
  SetText(m_remainTiredLabel, "");
  m_tiredCounting = false;
  StopCoroutine("CountDownTiredTime");
}

engine::Routine QVCityMainScreen::CountDownTiredTime() {
  // The flag goes up before the first wait, so further calls to CountTiredTime during that frame
  // don't start a second routine.
  m_tiredCounting = true;
  co_await engine::NextFrame();
  QVGetTiredData* tired = QVGetTiredData::GetInstance();
  for (;;) {
    const int32_t max = QVUserDataMgr::SharedInstance()->GetMaxTired();
    // A maximum of 0 must not count as full, or any stamina value would end the countdown at once.
    const bool full = max > 0 && Player().GetTired() >= max;
    const float elapsed = Now() - tired->m_lastTime;
    if (!full && elapsed < static_cast<float>(tired->m_tiredRemainTime)) {
      const double left = tired->m_tiredRemainTime - elapsed;
      SetText(m_remainTiredLabel, TimeLabel(left));
      // Waits just until the next whole second. With 12.4 s left the label reads "00:12" and the
      // wait is 0.4 s. The floor of 0.001 matters when exactly 12 s are left: the fraction is then
      // 0, and a tiny wait takes the count just below 12, so the label moves on to "00:11".
      co_await engine::WaitForSecondsRealtime(std::max(static_cast<float>(left - std::floor(left)), 0.001f));
      continue;
    }
    // Full fatigue or a due point: the server tells the next wait.
    m_tiredCounting = false;
    tired->m_lastTime = Now();
    SendTiredTime();
    tired->m_tiredRemainTime = 0;
    SetText(m_remainTiredLabel, "");
    co_return;
  }
}

// Shows the button while the shop has time left, even if the screen is inactive and the countdown
// itself has to wait for the next enable.
void QVCityMainScreen::CountDownMysticalShopTime() {
  if (QVMysticalShopData::GetInstance()->m_mysticalRemainTime <= 0) return;
  Show(m_mysticalShopBtn, true);
  RepositionTopGrid();
  if (!gameObject()->activeInHierarchy()) return;
  // A running wait was computed from the earlier remaining time, so it is replaced when a new push
  // arrives; otherwise the button would vanish at the old moment.
  StopCoroutine("CountDownShopTime");
  StartCoroutine("CountDownShopTime", CountDownShopTime());
}

// Subtracts the time since the shop's timestamp: 30 s announced 10 s ago leaves 20. The result
// doesn't go below 0, and it is 0 whenever no countdown runs, whatever the store still holds.
float QVCityMainScreen::ShopLeftTime() const {
  if (!m_shopCounting) return 0;
  const QVMysticalShopData* shop = QVMysticalShopData::GetInstance();
  return std::max(0.0f, static_cast<float>(shop->m_mysticalRemainTime) - (Now() - shop->m_lastMysticalTime));
}

// Sleeps once for the whole remaining time, as nothing here has to be redrawn each second. Time
// already used up skips the wait and hides the button right away.
engine::Routine QVCityMainScreen::CountDownShopTime() {
  m_shopCounting = true;
  QVMysticalShopData* shop = QVMysticalShopData::GetInstance();
  const float left = static_cast<float>(shop->m_mysticalRemainTime) - (Now() - shop->m_lastMysticalTime);
  if (left > 0) co_await engine::WaitForSecondsRealtime(left);
  m_shopCounting = false;
  shop->m_lastMysticalTime = Now();
  Show(m_mysticalShopBtn, false);
  // Zeroed so the next OnEnable doesn't show the button of a finished shop again.
  shop->m_mysticalRemainTime = 0;
  RepositionTopGrid();
}

// ---- activity entries ----

void QVCityMainScreen::RepositionTopGrid() {
  if (GO* g = m_topBtnsGrid.Get())
    if (auto* grid = g->GetComponent<uikit::UIGrid>()) grid->Reposition();
}

// Applies the activity switches to their buttons. A null info changes nothing, and a type that is
// missing from the list leaves its button as it was, which is why Start hides the two ranking
// buttons beforehand.
void QVCityMainScreen::CheckAcitityBtns(protocol::ActSwitchSC* info) {
  if (!info) return;
  const bool review = QVAppManager::IsApCheck();
  const bool level = LevelReaches("ACTIVITY_OPEN_LV");
  for (protocol::ActSwitchInfo& entry : info->actSwitchInfo) {
    // This writes into the caller's own data, and Start passes the stored switches. Whoever reads
    // them later in review mode finds them closed too.
    if (review) entry.isOpen = false;
    // Most entries also need the event level; types 28 and 30 follow their switch alone.
    const bool gated = level && entry.isOpen;
    switch (entry.type) {
      case 28: Show(m_vipGiftBtn, entry.isOpen); break;
      case 29: Show(m_flashMythBtn, gated); break;
      case 30: Show(m_luckyBtn, entry.isOpen); break;
      case 32: Show(m_godBtn, gated); break;
      case 34: Show(m_themeBtn, gated); break;
      case 36: Show(m_rechargeRankBtn, gated); break;
      case 37: Show(m_diamondRankBtn, gated); break;
      case 49: {
        const bool shown = !review && gated;
        Show(m_sevenTargetBtn, shown);
        // The button's red dot isn't part of the switches, so it is asked for separately and set
        // when reply 251106 comes.
        if (shown) HttpMgr::HttpCmdRequest(kSevenTargetRed, 0, true);
        break;
      }
      case 55: Show(m_quarterlyPassBtn, !review && gated); break;
      default: break;
    }
  }
  // The grid closes the gaps left by hidden buttons, so one pass after the last change is enough.
  RepositionTopGrid();
}

// Review mode returns before touching the button, which Start has hidden there.
void QVCityMainScreen::IsShowReCharge() {
  if (QVAppManager::IsApCheck()) return;
  Show(m_rechargeBtn, QVFirstRechargeData::GetInstance()->IsShowFirstBtn());
  RepositionTopGrid();
}

namespace {

// The purchase's creature in the get-creature window; both answers go on with
// `next` on the city screen still standing. False when the window cannot open.
bool ShowPurchasedCard(const protocol::Card& card, void (QVCityMainScreen::*next)()) {
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(card.cardId);
  // A species without a row costs only its name: the window still opens, with an empty one.
  if (!species) engine::Debug::LogWarning("QVCityMainUICtrl: purchased species " + std::to_string(card.cardId) + " has no row");
  // The city screen is looked up when the player answers, not captured now, because it may have
  // been destroyed while the window stood open.
  auto goOn = [next] {
    if (QVCityMainScreen* city = QVCityMainScreen::Get()) (city->*next)();
  };
  return QVGetCharacterWindow::Create(card, species ? species->m_name : std::string(), goOn, goOn) != nullptr;
}

}  // namespace

// Starts the sequence after a purchase: first creature, second creature, then the recharge panel.
// With nothing to show it goes straight to the panel.
void QVCityMainScreen::DelayShowCard() {
  if (!m_rechargeInstance || m_rechargeInstance->cards.empty()) return ShowUpdateRechargePanel();
  // A window that cannot open does not hold up the sequence.
  if (!ShowPurchasedCard(m_rechargeInstance->cards.front(), &QVCityMainScreen::NextShowCard)) NextShowCard();
}

void QVCityMainScreen::NextShowCard() {
  // Exactly two creatures: the second follows; a longer list shows only its first.
  if (m_rechargeInstance && m_rechargeInstance->cards.size() == 2) {
    // Copied first, because the reset on the next line frees the list that holds it.
    const protocol::Card second = m_rechargeInstance->cards[1];
    m_rechargeInstance.reset();
    // When this window opens, its answer leads on to the recharge panel. When it can't open,
    // control falls through to the lines below and the panel comes at once.
    if (ShowPurchasedCard(second, &QVCityMainScreen::ShowUpdateRechargePanel)) return;
  }
  m_rechargeInstance.reset();
  ShowUpdateRechargePanel();
}

// Last step of the purchase sequence, also reached directly from reply 7108. It clears leftover
// creatures, then either offers the first recharge again or, once that offer is over, hides its
// button and hands on to the next activity window.
void QVCityMainScreen::ShowUpdateRechargePanel() {
  m_rechargeInstance.reset();
  // A new first-pay state replaces the open window rather than stacking a
  // second one over it.
  if (QVFirstRechargeWindow* open = QVFirstRechargeWindow::GetInstance()) engine::DestroyImmediate(open->gameObject());
  if (!QVFirstRechargeData::GetInstance()->IsShowFirstBtn()) {
    Show(m_rechargeBtn, false);
    RepositionTopGrid();
    QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel();
    return;
  }
  QVFirstRechargeWindow::Create();
}

// ---- red dots ----

void QVCityMainScreen::PlaceRedPointAnchors() {
  // Hooks the red-dot store, which outlives scenes, to this scene's anchors. Existing badges are
  // moved or remade on the first four, and the stored mail and activity flags then light their
  // own.
  QVUISystem* ui = QVUISystem::Instance();
  QVSetRedPoint* red = QVSetRedPoint::GetInstance();
  for (int i = 0; i < 4 && i < static_cast<int>(PointTran.size()); ++i) {
    ui->m_PointTran[static_cast<size_t>(i)] = PointTran[static_cast<size_t>(i)];
    const auto style = static_cast<RenPointStyle>(i + 1);
    auto it = red->RedPoint.find(style);
    // A style without an entry has had no badge so far, so none is made for it here; only a known
    // badge is moved or replaced.
    if (it == red->RedPoint.end()) continue;
    GO* anchor = PointTran[static_cast<size_t>(i)].Get();
    // A badge destroyed with the previous scene is made again.
    if (!it->second && anchor) it->second = engine::Handle<GO>(red->GetRedPoint(anchor, {0, 0, 0}));
    if (GO* badge = it->second.Get(); badge && anchor) {
      badge->SetParent(anchor, false);
      badge->transform().localPosition = {0, 0, 0};
      badge->transform().localScale = {1, 1, 1};
    }
  }
  GO* mailbox = m_MailboxBtn.Get();
  // Has to follow the loop, which has just written PointTran[0] into slot 0. The mailbox's own
  // anchor replaces it here, or an empty handle if the mailbox has none.
  ui->m_PointTran[0] = Handle(mailbox ? mailbox->Find("RedPos") : nullptr);
  ui->m_PointTran[4] = m_guildBtn;
  ui->m_PointTran[5] = m_mainHeroBtn;
  // These flags may have been raised before this screen existed, when there was no button to put
  // the badge on.
  if (ui->m_MailBoxRed) SetMailboxRed();
  if (ui->m_isRedActivity)
    if (GO* activity = m_activityBtn.Get())
      if (GO* pos = activity->Find("Background/RedPos"))
        red->SetCityRedPoint(RenPointStyle::E_REDPOINT_ACTIVITYING, pos, {3, -17, 0});
}

void QVCityMainScreen::SetMailboxRed() {
  if (GO* mailbox = m_MailboxBtn.Get())
    if (GO* pos = mailbox->Find("RedPos"))
      QVSetRedPoint::GetInstance()->SetCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX, pos, {23, 12, 0});
}

// The chat button and the button that brings back the ticker each have a dot, and both are set
// together so they can't disagree.
void QVCityMainScreen::ChatIsHaveRed(bool show) {
  Show(ChatRedPoint1, show);
  Show(ChatRedPoint2, show);
}

void QVCityMainScreen::UpdatePassRed(bool show) { Show(m_passRed, show); }

// ---- chat ticker ----

namespace {
void SetPanelAlpha(GO* go, float alpha) {
  if (auto* panel = go ? go->GetComponent<uikit::UIPanel>() : nullptr) panel->alpha = alpha;
}
}  // namespace

// The choice is stored in the chat data, so the next city screen starts with it. The button that
// opens the ticker gives way to the part that holds the closing one.
void QVCityMainScreen::ShowChatListen() {
  QVChattingDataMgr::SharedInstance()->IsShowChatState = true;
  Show(m_showChatState, true);
  Show(m_showChatBtn, false);
  SetPanelAlpha(m_chatWindow.Get(), 1.0f);
}

void QVCityMainScreen::HideChatListen() {
  QVChattingDataMgr::SharedInstance()->IsShowChatState = false;
  Show(m_showChatState, false);
  Show(m_showChatBtn, true);
  // The ticker is made transparent instead of inactive, so its object stays active while hidden
  // and showing it again needs only the alpha.
  SetPanelAlpha(m_chatWindow.Get(), 0.0f);
}

void QVCityMainScreen::SetChat() {
  // OnEnable creates the ticker before calling this, so the handle is filled for the alpha changes
  // above. If there is no ticker, the old handle is kept and SetPanelAlpha ignores a dead one.
  if (QVCityLastChat* ticker = QVCityLastChat::GetInstance()) m_chatWindow = ticker->gameObject();
  const bool on = QVChattingDataMgr::SharedInstance()->IsShowChatState;
  Show(m_showChatState, on);
  Show(m_showChatBtn, !on);
}

// Adds the dot at most once: an existing dot, a missing button, or no reason from the friend data
// each end the call.
void QVCityMainScreen::RedPointRemind() {
  if (m_friendBtnRedPoint || !m_friendBtn || !QVFriendDataManager::GetInstance()->IsFriendBtnRedPoint()) return;
  m_friendBtnRedPoint = QVSetRedPoint::GetInstance()->InitOperationRedPoint(m_friendBtn.Get(), {40, -22, 0});
}

void QVCityMainScreen::DestroyFriendBtnRedPoint() {
  if (m_friendBtnRedPoint) engine::Destroy(m_friendBtnRedPoint.Get());
  // The handle is emptied at once instead of waiting for the object to go, so a following
  // RedPointRemind sees no dot and can make a new one.
  m_friendBtnRedPoint = {};
}

// Can be called repeatedly; a dot that already stands is kept.
void QVCityMainScreen::AddFoldBtnRedPoint() {
  if (m_foldBtnRedPoint || !m_foldBtn) return;
  m_foldBtnRedPoint = QVSetRedPoint::GetInstance()->InitOperationRedPoint(m_foldBtn.Get(), {28, 34, 0});
}

void QVCityMainScreen::RemoveFoldBtnRedPoint() {
  if (m_foldBtnRedPoint) engine::Destroy(m_foldBtnRedPoint.Get());
  // Emptied for the same reason as the friend dot, so AddFoldBtnRedPoint works straight after a
  // removal.
  m_foldBtnRedPoint = {};
}
