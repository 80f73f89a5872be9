// The guild task window and its submit popup.
#include "client/guild/qv_guild_task_run.h"
#include "client/guild/union_data_logic.h"

#include <algorithm>
#include <memory>
#include <string>

#include "client/core/qv_macro.h"
#include "client/core/qv_utils.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/items/qv_item_data_mgr.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_window_asset.h"
#include "client/world/qv_scene_data_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

// Runs the guild task window on two server messages: 9027 brings the task and 9026 hands creatures
// in. A 9027 reply is copied into the shared UnionDataLogic store and its task id picks the local
// record kept in model; SetUIData then redraws the window from those two. The submit popup lists
// matching creatures, row taps build up m_AllUpPet, and the yes button sends that list. A
// successful 9026 takes the creatures out of the local collection and asks for 9027 again, so the
// progress shown is the server's count and not a local sum.
constexpr const char* kUIName = "QVGuildTask";
// The objects the window drives, by their place in the asset.
constexpr const char* kObj[7] = {"Body/CloseBtn", "Body/GoBtn", "Body/UpBtn",  "Body/Reward",
                                 "Body/NoGo",     "Body/Doing", "Body/Done"};
constexpr const char* kLabel[3] = {"Body/Desc", "Body/Progress", "Body/Log"};

UnionDataLogic* Guild() { return UnionDataLogic::Instance(); }

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetLabel(const engine::Handle<engine::GameObject>& go, const std::string& text) {
  if (auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr) label->set_text(text);
}

// Gives the object under key 0, where the single-object maps keep theirs, or null. It uses find
// because operator[] would insert an empty entry into a map that is only being read.
engine::GameObject* First(qvguild::ObjectMap& map) {
  auto it = map.find(0);
  return it == map.end() ? nullptr : it->second.Get();
}

}  // namespace

// Walks the entries backwards and adds no separator, so any spacing must come with the texts: "a",
// "b", "[b]c" gives "[b]cba". An entry without content adds nothing. The result is still raw text;
// SetUIData escapes it.
std::string QVGuildTaskRun::LogText(const std::vector<protocol::AllianceTaskLog>& log) {
  std::string text;
  for (auto it = log.rbegin(); it != log.rend(); ++it) text += it->content.value_or("");
  return text;
}

void QVGuildTaskRun::Awake() {
  engine::GameObject* go = gameObject();
  for (size_t i = 0; i < m_Obj.size(); ++i) m_Obj[i] = go->Find(kObj[i]);
  for (size_t i = 0; i < m_Label.size(); ++i) m_Label[i] = go->Find(kLabel[i]);
  m_Sprite[0] = go->Find("Body/Icon");
  m_Transform[0] = go->Find("Body/UpRoot");
  qvui::OnClick(m_Obj[0].Get(), [this](engine::GameObject*) { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[1].Get(), [this](engine::GameObject*) { OnClickGoBtn(); });
  qvui::OnClick(m_Obj[2].Get(), [this](engine::GameObject*) { OnClickUpBtn(); });
  if (auto* sprite = m_Sprite[0] ? m_Sprite[0]->GetComponent<uikit::UISprite>() : nullptr) sprite->SetGray();
}

void QVGuildTaskRun::Start() { HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9027), 0, true); }

// The Always entry for 9026 frees m_handingIn on a refused hand-in too, where OnHandedIn does not
// run; without it one refusal would block the yes button from then on. The popup and the choice
// stay as they were, so the player can try again.
void QVGuildTaskRun::OnEnable() {
  m_replies
      .On<protocol::GetAllianceTaskInfoSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9027,
                                           [this](const protocol::GetAllianceTaskInfoSC& info) { OnGuildTaskResp(info); })
      .Always(ProtocolId::E_RECHARGE_GUILD_MSG_9026, [this] { m_handingIn = false; })
      .On<protocol::SubmitAllianceTaskSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9026,
                                          [this](const protocol::SubmitAllianceTaskSC&) { OnHandedIn(); })
      .Listen(this);
}

void QVGuildTaskRun::OnDisable() {
  m_replies.Stop();
}

void QVGuildTaskRun::OnGuildTaskResp(const protocol::GetAllianceTaskInfoSC& info) {
  protocol::GetAllianceTaskInfoSC& stored = Guild()->getAllianceTaskInfoSC();
  stored.log.clear();
  stored.id = info.id;
  stored.progress = info.progress;
  stored.state = info.state;
  stored.target = info.target;
  stored.targetId = info.targetId;
  stored.taskId = info.taskId;
  stored.type = info.type;
  stored.typeId = info.typeId;
  std::shared_ptr<QVTaskModel> found = QVTaskModelManager::GetInstance()->Get(info.taskId);
  if (!found)
    engine::Debug::LogWarning("QVGuildTaskRun: task " + std::to_string(info.taskId) +
                              " has no task record; shown without description, rewards or hand-in");
  // An unknown task id resets model instead of keeping the last task's record, whose text and
  // hand-in rules would otherwise show beside the new progress.
  model = found ? *found : QVTaskModel();
  stored.log.insert(stored.log.end(), info.log.begin(), info.log.end());
  SetUIData();
}

// Runs on a successful 9026 only. ClosePopup leaves m_AllUpPet alone, so the loop can still walk
// the choice after the rows are gone; two creatures at a contribution of 10 make the message say
// 20. The list is emptied when the popup is next opened.
void QVGuildTaskRun::OnHandedIn() {
  ClosePopup();
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  int32_t earned = 0;
  for (int64_t id : m_AllUpPet) {
    creatures->RemovePbCard(id);
    earned += model.contribution;
  }
  QVPopupWindow::ShowPopupWindow(Localization::Format("ACTIVITY_TITLE_460", earned));
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9027), 0, true);
}

void QVGuildTaskRun::SetUIData() {
  qvui::DestroyAllLater(m_DicObjIcon);
  // A model of neither kind, such as the empty one, takes no branch and leaves both objects as
  // they were; OnClickGoBtn then ignores the tap.
  if (model.conditionType == kNoHandIn) {
    Show(m_Obj[1], false);
    Show(m_Obj[4], true);
  } else if (model.conditionType == kHandIn) {
    Show(m_Obj[1], true);
    Show(m_Obj[4], false);
  }
  const protocol::GetAllianceTaskInfoSC& task = Guild()->getAllianceTaskInfoSC();
  // The description is our table's text; the log lines are the server's.
  SetLabel(m_Label[0], model.questDescription);
  SetLabel(m_Label[1], std::to_string(task.progress) + "/" + std::to_string(task.target));
  // Log texts can hold markup characters. Escaped, "[b]c" shows as typed instead of switching the
  // label to bold.
  SetLabel(m_Label[2], uikit::EscapeMarkup(LogText(task.log)));
  const bool complete = task.progress == task.target;
  Show(m_Obj[5], !complete);
  Show(m_Obj[6], complete);
  FillRewards();
}

void QVGuildTaskRun::FillRewards() {
  QVUISystem::Instance()->AddScrollView(2, m_Obj[3].Get(), {6, 10, 0}, {0, 0, 430, 180}, {-160, 0, 0}, 1, 95, 95,
                                        m_DicObjIcon);
  engine::GameObject* view = First(m_DicObjIcon);
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  // A drop number of 0 leaves the reward view empty without a warning; a number the item data does
  // not know is logged below.
  if (!grid || model.questDrop == 0) return;
  const LocalDataProto::QVLocalItemDrop* drop = QVItemDataMgr::GetDropInfo(model.questDrop);
  if (!drop) return engine::Debug::LogWarning("QVGuildTaskRun: no drop " + std::to_string(model.questDrop));
  for (const auto& entry : drop->m_dropInfoList) {
    engine::GameObject* icon = qvui::PlaceAsset("Windows/QVItemIcon", "guild", grid, std::to_string(entry.m_itemId));
    if (!icon) continue;
    icon->transform().localScale = {0.9f, 0.9f, 0.9f};
    if (auto* slot = icon->GetComponent<QVRegnRun>()) slot->Create(entry.m_itemId);
    SetLabel(icon->Find("UIItemIconSet(Clone)/AmountLabel"), std::to_string(entry.m_amount));
  }
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

void QVGuildTaskRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI(kUIName); }

void QVGuildTaskRun::OnClickGoBtn() {
  if (model.conditionType != kHandIn) return;
  const int32_t scene = model.conditionArgs2;
  QVSceneDataMgr* world = QVSceneDataMgr::SharedInstance();
  if (world->IsShowTransmitTips()) {
    // The confirmed teleport closes this window itself.
    QVSceneDataMgr::targetSceneId = scene;
    // The scene is set before the prompt opens, since the teleport now waits for the player's
    // answer and no argument carries the scene there.
    world->ShowTransmit();
    return;
  }
  world->TransmitToTargetForSceneId(scene, 0);
  OnClickCloseBtn();
}

engine::GameObject* QVGuildTaskRun::Popup() { return First(m_DicObjIcon1); }

// Rows lie in the view and the view in the popup, so they are dropped from the inside out.
// Emptying the maps matters as much as removing the objects: OnClickUpBtn reads an empty
// m_DicObjIcon3 as nothing to offer.
void QVGuildTaskRun::ClosePopup() {
  qvui::DestroyAllLater(m_DicObjIcon3);
  qvui::DestroyAllLater(m_DicObjIcon2);
  qvui::DestroyAllLater(m_DicObjIcon1);
}

void QVGuildTaskRun::OnClickUpBtn() {
  ClosePopup();
  // The rows are drawn anew as unchosen, so a choice left from an earlier popup must go too;
  // otherwise yes would send creatures that no row marks.
  m_AllUpPet.clear();
  engine::GameObject* popup = qvui::PlaceAsset("Windows/QVGuildTaskUp", "guild", m_Transform[0].Get(), "QVGuildTaskUp");
  if (!popup) return;
  qvui::OnClick(popup, "Body/CloseButton", [this](engine::GameObject*) { OnClickUpCloseBtn(); });
  qvui::OnClick(popup, "Body/Button/NoBtn", [this](engine::GameObject*) { OnClickUpNoBtn(); });
  qvui::OnClick(popup, "Body/Button/YesBtn", [this](engine::GameObject*) { OnClickUpYesBtn(); });
  if (model.conditionType == kNoHandIn) {
    qvui::Show(popup, "Body/Tip1", false);
    qvui::Show(popup, "Body/Tip3", true);
  } else if (model.conditionType == kHandIn) {
    qvui::Show(popup, "Body/Tip1", true);
    qvui::Show(popup, "Body/Tip3", false);
    engine::GameObject* view = QVUISystem::Instance()->AddScrollView(
        1, qvui::Child(popup, "Body", "guild"), {1, -26, 0}, {0, -3, 550, 354}, {0, 120, 0}, 2, 250, 110, m_DicObjIcon2, 0);
    if (auto* panel = view ? view->GetComponent<uikit::UIPanel>() : nullptr) panel->depth = 130;
    FillCandidates();
  }
  // Has to follow FillCandidates, which puts a row in m_DicObjIcon3 for each creature offered. A
  // task without hand-ins builds no list and gets this tip too.
  if (m_DicObjIcon3.empty()) qvui::Show(popup, "Body/Tip2", true);
  m_DicObjIcon1[0] = popup;
}

void QVGuildTaskRun::FillCandidates() {
  engine::GameObject* view = First(m_DicObjIcon2);
  engine::GameObject* grid = view ? view->FindChild("Grid") : nullptr;
  if (!grid) return engine::Debug::LogError("QVGuildTaskRun: the submit popup has no list");
  QVCharacterDataMgr* creatures = QVCharacterDataMgr::SharedInstance();
  const int32_t ridden = QVPlayer::sharedInstance()->GetMountPetId();
  int place = 0;
  for (const auto& card : creatures->GetPbCharacterList()) {
    // ridden and conditionArgs are both compared with cardId, the species, while id names the
    // single creature. Riding one creature of the asked species therefore leaves the list empty.
    // Of five asked creatures with one locked, one guarding and one in a team, two get rows.
    if (!card || creatures->IsAllFormationing(*card) || card->locked || card->cardId == ridden ||
        creatures->IsImprMat(card.get()) || card->cardId != model.conditionArgs)
      continue;
    engine::GameObject* row = qvui::PlaceAsset("Windows/QVGuildTaskUpSan", "guild", grid, std::to_string(place + 1));
    if (!row) return;
    const auto* species = creatures->GetLocalCharacter(*card);
    qvui::SetText(row, "NameLabel", species ? species->m_name : std::string());
    const int32_t hpMax = species ? creatures->GetCharacterAbility(*card, *species).m_hp : 0;
    qvui::SetBar(row, "Progress", hpMax > 0 ? static_cast<float>(card->hp) / static_cast<float>(hpMax) : 0.0f);
    qvui::SetText(row, "Progress/Label", "HP:" + std::to_string(card->hp) + "/" + std::to_string(hpMax));
    if (engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(card, false, row)) {
      slot->transform().localPosition = {-70, 0, 0};
      slot->transform().localScale = {0.85f, 0.85f, 0.85f};
      // The icon's collider is switched off so that it does not take the taps meant for the row.
      if (auto* box = slot->GetComponent<engine::BoxCollider>()) box->set_enabled(false);
      if (engine::GameObject* name = slot->Find("UICharacterIconSet(Clone)/NameLabel")) name->SetActive(false);
    }
    // The row carries the creature's own id, which OnClickUpObjSanBtn reads back; the row's name
    // is only its place from 1, while the map counts from 0.
    qvui::SetCellId(row, card->id);
    qvui::OnClick(row, [this](engine::GameObject* tapped) { OnClickUpObjSanBtn(tapped); });
    m_DicObjIcon3[place++] = row;
  }
  if (auto* g = grid->GetComponent<uikit::UIGrid>()) g->Reposition();
}

// The visible Choose mark is the state: a tap on a marked row clears it and drops the id, a tap on
// an unmarked row does the reverse. Choosing 92002 and then 92001 sends them in that order.
void QVGuildTaskRun::OnClickUpObjSanBtn(engine::GameObject* row) {
  if (!row) return;
  const int64_t id = qvui::CellId(row);
  if (qvui::Shown(row, "Choose")) {
    qvui::Show(row, "Choose", false);
    qvui::Show(row, "UnChoose", true);
    m_AllUpPet.erase(std::remove(m_AllUpPet.begin(), m_AllUpPet.end(), id), m_AllUpPet.end());
    return;
  }
  qvui::Show(row, "UnChoose", false);
  qvui::Show(row, "Choose", true);
  if (std::find(m_AllUpPet.begin(), m_AllUpPet.end(), id) == m_AllUpPet.end()) m_AllUpPet.push_back(id);
}

void QVGuildTaskRun::OnClickUpYesBtn() {
  // One hand-in at a time: a second tap before the reply sends nothing.
  if (m_AllUpPet.empty() || m_handingIn) return;
  m_handingIn = true;
  protocol::SubmitAllianceTaskCS msg;
  // The request's id is the task id from the last 9027 reply, not the store's own id field.
  msg.id = Guild()->getAllianceTaskInfoSC().taskId;
  msg.usingIds = m_AllUpPet;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9026), msg, true);
}

void QVGuildTaskRun::OnClickUpCloseBtn() { ClosePopup(); }
void QVGuildTaskRun::OnClickUpNoBtn() { ClosePopup(); }
