// The guild's guardian window and its selection panel.
#include "client/guild/qv_guild_put_pet_run.h"

#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_macro.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/guild/qv_guild_feature_rules.h"
#include "client/guild/union_data_logic.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_cell_id.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_window_asset.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "platform/uikit/ui_layout.h"
#include "platform/uikit/ui_widget.h"

using qvguild::ProtocolId;
using uikit::Localization;
using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ToInt;

namespace {

// The code uses these widgets by index, so the order is part of the contract. Indexes 7 to 10 must
// stay the four skill rows in sequence, because SetAvaterUI walks them with a running counter.
constexpr const char* kObj[13] = {"Body/CloseBtn", "Body/Model",  "Body/ModelHolder", "Body/Element1", "Body/Element2",
                                  "Body/Element",  "Body/Drag",   "Body/Skill1",      "Body/Skill2",   "Body/Skill3",
                                  "Body/Skill4",   "Body/YesBtn", "Body/NoGuardianTip"};
// Indexes match the SetLabel calls: 1 level, 2 stars, 3 power, 4 and 5 the two alternative name
// labels, 6 and 7 the texts of a creature with two elements, 8 the text of one with a single
// element. Entry 4 is also used as a path when the name is written as plain text.
constexpr const char* kLabel[10] = {"Body/Unused0",        "Body/Lv",        "Body/Star",         "Body/Power",
                                    "Body/Name",           "Body/NameColor", "Body/Element1/Label", "Body/Element2/Label",
                                    "Body/Element/Label",  "Body/Unused9"};
constexpr const char* kPreview = "Body/Preview";
constexpr const char* kPreviewCamera = "Body/Camera";
// Index 3 is both the slot the chosen creature is placed in and the button that clears the choice;
// index 5 is the sort menu, and 6 to 10 are the buttons inside it.
constexpr const char* kShowObj[11] = {"Body/CloseBtn",        "Body/YesBtn",        "Body/Unused2",
                                      "Body/Selected",        "Body/SortBtn",       "Body/SortMenu",
                                      "Body/SortMenu/CloseBtn", "Body/SortMenu/LvBtn", "Body/SortMenu/XYBtn",
                                      "Body/SortMenu/PJBtn",  "Body/SortMenu/XSBtn"};

UnionDataLogic* Guild() { return UnionDataLogic::Instance(); }
QVCharacterDataMgr* Creatures() { return QVCharacterDataMgr::SharedInstance(); }

// Takes the handle itself, so a widget the layout does not have is passed over without a check at
// the call.
void Shown(engine::Handle<engine::GameObject>& go, bool shown) {
  if (go) go->SetActive(shown);
}

// A guardian list cell: the slot at 0.85 and the touch box of the cell.
engine::GameObject* GuardianCell(engine::GameObject* grid, int place, const std::shared_ptr<protocol::Card>& card) {
  engine::GameObject* cell = qvguild::CreatureCell(grid, std::to_string(place), card, 0.85f);
  if (!cell) return nullptr;
  // The touch box is set by hand to 100 by 120, centred 15 below the cell's origin. A cell without
  // a collider is still returned.
  if (auto* box = cell->GetComponent<engine::BoxCollider>()) {
    box->center = {0, -15, 0};
    box->size = {100, 120, 1};
  }
  return cell;
}

}  // namespace

// ---- the guardian window ----

void QVGuildPutPetRun::SetLabel(int index, const std::string& text) { qvui::SetLabel(m_Label[index].Get(), text); }

// Finds the widgets, prepares the preview camera, binds the buttons, then asks for the guardians
// and puts the detail side into its empty state. The list stays unbuilt until the 9025 reply
// reaches OnGuildPutPetResp.
void QVGuildPutPetRun::Awake() {
  engine::GameObject* go = gameObject();
  qvui::FindAll(go, kObj, m_Obj);
  qvui::FindAll(go, kLabel, m_Label);
  if (engine::GameObject* preview = go->Find(kPreview)) m_Texture[0] = preview->GetComponent<uikit::UITexture>();
  // The preview camera: the layout's, given a camera when it has none, or a
  // new one beside the model holder when the layout has no such object.
  engine::GameObject* camera = go->Find(kPreviewCamera);
  if (!camera) {
    if (engine::GameObject* body = go->Find("Body")) {
      camera = engine::GameObject::Create("Camera");
      camera->SetParent(body, false);
    }
  }
  if (camera) {
    // An object from the layout may already carry a camera, which is kept; the object created
    // above has none and gets one here.
    auto* cam = camera->GetComponent<engine::Camera>();
    m_Camera = cam ? cam : camera->AddComponent<engine::Camera>();
  }
  qvui::OnClick(m_Obj[0].Get(), [this](engine::GameObject*) { OnClickCloseBtn(); });
  qvui::OnClick(m_Obj[11].Get(), [this](engine::GameObject*) { OnClickYesBtn(); });
  // Only the horizontal part of the drag is passed on, so the model turns about its vertical axis
  // alone.
  if (m_Obj[6])
    uikit::UIEventListener::Get(m_Obj[6].Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 d) {
      OnClickDrag(d.x);
    };
  m_SelectPetId = 0;
  protocol::ListGuardianCardCS ask;
  ask.sort = false;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9025), ask, true);
  ClearAvaterUI();
}

// Replies are heard only while the window is enabled; OnDisable ends what Listen starts here. The
// 9024 reply answers a post made by the selection panel, but it is handled here because that panel
// destroys itself on closing, possibly before the answer arrives.
void QVGuildPutPetRun::OnEnable() {
  m_replies
      .On<protocol::ListGuardianCardSC>(ProtocolId::E_RECHARGE_GUILD_MSG_9025,
                                        [this](const protocol::ListGuardianCardSC& msg) { OnGuildPutPetResp(msg); })
      .OnDone(ProtocolId::E_RECHARGE_GUILD_MSG_9024, [this] { OnGuardianPut(); })
      .Listen(this);
}

// The list is stored in the shared guild data first, because SetUIData and the cell click both
// read it from there and not from the message.
void QVGuildPutPetRun::OnGuildPutPetResp(const protocol::ListGuardianCardSC& msg) {
  Guild()->listGuardianCardSC().guardians = msg.guardians;
  SetUIData();
}

void QVGuildPutPetRun::OnDisable() {
  m_replies.Stop();
}

void QVGuildPutPetRun::OnClickCloseBtn() { QVUISystem::Instance()->DelUI("QVGuildPutPet"); }

void QVGuildPutPetRun::OnClickYesBtn() {
  qvui::PlaceAsset("Windows/QVGuildPutPetShow", "guild", gameObject()->Find("Body"), "QVGuildPutPetShow");
}

// Puts the detail side into its empty state: a placeholder in the coloured name label, no element
// icons or skill rows, and the old model and its container destroyed. SetAvaterUI starts with this
// so that nothing of the previous creature shows through, for example a third skill row when the
// new one has two skills.
void QVGuildPutPetRun::ClearAvaterUI() {
  SetLabel(5, Localization::Get("ACTIVITY_TITLE_107"));
  for (int i : {3, 4, 5, 7, 8, 9, 10}) Shown(m_Obj[i], false);
  for (int i : {6, 7, 8}) SetLabel(i, "");
  qvui::DestroyAllLater(m_DicObjIcon2);
  qvui::DestroyAllLater(m_DicObjIcon3);
}

// Rebuilds the whole list from the shared guild data. The old scroll view and cells are released
// first, and the cells are registered by creature id again so that a click can move the selection
// mark.
void QVGuildPutPetRun::SetUIData() {
  qvui::DestroyAllLater(m_DicObjIcon);
  qvui::DestroyAllLater(m_DicObjIcon1);
  QVUISystem::Instance()->AddScrollView(1, gameObject()->Find("Body"), {215, 7, 0}, {0, 0, 500, 250}, {0, 80, 0}, 4,
                                        110, 130, m_DicObjIcon);
  // The sorted list holds pointers into this vector, so it must not be changed before the function
  // ends. Sorting the pointers leaves the stored order alone, which the owner search below depends
  // on.
  const auto& guardians = Guild()->listGuardianCardSC().guardians;
  std::vector<const protocol::GuardianCardInfo*> list;
  for (const protocol::GuardianCardInfo& g : guardians) {
    if (!g.guardian) {
      engine::Debug::LogWarning("guild guardians: player " + std::to_string(g.playerId) +
                                "'s entry has no creature; left out");
      continue;
    }
    list.push_back(&g);
  }
  qvguild::ExchangeSort(list, [](const protocol::GuardianCardInfo* j, const protocol::GuardianCardInfo* i) {
    // The comparison is strict, so two guardians of equal level are never reported as out of
    // order.
    return i->guardian->level < j->guardian->level;
  });
  const std::string& me = QVPlayer::sharedInstance()->GetName();
  engine::GameObject* grid = qvguild::GridOf(m_DicObjIcon);
  int place = 0;
  for (const protocol::GuardianCardInfo* g : list) {
    // The place counts skipped entries too, so cell names may have gaps: if the second of three
    // entries is a material creature, the cells are named "1" and "3".
    ++place;
    // The cell helper wants a shared card, so it gets its own copy and not a pointer into the
    // guild data.
    auto card = std::make_shared<protocol::Card>(*g->guardian);
    if (!grid || Creatures()->IsImprMat(card.get())) continue;
    engine::GameObject* cell = GuardianCell(grid, place, card);
    if (!cell) break;
    // The owner: the first entry with this creature.
    for (const protocol::GuardianCardInfo& owner : guardians) {
      if (!owner.guardian || owner.guardian->id != card->id) continue;
      const std::string name = owner.playerName.value_or("");
      // The player's own guardian uses a separate label, "Name1", which sets it apart from the
      // others. The comparison is by player name, and a missing name counts as empty.
      const char* path = name == me ? "Name1" : "Name";
      qvui::Show(cell, path, true);
      qvui::SetPlainText(cell, path, std::string_view(name));
      break;
    }
    qvui::OnClick(cell, [this](engine::GameObject* go) { OnClickRightIconButton(go); });
    m_DicObjIcon1[card->id] = cell;
  }
  qvui::Reposition(grid);
  // The tip depends on the cells made, not on the entries received: a list holding only material
  // creatures, or a missing grid, shows it as well.
  Shown(m_Obj[12], m_DicObjIcon1.empty());
}

// Moves the selection to the clicked creature. The guardian is looked up again by id in the shared
// data, and if the id is 0 or no longer listed, the preview and the mark stay as they are.
void QVGuildPutPetRun::OnClickRightIconButton(engine::GameObject* cell) {
  const int64_t id = qvui::CellId(cell);
  if (id == 0) return;
  for (const protocol::GuardianCardInfo& g : Guild()->listGuardianCardSC().guardians) {
    if (!g.guardian || g.guardian->id != id) continue;
    // The count check comes before the index operator because indexing a map with an unknown id
    // would insert an empty entry.
    if (m_SelectPetId != 0 && m_DicObjIcon1.count(m_SelectPetId))
      qvui::Show(m_DicObjIcon1[m_SelectPetId].Get(), "Select", false);
    const protocol::Card card = *g.guardian;
    SetAvaterUI(card);
    m_SelectPetId = card.id;
    if (m_DicObjIcon1.count(m_SelectPetId)) qvui::Show(m_DicObjIcon1[m_SelectPetId].Get(), "Select", true);
    return;
  }
}

// Fills the detail side from one card: texts, element icons, model, skill rows and finally the
// preview picture. The species data supplies the model, the element types and the fallback name,
// so without it only the empty state is drawn.
void QVGuildPutPetRun::SetAvaterUI(const protocol::Card& card) {
  ClearAvaterUI();
  const auto* species = Creatures()->GetLocalCharacter(card.cardId);
  engine::GameObject* model =
      species ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(std::string(species->m_modelName),
                                                                          species->m_isFlash)
              : nullptr;
  if (!model || !species) {
    if (model) engine::Destroy(model);
    ShowPreview();
    return;
  }
  Shown(m_Obj[2], false);
  Shown(m_Obj[1], true);
  SetLabel(1, Localization::Format("LEVEL", card.level));
  // The label gets one character per star: 3 stars give "111". A negative count is raised to 0,
  // since converting it to size_t would ask for an enormous string.
  SetLabel(2, std::string(static_cast<size_t>(std::max(0, card.star)), '1'));
  SetLabel(3, std::to_string(Creatures()->GetPetPowerNum(card)));
  // Both name labels are emptied because only one is filled below. This also removes the
  // placeholder ClearAvaterUI has just written into label 5.
  SetLabel(4, "");
  SetLabel(5, "");
  const std::string nick = card.name.value_or("");
  // A nickname that is empty or a single space counts as not set, and the species name is shown.
  const std::string name = nick.empty() || nick == " " ? std::string(species->m_name) : nick;
  if (card.quality == 1) {
    qvui::SetPlainText(gameObject(), kLabel[4], std::string_view(name));
  } else if (auto* label = m_Label[5] ? m_Label[5]->GetComponent<uikit::UILabel>() : nullptr) {
    // This label interprets markup for the quality colour, so the name is escaped first; otherwise
    // brackets in a nickname could be read as tags.
    QVCharacterDataMgr::SetNameByQuality(uikit::EscapeMarkup(name), card.quality, label);
  }
  // A negative type means none. Types 3 and -1 light the single icon with "element_type_3"; types
  // 3 and 5 light the pair; a negative first type shows no icon at all.
  const int32_t t1 = species->m_elementType1, t2 = species->m_elementType2;
  if (t1 >= 0 && t2 < 0) {
    Shown(m_Obj[5], true);
    qvui::SetSprite(gameObject(), kObj[5], "element_type_" + std::to_string(t1));
    SetLabel(8, Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(t1)));
  } else if (t1 >= 0) {
    Shown(m_Obj[3], true);
    Shown(m_Obj[4], true);
    qvui::SetSprite(gameObject(), kObj[3], "element_type_" + std::to_string(t1));
    qvui::SetSprite(gameObject(), kObj[4], "element_type_" + std::to_string(t2));
    SetLabel(6, Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(t1)));
    SetLabel(7, Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(t2)));
  }
  model->SetParent(m_Obj[1].Get(), false);
  // A creature with element type 2 in either place stands 40 units lower than the others, at -177
  // and not -137.
  model->transform().localPosition = {0, t1 == 2 || t2 == 2 ? -177.0f : -137.0f, -338};
  model->transform().localRotation = engine::Quaternion::identity();
  const float scale = card.cardId == 170100250 ? 130.0f : 150.0f;
  model->transform().localScale = {scale, scale, scale};
  engine::GameObject* container = QVUISystem::GetResourcesObj("Characters/UICharacterContainer", model);
  if (container) container->transform().localScale = {0.008f, 0.008f, 0.008f};
  // Key 0 is where OnClickDrag looks for the container and the model, and the two maps are what
  // ClearAvaterUI destroys.
  m_DicObjIcon2[0] = container;
  m_DicObjIcon3[0] = model;
  int row = 7;
  for (const protocol::Skill& skill : card.skills) {
    // Only skills in use are listed, and only as many as there are rows, 7 to 10. A fifth one is
    // skipped.
    if (!skill.using_ || row > 10) continue;
    const auto* info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skill.skillId);
    if (!info) continue;
    // The row is consumed even when its widget is missing, whereas a skill without local data is
    // skipped earlier and leaves the row for the next one.
    engine::GameObject* r = m_Obj[row++].Get();
    if (!r) continue;
    qvui::SetSprite(r, "SkillIcon1", "skill_class_" + std::to_string(info->m_classType), true);
    qvui::SetText(r, "SkillILabel1", std::string(info->m_name));
    qvui::SetSprite(r, "SkillIcon2", "element_type_" + std::to_string(info->m_elementType));
    qvui::SetText(r, "SkillILabel2", Localization::Get("ELEMENT_TYPE_" + std::to_string(info->m_elementType)));
    r->SetActive(true);
  }
  ShowPreview();
}

void QVGuildPutPetRun::ShowPreview() {
  if (m_Texture[0] && m_Camera) QVUISystem::DelayShowTex(m_Texture[0].Get(), m_Camera.Get(), kPreviewWidth, kPreviewHeight);
}

// A drag of 10 turns the model by -10 degrees and the container by +10, so the two rotations
// cancel out where one is applied on top of the other. Without a model on show the drag does
// nothing.
void QVGuildPutPetRun::OnClickDrag(float dx) {
  auto model = m_DicObjIcon3.find(0);
  if (model == m_DicObjIcon3.end() || !model->second) return;
  engine::Vector3 e = model->second->transform().localEulerAngles();
  model->second->transform().SetLocalEulerAngles({e.x, e.y - dx, e.z});
  auto container = m_DicObjIcon2.find(0);
  if (container == m_DicObjIcon2.end() || !container->second) return;
  engine::Vector3 c = container->second->transform().localEulerAngles();
  container->second->transform().SetLocalEulerAngles({c.x, c.y + dx, c.z});
}

// The 9024 reply carries no hint of which button caused it, so the style set before the post
// decides. Style 1, the confirm button, only reports success, as the panel is still open; style 2,
// closing the panel, empties the detail side and asks for the list again. Either way the id
// remembered at the post becomes the guild's guardian, 0 meaning none.
void QVGuildPutPetRun::OnGuardianPut() {
  if (Guild()->selectPetShowStyle() == 1) {
    QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_450"));
  } else if (Guild()->selectPetShowStyle() == 2) {
    ClearAvaterUI();
    HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9025), protocol::ListGuardianCardCS{}, true);
  }
  Guild()->allianceInfo().guardianId = Guild()->selectPetId();
}

// ---- the selection panel ----

bool QVGuildPutPetShowRun::Selected() const {
  // A choice needs both a live slot object and an id other than 0.
  auto it = m_DicObjIcon2.find(0);
  return it != m_DicObjIcon2.end() && it->second && m_SelectPetId != 0;
}

// An id without a cell is ignored, so callers may pass 0 or a creature the list does not show.
void QVGuildPutPetShowRun::Mark(int64_t id, bool shown) {
  auto it = m_DicObjIcon1.find(id);
  if (it != m_DicObjIcon1.end() && it->second) qvui::Show(it->second.Get(), "Select", shown);
}

void QVGuildPutPetShowRun::Awake() {
  engine::GameObject* go = gameObject();
  qvui::FindAll(go, kShowObj, m_Obj);
  auto bind = [this](int index, std::function<void()> fn) {
    qvui::OnClick(m_Obj[index].Get(), [fn = std::move(fn)](engine::GameObject*) { fn(); });
  };
  bind(0, [this] { OnClickCloseBtn(); });
  bind(1, [this] { OnClickYesBtn(); });
  bind(3, [this] { OnClickSelectBtn(); });
  bind(4, [this] { OnClickListBtn(); });
  bind(6, [this] { OnClickListCloseBtn(); });
  bind(7, [this] { OnClickListLVBtn(); });
  bind(8, [this] { OnClickListXYBtn(); });
  bind(9, [this] { OnClickListPJBtn(); });
  bind(10, [this] { OnClickLisXSBtn(); });
}

// The sort menu: level, rarity, quality, stars.
void QVGuildPutPetShowRun::SortBy(int sort) {
  // The list is rebuilt on each choice, even when the same sort is picked twice.
  SetUIData(sort);
  SetSelectClose();
}

void QVGuildPutPetShowRun::OnClickListLVBtn() { SortBy(1); }
void QVGuildPutPetShowRun::OnClickListXYBtn() { SortBy(2); }
void QVGuildPutPetShowRun::OnClickListPJBtn() { SortBy(3); }
void QVGuildPutPetShowRun::OnClickLisXSBtn() { SortBy(4); }

void QVGuildPutPetShowRun::Start() { SetUIData(1); }

// Rebuilds the creature list in the given order and restores the selection. The chosen slot in
// m_DicObjIcon2 is not part of the list, so it outlives a change of sort and only its mark has to
// be set again.
void QVGuildPutPetShowRun::SetUIData(int sort) {
  qvui::DestroyAllLater(m_DicObjIcon);
  qvui::DestroyAllLater(m_DicObjIcon1);
  QVUISystem::Instance()->AddScrollView(1, gameObject()->Find("Body"), {120, -80, 0}, {0, 0, 500, 360}, {0, 135, 0}, 4,
                                        105, 105, m_DicObjIcon);
  if (auto it = m_DicObjIcon.find(0); it != m_DicObjIcon.end() && it->second)
    if (auto* panel = it->second->GetComponent<uikit::UIPanel>()) panel->depth = 150;
  QVCharacterDataMgr* mgr = Creatures();
  auto key = [mgr, sort](const QVCharacterDataMgr::CardPtr& c) -> int32_t {
    // A missing card or unknown species gets key 0, which ranks it with the lowest values and
    // avoids reading through a null pointer.
    if (!c) return 0;
    switch (sort) {
      case 2: {
        const auto* s = mgr->GetLocalCharacter(c->cardId);
        return s ? s->m_rare : 0;
      }
      case 3: return c->quality;
      case 4: return c->star;
      default: return c->level;
    }
  };
  // This is a reference to the manager's own list, so the sort reorders it for its other users
  // too.
  auto& cards = mgr->GetPbCharacterList();
  qvguild::ExchangeSort(cards, [&key](const auto& j, const auto& i) { return key(i) < key(j); });
  engine::GameObject* grid = qvguild::GridOf(m_DicObjIcon);
  const int64_t guardian = Guild()->allianceInfo().guardianId;
  int place = 0;
  std::vector<engine::GameObject*> current;
  for (const auto& card : cards) {
    ++place;
    if (!card || !grid || mgr->IsImprMat(card.get())) continue;
    engine::GameObject* cell = GuardianCell(grid, place, card);
    if (!cell) break;
    qvui::Show(cell, "Name", true);
    qvui::OnClick(cell, [this](engine::GameObject* go) { OnClickRightIconButton(go); });
    m_DicObjIcon1[card->id] = cell;
    // The cell is only noted here and clicked after the loop, once the cells are registered and
    // laid out. A guardian id of 0 means the guild data names none, so it must not match.
    if (card->id == guardian && guardian != 0) current.push_back(cell);
  }
  qvui::Reposition(grid);
  for (engine::GameObject* cell : current) {
    // The current guardian replaces any other selection.
    if (Selected() && m_SelectPetId != guardian) OnClickSelectBtn();
    OnClickRightIconButton(cell);
  }
  // The rebuilt cells carry no mark, so a choice that survived the change of sort is marked again.
  if (Selected()) Mark(m_SelectPetId, true);
}

// Makes the clicked creature the choice; clicking the one already chosen changes nothing. The old
// mark is removed while m_SelectPetId still holds the old id.
void QVGuildPutPetShowRun::OnClickRightIconButton(engine::GameObject* cell) {
  const int64_t id = qvui::CellId(cell);
  if (id == 0 || (Selected() && id == m_SelectPetId)) return;
  Mark(m_SelectPetId, false);
  qvui::DestroyAllLater(m_DicObjIcon2);
  auto card = Creatures()->GetPbCard(id);
  if (!card) return;
  if (engine::GameObject* slot = qvguild::ReviewSlot(card, m_Obj[3].Get(), 0.85f)) m_DicObjIcon2[0] = slot;
  m_SelectPetId = id;
  Mark(id, true);
}

void QVGuildPutPetShowRun::OnClickSelectBtn() {
  if (!Selected()) return;
  qvui::DestroyAllLater(m_DicObjIcon2);
  // The mark must go before the id is reset, because the id is what finds the cell.
  Mark(m_SelectPetId, false);
  m_SelectPetId = 0;
}

void QVGuildPutPetShowRun::OnClickYesBtn() {
  if (!Selected()) return QVPopupWindow::ShowPopupWindow(Localization::Get("ACTIVITY_TITLE_451"));
  // The style is set before the post because OnGuardianPut reads it to tell this reply from the
  // one after closing. The panel stays open.
  Guild()->selectPetShowStyle() = 1;
  protocol::SubmitGuardianCardCS ask;
  ask.guardianId = m_SelectPetId;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9024), ask, true);
  Guild()->selectPetId() = m_SelectPetId;
}

// Closing also posts: the current choice, or 0 to withdraw the guardian when nothing is chosen.
// Style 2 makes the window reload its list when the reply comes.
void QVGuildPutPetShowRun::OnClickCloseBtn() {
  if (m_Closing) return;  // destroyed at the end of the frame: one post
  m_Closing = true;
  Guild()->selectPetShowStyle() = 2;
  protocol::SubmitGuardianCardCS ask;
  ask.guardianId = Selected() ? m_SelectPetId : 0;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_RECHARGE_GUILD_MSG_9024), ask, false);
  Guild()->selectPetId() = ask.guardianId;
  // Destruction waits for the end of the frame, so the panel is hidden at once.
  gameObject()->SetActive(false);
  engine::Destroy(gameObject());
}

void QVGuildPutPetShowRun::OnClickListBtn() {
  if (!m_Obj[5]) return;
  m_Obj[5]->SetActive(true);
  QVUISystem::AddTweenSprintNew(m_Obj[5].Get(), 0.2f, {1, 0, 1}, {1, 1, 1});
}

void QVGuildPutPetShowRun::OnClickListCloseBtn() { SetSelectClose(); }

void QVGuildPutPetShowRun::SetSelectClose() {
  // The menu may already be closed or absent, so this can be called at any time.
  if (m_Obj[5] && m_Obj[5]->activeSelf()) m_Obj[5]->SetActive(false);
}
