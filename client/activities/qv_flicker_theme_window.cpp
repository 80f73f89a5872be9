/*
 * Runs the themed creature event: asks the server for it, builds one cell and one model per
 * creature, and claims the chosen one. Create opens the window and Show sends the request; Init
 * fills the window when the reply comes, with the first creature chosen. m_CurrentShowPet names
 * the creature the buttons act on, and Entry finds its state in m_ThemeList, which a claim reply
 * replaces through UpdateItem. A claim goes from OnReceiveReward, through a question where
 * ConfirmText gives one, to ConfirmReceive. The reply handlers are set in Awake and stay until
 * OnDestroy.
 */
#include "client/activities/qv_flicker_theme_window.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_utils.h"
#include "client/protocol/codec.h"

#include <algorithm>

#include "client/core/qv_character_anim_name.h"
#include "client/shop/qv_shop_money.h"
#include "client/ui/qv_widget_paths.h"
#include "client/activities/qv_popup_chain.h"
#include "client/app/qv_app_manager.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_skill_show_window.h"
#include "client/net/http_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_system.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/engine/scheduler.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"

namespace {

using GO = engine::GameObject;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;
using events::Messenger;
using uikit::Localization;

// kInfo and kClaim are sent by this window and answered under the same number. kCards is only
// listened for here, to show the card of a creature that was just gained.
constexpr int32_t kInfo = 7420, kClaim = 7421, kCards = 1401;

using qvui::Reposition;

// A server picture name used as a plain file name only.
bool PlainName(const std::string& name) {
  // Empty names, both kinds of slash and a double dot are refused: "pet_12" passes, "ui/pet_12"
  // and "..pet" do not. Callers pass an absent name as an empty string, so a refused or absent
  // name simply leaves the picture as it was.
  return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

QVFlickerThemeWindow* QVFlickerThemeWindow::Create() {
  if (QVAppManager::IsApCheck()) return nullptr;
  const QVPlayer* player = QVPlayer::sharedInstance();
  // A missing player counts as below the level gate, so the level is not read through a null
  // pointer.
  if (!player || player->GetLv() < QVUtils::ParseInt(qvui::T("ACTIVITY_OPEN_LV"))) return nullptr;
  auto* win = qvui::OpenStackWindow<QVFlickerThemeWindow>(kAsset, QVWindowID::E_WINDOW_ID_FLICKER_THEME_WINDOW,
                                                          "QVFlickerThemeWindow");
  // The window opens without content; Show only sends the request, and the content follows in
  // Init.
  if (win) win->Show();
  return win;
}

std::optional<std::string> QVFlickerThemeWindow::ConfirmText(int actType, int received, const std::string& name,
                                                             float totalNeedNum) {
  // The whole amount comes in the same unit as the amount still to pay.
  const std::string total = shopui::Money(static_cast<double>(totalNeedNum));
  // Type 3 asks with the total until two creatures are received, then claims without asking. Type
  // 2 names the total at the first claim (received 0), uses the shorter question at the second
  // (received 1), and gives an empty text from then on. Only nullopt skips the dialog; an empty
  // string still opens it.
  switch (actType) {
    case 3:
      if (received >= 2) return std::nullopt;
      return Localization::Format("ACTIVITY_TITLE_590", name, total);
    case 2:
      if (received == 0) return Localization::Format("ACTIVITY_TITLE_589", name, std::string("1"), total);
      if (received == 1) return Localization::Format("ACTIVITY_TITLE_588", name);
      return std::string();
    case 1: return Localization::Format("ACTIVITY_TITLE_588", name);
    default: return std::string();
  }
}

void QVFlickerThemeWindow::Awake() {
  GO* root = gameObject();
  // The nodes are looked up by name under the window's root, so renaming one in the asset means
  // changing its string here too.
  bgTexture = qvui::TextureAt(root, "BgTexture");
  closeBtn = qvui::At(root, "CloseBtn");
  receiveRewardBtn = qvui::At(root, "ReceiveRewardBtn");
  checkaBilityBtn = qvui::At(root, "CheckaBilityBtn");
  checkSkillBtn = qvui::At(root, "CheckSkillBtn");
  chooseGrid = qvui::At(root, "ChooseGrid");
  choosePetItem = qvui::At(root, "ChooseItem");
  rewardGrid = qvui::At(root, "RewardGrid");
  choosePet = qvui::At(root, "ChoosePet");
  petCreatePoint = qvui::At(root, "PetCreatePoint");
  // The button's sprite and collider are fetched once here; SetButtonState later changes them
  // together, so the look and the response to taps agree.
  if (GO* b = receiveRewardBtn.Get()) {
    receiveBtnSprite = b->GetComponent<uikit::UISprite>();
    receiveCollider = b->GetComponent<uikit::BoxCollider>();
  }
  rewardLabel = qvui::LabelAt(root, "ReceiveRewardBtn/Label");
  overTimeLabel = qvui::LabelAt(root, "OverTimeLabel");
  desLabel = qvui::LabelAt(root, "DesLabel");

  qvui::OnClick(closeBtn.Get(), [](GO*) {
    QVCheckActivityPanelMgr::GetInstance()->OpenNextActivityPanel();
    QVUIWindowMgr::CloseWindow(QVWindowID::E_WINDOW_ID_FLICKER_THEME_WINDOW);
  });
  qvui::OnClick(receiveRewardBtn.Get(), [this](GO*) { OnReceiveReward(); });
  qvui::OnClick(checkaBilityBtn.Get(), [this](GO*) { OnCheckBility(); });
  qvui::OnClick(checkSkillBtn.Get(), [this](GO*) { OnCheckSkill(); });
  if (auto* l = uikit::UIEventListener::Get(choosePet.Get()))
    l->onDrag = [this](GO*, uikit::Vector2 delta) { OnDragPet(delta.x); };
  // Replies are handled while hidden below another window too.
  m_replies.On<protocol::ThemespriteInfoSC>(kInfo, [this](const protocol::ThemespriteInfoSC& info) { Init(info); })
      .Always(kClaim, [this] { m_claiming = false; })
      .On<protocol::GetThemespriteSC>(kClaim, [this](const protocol::GetThemespriteSC& msg) { UpdateItem(msg.themesprites); })
      .On<protocol::GetCardsSC>(kCards,
                                [this](const protocol::GetCardsSC& cards) {
                                  if (!cards.isAdd) return;
                                  auto it = std::find_if(cards.cards.begin(), cards.cards.end(), [this](const protocol::Card& c) {
                                    return c.cardId == m_CurrentShowPet;
                                  });
                                  if (it != cards.cards.end()) QVGetCharacterWindow::CreateAndHideFreeBtn(*it, "", nullptr);
                                })
      .Listen(this);
  // Claims stay off until a creature's state turns them on.
  if (uikit::BoxCollider* c = receiveCollider.Get()) c->set_enabled(false);
  if (uikit::UISprite* s = receiveBtnSprite.Get()) s->SetGray();
}

void QVFlickerThemeWindow::OnEnable() {
  // The panel message is sent with true on every enable, and with false only in OnDestroy.
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, true);
  // On the first enable the map is still empty, as Init fills it after the reply. Later enables
  // put the models back on their looping idle animation.
  for (auto& [id, model] : m_PetAvatarDict)
    if (GO* m = model.Get()) QVModelUtils::PlayAnimation(m, QVCharacterAnimName::IDLE, true);
}

void QVFlickerThemeWindow::Start() {
  // Both times start equal, so the countdown in Update measures from this moment.
  m_currentTime = m_lastTime = engine::Time::realtimeSinceStartup();
  SetWantsEveryFrame(true);
}

void QVFlickerThemeWindow::Update() {
  m_currentTime = engine::Time::realtimeSinceStartup();
  // The label is rewritten only when the tick helper reports a change, not on every frame.
  if (QVTickRealSeconds(m_lastTime, m_leftTime)) ShowLeftTime(m_leftTime);
}

void QVFlickerThemeWindow::OnDestroy() {
  // The reply handlers capture this, so they have to stop before the window goes.
  m_replies.Stop();
  Messenger::Broadcast<bool>(QVMacro::CST_HIDE_CURRENCY_PANEL, false);
}

void QVFlickerThemeWindow::Show() { HttpMgr::HttpCmdWaitingRequest(kInfo, 0); }

void QVFlickerThemeWindow::ShowLeftTime(int t) {
  uikit::UILabel* label = overTimeLabel.Get();
  if (!label) return;
  if (t < 1) return label->set_text(qvui::T("ACTIVITY_END"));
  // Each unit is what the larger one leaves over: 93784 seconds give 1 day, 2 hours, 3 minutes and
  // 4 seconds. Below one second the end text has already been set above.
  label->set_text("   " + Localization::Format("ACTIVITY_TITLE_321", std::to_string(t / 86400),
                                               std::to_string(t % 86400 / 3600), std::to_string(t % 3600 / 60),
                                               std::to_string(t % 60)));
}

const protocol::Themesprite* QVFlickerThemeWindow::Entry(int petId) const {
  auto it = std::find_if(m_ThemeList.begin(), m_ThemeList.end(),
                         [petId](const protocol::Themesprite& t) { return t.petId == petId; });
  // The pointer leads into m_ThemeList and is valid only until Init or UpdateItem replaces that
  // list, so use it at once and don't store it.
  return it == m_ThemeList.end() ? nullptr : &*it;
}

void QVFlickerThemeWindow::Init(const protocol::ThemespriteInfoSC& info) {
  // The whole reply is kept because OnReceiveReward later needs its actType. The creatures are
  // also copied to m_ThemeList, which is the copy that claim replies refresh.
  m_ThemeInfo = info;
  m_ThemeList = info.themesprites;
  m_leftTime = info.surplusTime;
  ShowLeftTime(m_leftTime);
  const std::string banner = info.actBanner.value_or("");
  if (PlainName(banner))
    if (auto picture = QVFileUtils::CreateTextureFromFile(banner + ".png", false))
      if (uikit::UITexture* t = bgTexture.Get()) t->mainTexture = picture->name;
  // The server's colour tags are dropped (its text never drives the label's
  // markup), so the player reads the plain words.
  if (uikit::UILabel* d = desLabel.Get())
    d->set_text(uikit::EscapeMarkup(uikit::StripMarkup(info.description.value_or(""))));

  // Every reply builds the cells and models anew.
  qvui::ClearChildren(chooseGrid.Get());
  qvui::ClearChildren(petCreatePoint.Get());
  // The maps hold handles to the cells' effects and the models just cleared, so they are emptied
  // together with the grids.
  m_ChooseEffDict.clear();
  m_PetAvatarDict.clear();
  m_PetIdList.clear();
  bool modelMissing = false;
  for (size_t i = 0; i < m_ThemeList.size(); ++i) {
    const protocol::Themesprite& entry = m_ThemeList[i];
    GO* cell = choosePetItem ? engine::Instantiate(choosePetItem.Get(), chooseGrid.Get()) : nullptr;
    if (!cell) continue;
    if (GO* fx = qvui::InstantiateAsset(kEffect, "QVFlickerThemeWindow", cell)) {
      // Only the first cell's effect and the first model start visible, matching m_CurrentShowPet,
      // which is set to the first entry below.
      fx->SetActive(i == 0);
      m_ChooseEffDict[entry.petId] = fx;
    }
    cell->transform().localScale = engine::Vector3::one();
    cell->transform().localPosition = engine::Vector3{};
    // The cell's name carries the creature's id; OnClickItem parses it back to learn which cell
    // was tapped.
    cell->set_name(std::to_string(entry.petId));
    const std::string image = entry.adImage.value_or("");
    if (PlainName(image))
      if (auto picture = QVFileUtils::CreateTextureFromFile(image + ".png", false))
        if (uikit::UITexture* bg = qvui::TextureAt(cell, "Bg")) bg->mainTexture = picture->name;
    cell->SetActive(true);
    qvui::OnClick(cell, [this](GO* go) { OnClickItem(go); });
    GO* model = QVAvatarMgr::SharedInstance()->CreateAvatarWithEffects(entry.petId);
    if (!model) {
      modelMissing = true;
      // The cell stays usable without its model: SwitchItem goes by id and skips what the map
      // lacks.
      continue;
    }
    model->SetParent(petCreatePoint.Get(), false);
    model->transform().localPosition = engine::Vector3{};
    model->transform().localScale = engine::Vector3{150, 150, 150};
    model->SetActive(i == 0);
    // If an id comes twice, the map keeps the first model, so the one made visible at the start is
    // also the one SwitchItem hides later.
    if (!m_PetAvatarDict.count(entry.petId)) {
      m_PetAvatarDict[entry.petId] = model;
      m_PetIdList.push_back(entry.petId);
    }
  }
  // One check after the loop covers all missing models, instead of one check per creature.
  if (modelMissing) QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload();
  if (m_ThemeList.empty()) {
    // Nothing to choose: no cell, and the claim stays off.
    engine::Debug::LogWarning("QVFlickerThemeWindow: the event has no creature");
    SetButtonState(m_RewardState_0, 0);
    UpdateRewardItem({});
  } else {
    const protocol::Themesprite& first = m_ThemeList.front();
    m_CurrentShowPet = first.petId;
    UpdateRewardItem(first.dropItems ? first.dropItems->rewardItems : std::vector<protocol::ItemMsg>{});
    SetButtonState(first.status, first.needNum);
  }
  Reposition(chooseGrid.Get());
  gameObject()->SetActive(true);
}

void QVFlickerThemeWindow::OnClickItem(GO* cell) {
  if (cell) SwitchItem(QVUtils::ParseInt(cell->name()));
}

void QVFlickerThemeWindow::SwitchItem(int petId) {
  // Tapping the chosen creature again changes nothing, so its model keeps the angle the player
  // dragged it to.
  if (petId == m_CurrentShowPet) return;
  for (auto& [id, fx] : m_ChooseEffDict)
    if (GO* f = fx.Get()) f->SetActive(id == petId);
  // Dragging turns the shared parent and not the model, so without this reset the next creature
  // would appear at the last one's angle.
  if (GO* p = petCreatePoint.Get()) p->transform().localRotation = engine::Quaternion{};
  for (auto& [id, model] : m_PetAvatarDict) {
    GO* m = model.Get();
    if (!m) continue;
    m->SetActive(id == petId);
    if (id == petId) QVModelUtils::PlayAnimation(m, QVCharacterAnimName::IDLE, true);
  }
  // The chosen creature is the current one even without a model, so the
  // buttons act on the creature whose state is shown.
  m_CurrentShowPet = petId;
  // If the id is not in the list, the button and the rewards stay as they were.
  if (const protocol::Themesprite* entry = Entry(petId)) {
    SetButtonState(entry->status, entry->needNum);
    UpdateRewardItem(entry->dropItems ? entry->dropItems->rewardItems : std::vector<protocol::ItemMsg>{});
  }
}

void QVFlickerThemeWindow::SetButtonState(int status, float needNum) {
  uikit::UISprite* sprite = receiveBtnSprite.Get();
  uikit::BoxCollider* collider = receiveCollider.Get();
  uikit::UILabel* label = rewardLabel.Get();
  std::string text;
  // An unknown status returns before any widget is touched, so the button keeps its last look.
  // States 1 (claim) and 2 (pay) leave it tappable, and 2 also puts the price from needNum on the
  // label; 0 and 3 turn it grey and switch the collider off.
  switch (status) {
    case m_RewardState_0: text = qvui::T("ACTIVITY_TITLE_587"); break;
    case m_RewardState_3: text = qvui::T("HAD_RECEIVED"); break;
    case m_RewardState_1: text = qvui::T("PROMPTLY_GET"); break;
    case m_RewardState_2: text = Localization::Format("PROMPTLY_PAY", shopui::Money(static_cast<double>(needNum))); break;
    default: return;
  }
  const bool on = status == m_RewardState_1 || status == m_RewardState_2;
  if (sprite) {
    if (on) {
      sprite->ResetOriginAtlas();
      sprite->color = uikit::Color::white();
    } else {
      sprite->SetGray();
    }
  }
  if (collider) collider->set_enabled(on);
  if (label) label->set_text(text);
}

void QVFlickerThemeWindow::UpdateRewardItem(const std::vector<protocol::ItemMsg>& items) {
  GO* grid = rewardGrid.Get();
  // Dead handles are dropped first, because the loops below use the remaining slots without a null
  // check.
  m_SlotList.erase(std::remove_if(m_SlotList.begin(), m_SlotList.end(), [](const auto& h) { return !h; }),
                   m_SlotList.end());
  for (size_t i = 0; i < items.size(); ++i) {
    auto item = std::make_shared<protocol::ItemMsg>(items[i]);
    // Slots are reused before new ones are made. With five slots and three items, slots 0 to 2 are
    // refilled and shown, while 3 and 4 are hidden at the end. An empty list hides them all.
    if (i < m_SlotList.size()) {
      QVUIBackpackSlot* slot = m_SlotList[i].Get();
      slot->Create(item);
      slot->gameObject()->SetActive(true);
    } else if (QVUIBackpackSlot* slot = QVUIBackpackSlot::Create(item, static_cast<int32_t>(i), grid)) {
      slot->m_eSlotType = QVUIItemBaseSlot::E_TYPE_NONE;
      m_SlotList.push_back(slot);
    }
  }
  for (size_t i = items.size(); i < m_SlotList.size(); ++i) m_SlotList[i]->gameObject()->SetActive(false);
  Reposition(grid);
}

void QVFlickerThemeWindow::UpdateItem(const std::vector<protocol::Themesprite>& list) {
  // The reply's list replaces the old one whole, since Entry and the count of received creatures
  // read nothing else. Cells, models and the current choice stay, and only the button is redrawn.
  m_ThemeList = list;
  if (const protocol::Themesprite* entry = Entry(m_CurrentShowPet)) SetButtonState(entry->status, entry->needNum);
}

// The shown species' figures and moves.
void QVFlickerThemeWindow::OnCheckBility() {
  protocol::Card card;
  // Only the species id is set; the other fields keep their defaults, as this is not a card the
  // player owns.
  card.cardId = m_CurrentShowPet;
  QVCharacterShowAbilityWindow::Create(card);
}

void QVFlickerThemeWindow::OnCheckSkill() { QVSkillShowWindow::Create(m_CurrentShowPet); }

void QVFlickerThemeWindow::OnDragPet(float dx) {
  if (GO* p = petCreatePoint.Get()) {
    engine::Vector3 e = p->transform().localEulerAngles();
    // The angle moves against the sign of the drag, one degree per unit: at 30 degrees, a delta of
    // 12 gives 18.
    e.y -= dx;
    p->transform().SetLocalEulerAngles(e);
  }
}

void QVFlickerThemeWindow::OnReceiveReward() {
  // Counts the creatures already received in this event; ConfirmText picks its wording by this
  // number.
  const int received = static_cast<int>(std::count_if(m_ThemeList.begin(), m_ThemeList.end(),
                                                      [](const auto& t) { return t.status == m_RewardState_3; }));
  const protocol::Themesprite* entry = Entry(m_CurrentShowPet);
  if (!entry) return;
  // A creature still to be paid for leads to the shop and sends no claim. Past the next check only
  // state 1 goes on.
  if (entry->status == m_RewardState_2) return QVUISystem::Instance()->GoToShopDiamond();
  if (entry->status != m_RewardState_1) return;
  const auto* species = QVCharacterDataMgr::SharedInstance()->GetLocalCharacter(m_CurrentShowPet);
  // An unknown species gives an empty name, and the question is still asked.
  const std::string name = species ? species->m_name : std::string();
  const std::optional<std::string> text = ConfirmText(m_ThemeInfo.actType, received, name, entry->totalNeedNum);
  if (!text) return ConfirmReceive();
  QVQueryWindow::ShowQueryWindow(qvui::T("TIP"), *text, qvui::T("CONFIRM"), qvui::T("CANCEL"),
                                 [this] { ConfirmReceive(); }, nullptr);
}

void QVFlickerThemeWindow::ConfirmReceive() {
  // One claim at a time: the flag set here is cleared by the kClaim handler from Awake, so a
  // second confirmation before the reply sends nothing.
  if (m_claiming) return;
  m_claiming = true;
  protocol::GetThemespriteCS req;
  req.petIndex = m_CurrentShowPet;
  HttpMgr::HttpCmdWaitingRequest(kClaim, req);
}
