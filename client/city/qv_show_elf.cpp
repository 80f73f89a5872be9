/*
 * Shows one creature card in a detail window. Open stores the card and its owner, then asks the UI
 * system for the window; Init builds the binder, which finds the widgets by path, and SetUI fills
 * them from the stored card. The binder keeps its widgets in arrays, so a number in m_Obj or
 * m_Label is a position in the path tables below. Within SetUI the order counts: SetRightUpUI
 * fills m_abilityList, which the radar and SetGeTiZhi then use. Close releases the binder and
 * brings back windows that were hidden under the UI root.
 */
#include "client/city/qv_show_elf.h"

#include <algorithm>
#include <utility>

#include "client/battle/flow/qv_characteristic_mgr.h"
#include "client/battle/state/qv_skill_data_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/core/qv_file_utils.h"
#include "client/core/qv_model_parts.h"
#include "client/creatures/growth/qv_ability_charts.h"
#include "client/creatures/growth/qv_character_popups.h"
#include "client/creatures/growth/qv_ui_character_reset_panel.h"
#include "client/creatures/qv_character_ability.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/qv_effort_value_data_mgr.h"
#include "client/creatures/screens/qv_character_small_widgets.h"
#include "client/creatures/screens/qv_ui_character_skill_panel.h"
#include "client/ui/qv_ui_data_mgr.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_ui_window_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"

namespace {

using uikit::Localization;

constexpr const char* kOwner = "QVShowElfMgr";
constexpr const char* kContainer = "Characters/UICharacterContainer";
constexpr const char* kSkillItem = "Windows/QVShowElfSkillItem";
constexpr const char* kNatureItem = "Characters/characterItem";
constexpr const char* kItemIcon = "Windows/QVItemIcon";

// The position is the index used throughout the manager: 10 to 13 and 20 are the pages, 14 to 16
// their buttons, 5 and 6 the places of the character items, 8 and 9 those of the equipment, 17 the
// radar. A path put in the middle would shift the ones after it.
constexpr const char* kObjPaths[21] = {
    "Body/Show/Left/Pet", "Body/Show/Left/PetBg", "Body/Show/Left/Bg/Property1", "Body/Show/Left/Bg/Property2",
    "Body/Show/Left/Bg/Property3", "Body/Show/Right/One/Bg/Pos1", "Body/Show/Right/One/Bg/Pos2",
    "Body/Show/Left/PetShow", "Body/Show/Left/ItemPos/ItemPos1", "Body/Show/Left/ItemPos/ItemPos2",
    "Body/Show/Right/One", "Body/Show/Right/Two", "Body/Show/Right/Three", "Body/Show/Right/Come",
    "Body/Button/MyComputerBtn", "Body/Button/ElfHomeBtn", "Body/Button/ElfTrainingBtn",
    "Body/Show/Right/Come/Bg/Test", "Body/Show/Right/One/Bg/PetBtn1", "Body/Show/Right/One/Bg/PetBtn2",
    "Body/Show/Right/strive"};
// Indexed like the table above. The null entry at 15 holds its place so that 16 and later keep
// their numbers; the constructor skips it. Entries 24 to 29 must stay in the order in which
// SetRightUpUI collects its values.
constexpr const char* kLabelPaths[30] = {
    "Body/Show/Left/Lv", "Body/Show/Left/Label", "Body/Show/Left/Power/Label", "Body/Show/Left/TitleName",
    "Body/Show/Left/TitleName1", "Body/Show/Right/One/Bg/XY", "Body/Show/Right/One/Bg/Xg",
    "Body/Show/Left/PropertyBlue", "Body/Show/Left/PropertyRed", "Body/Show/Left/PropertyBlue1",
    "Body/Show/Left/MapHomeNum", "Body/Show/Left/PetZhuName", "Body/Show/Right/One/Bg/MZ",
    "Body/Show/Right/One/Bg/ZZ", "Body/Show/Right/One/Bg/SG", nullptr, "Body/Show/Right/One/Bg/TX",
    "Body/Show/Right/Two/Bg/SM", "Body/Show/Right/Two/Bg/GJ", "Body/Show/Right/Two/Bg/TG",
    "Body/Show/Right/Two/Bg/FY", "Body/Show/Right/Two/Bg/TF", "Body/Show/Right/Two/Bg/SD",
    "Body/Show/Right/Two/Bg/JY", "Body/Show/Right/Come/Bg/AbilityNum/hp", "Body/Show/Right/Come/Bg/AbilityNum/magAtt",
    "Body/Show/Right/Come/Bg/AbilityNum/magdef", "Body/Show/Right/Come/Bg/AbilityNum/speed",
    "Body/Show/Right/Come/Bg/AbilityNum/phydef", "Body/Show/Right/Come/Bg/AbilityNum/phyAtt"};

// The manager constructed last; null when that one has been destroyed.
QVShowElfMgr* s_current = nullptr;

// Holds copies, so the window does not depend on the lifetime of the caller's card.
struct Shown {
  protocol::Card card;
  std::string owner;
};
// Static, so the card is already in place when Init runs and stays there after the window closes.
Shown& Last() {
  static Shown shown;
  return shown;
}

void Show(const engine::Handle<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void SetText(const engine::Handle<uikit::UILabel>& label, const std::string& text) {
  if (label) label->set_text(text);
}

// Gives null when the asset or the parent is lacking, and callers test for that. Position and
// scale are reset, so the new object sits exactly on its place whatever the asset had stored.
engine::GameObject* Place(const char* asset, engine::GameObject* parent) {
  engine::GameObject* prefab = engine::Resources::Load(asset);
  if (!prefab || !parent) return nullptr;
  engine::GameObject* go = engine::Instantiate(prefab, parent);
  go->transform().localPosition = {};
  go->transform().localScale = engine::Vector3::one();
  return go;
}

}  // namespace

// ---- binder ----

QVShowElf::QVShowElf() {
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  engine::GameObject* r = parent ? parent->FindChild(kUIName) : nullptr;
  // The root stays empty in this case, and the manager's SetUIData stops when it sees that.
  if (!r) {
    engine::Debug::LogError(std::string(kOwner) + ": no \"QVShowElf\" under the UI root");
    return;
  }
  m_root = r;
  m_CloseButton = r->Find("Body/CloseButton");
  for (size_t i = 0; i < m_Obj.size(); ++i) m_Obj[i] = r->Find(kObjPaths[i]);
  // The radar's mesh renderer, whose colour the stage sets.
  if (engine::GameObject* radar = m_Obj[17].Get(); radar && !radar->GetComponent<QVRenderer>()) {
    // SetDrawColorBg tints the first material it gets from this renderer; without one the stage
    // colour would have nowhere to go.
    QVMaterial material;
    material.name = "Radar";
    material.shader = "QV/Radar";
    radar->AddComponent<QVRenderer>()->materials.push_back(std::move(material));
  }
  for (size_t i = 0; i < m_Label.size(); ++i)
    if (kLabelPaths[i])
      if (engine::GameObject* go = r->Find(kLabelPaths[i])) m_Label[i] = go->GetComponent<uikit::UILabel>();
  auto texture = [r](const char* path) {
    engine::GameObject* go = r->Find(path);
    return engine::Handle<uikit::UITexture>(go ? go->GetComponent<uikit::UITexture>() : nullptr);
  };
  m_Texture[0] = texture("Body/Show/Left/PetShow");
  m_Texture[1] = texture("Body/Show/Right/Come/Bg/Texture");
  if (engine::GameObject* go = r->Find("Body/Show/Right/One/Bg/Xb")) m_Sprite = go->GetComponent<uikit::UISprite>();
  if (engine::GameObject* go = r->Find("Body/Show/Left/Pet/Camera")) {
    auto* cam = go->GetComponent<engine::Camera>();
    // The creature picture is drawn from this camera, so a node without one is given one.
    m_Camera = cam ? cam : go->AddComponent<engine::Camera>();
  }
  if (engine::GameObject* go = r->Find("Body/Show/Right/Two/Bg/Sprite/Exp"))
    m_UIProgressBar = go->GetComponent<uikit::UIProgressBar>();
}

// Empties the handles, whatever the name suggests. Called when the close button is tapped, after
// which Show and SetText on these widgets do nothing.
void QVShowElf::SetUIData() {
  m_CloseButton.Reset();
  for (auto& h : m_Obj) h.Reset();
  for (auto& h : m_Label) h.Reset();
  for (auto& h : m_Texture) h.Reset();
  m_Sprite.Reset();
  m_Camera.Reset();
  m_UIProgressBar.Reset();
  m_root.Reset();
}

// ---- manager ----

QVShowElfMgr::QVShowElfMgr() : QVBaseUIMgr(QVShowElf::kUIName) { s_current = this; }
QVShowElfMgr::~QVShowElfMgr() {
  // Another manager may have registered itself since; its entry must not be wiped by the end of
  // this one.
  if (s_current == this) s_current = nullptr;
}
QVShowElfMgr* QVShowElfMgr::Current() { return s_current; }

void QVShowElfMgr::Open(const protocol::Card& card, const std::string& owner) {
  // Stored before the window is asked for, because Init fills the page from it.
  Last() = {card, owner};
  QVUISystem::Instance()->ShowUI(QVShowElf::kUIName);
}
// Refers to the stored card itself, so its contents change with the next Open.
const protocol::Card& QVShowElfMgr::showCard() { return Last().card; }
const std::string& QVShowElfMgr::showName() { return Last().owner; }

// Takes scale, colour and picture from the reset panel's own functions, so one stage looks the
// same on both screens.
QVShowElfMgr::RadarLook QVShowElfMgr::RadarOf(int32_t stage) {
  return {QVUICharacterResetPanel::SetDrawLineScale(stage), QVUICharacterResetPanel::StageTint(stage),
          QVUICharacterResetPanel::StagePicture(stage)};
}

// Writes one character per star: 3 stars give "111". A mega form counts from the seventh star and
// uses the other character, so 8 stars give "22" and 6 or fewer give nothing. The tests also keep
// a negative count from turning into a huge string length.
std::string QVShowElfMgr::StarText(bool mega, int32_t stars) {
  if (mega) return stars > 6 ? std::string(static_cast<size_t>(stars - 6), '2') : std::string();
  return stars > 0 ? std::string(static_cast<size_t>(stars), '1') : std::string();
}

void QVShowElfMgr::Init() {
  // The binder has to exist first: SetUIData returns at once without it.
  m_QVShowElf = std::make_unique<QVShowElf>();
  SetUIData();
}

void QVShowElfMgr::CloseUI() { QVUISystem::Instance()->DelUI(QVShowElf::kUIName); }

void QVShowElfMgr::Close() {
  m_QVShowElf.reset();
  engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
  if (!parent) return;
  // The names carry the suffix that instantiated objects receive. Only windows found inactive are
  // switched back on.
  for (const char* name : {"QVArenaRoleDetailed(Clone)", "QVArenaRoleDetailed2(Clone)", "ShowPlayerInfoWindow(Clone)"})
    if (engine::GameObject* go = parent->FindChild(name); go && !go->activeSelf()) go->SetActive(true);
}

// Sets the five parts together, so that no part of the page shown before stays visible. The first
// page goes with the radar, the second with the effort bars, the third stands alone.
void QVShowElfMgr::ShowPages(bool one, bool two, bool three, bool radar, bool effort) {
  const auto& o = m_QVShowElf->m_Obj;
  Show(o[10], one);
  Show(o[11], two);
  Show(o[12], three);
  Show(o[13], radar);
  Show(o[20], effort);
}

void QVShowElfMgr::OnClickOneBtn() { ShowPages(true, false, false, true, false); }
void QVShowElfMgr::OnClickTwoBtn() { ShowPages(false, true, false, false, true); }
void QVShowElfMgr::OnClickThreeBtn() { ShowPages(false, false, true, false, false); }

// The explanations of the stats and of the character set.
void QVShowElfMgr::OnClickBtn1() { QVCharacterShowAbilityWindow::Create(showCard()); }
void QVShowElfMgr::OnClickBtn2() { QVCharacterSetShowWindow::Create(); }

// Connects the buttons first and then fills the page. Does nothing if the constructor found no
// root.
void QVShowElfMgr::SetUIData() {
  QVShowElf* v = m_QVShowElf.get();
  if (!v || !v->root()) return;
  auto tap = [](const engine::Handle<engine::GameObject>& go, std::function<void()> fn) {
    if (go) qvui::OnClick(go.Get(), [fn](engine::GameObject*) { fn(); });
  };
  // The handles are emptied before the window is removed. The binder is tested because Close may
  // already have released it.
  tap(v->m_CloseButton, [this] {
    if (m_QVShowElf) m_QVShowElf->SetUIData();
    CloseUI();
  });
  if (v->m_Obj[7])
    uikit::UIEventListener::Get(v->m_Obj[7].Get())->onDrag = [this](engine::GameObject*, uikit::Vector2 d) {
      OnClickDrag(d.x);
    };
  tap(v->m_Obj[14], [this] { OnClickOneBtn(); });
  tap(v->m_Obj[15], [this] { OnClickTwoBtn(); });
  tap(v->m_Obj[16], [this] { OnClickThreeBtn(); });
  tap(v->m_Obj[18], [] { OnClickBtn1(); });
  tap(v->m_Obj[19], [] { OnClickBtn2(); });
  // The window opens on the first page with its radar.
  Show(v->m_Obj[10], true);
  Show(v->m_Obj[13], true);
  SetUI();
}

// The container is a child of the creature, so it is turned the opposite way to keep facing the
// viewer: a drag of 10 turns the creature by -10 and the container by +10, together 0.
void QVShowElfMgr::OnClickDrag(float dx) {
  if (engine::GameObject* pet = m_DicPetObj[0].Get()) {
    engine::Vector3 e = pet->transform().localEulerAngles();
    e.y -= dx;
    pet->transform().SetLocalEulerAngles(e);
  }
  if (engine::GameObject* box = m_DicLeftObjIcon[0].Get()) {
    engine::Vector3 e = box->transform().localEulerAngles();
    e.y += dx;
    box->transform().SetLocalEulerAngles(e);
  }
}

void QVShowElfMgr::SetUI() {
  QVShowElf* v = m_QVShowElf.get();
  // The container hangs under the model and can be gone with it, hence the test of the handle
  // before destroying.
  for (auto* dic : {&m_DicPetObj, &m_DicLeftObjIcon}) {
    for (auto& [k, go] : *dic)
      if (go) engine::DestroyImmediate(go.Get());
    dic->clear();
  }
  const protocol::Card& card = showCard();
  const std::string& owner = showName();
  QVCharacterDataMgr* data = QVCharacterDataMgr::SharedInstance();
  const auto* species = data->GetLocalCharacter(card);
  // No species record means no model either. The lines further down still run in that case, so
  // they test species for themselves.
  engine::GameObject* model =
      species ? QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(species->m_modelName, species->m_isFlash)
              : nullptr;
  const std::string stars = StarText(species && species->m_isMega == 1, card.star);
  // Name, level, types and effort bars are filled only when both the record and the model are
  // there.
  if (species && model) {
    SetNlzUI(card);
    Show(v->m_Obj[1], false);
    Show(v->m_Obj[0], true);
    SetText(v->m_Label[0], Localization::Format("LEVEL", card.level));
    SetText(v->m_Label[1], stars);
    SetText(v->m_Label[2], std::to_string(data->GetPetPowerNum(card)));
    // Emptied first, because a name of another quality goes to label 4 and label 3 must not show
    // one beside it.
    SetText(v->m_Label[3], "");
    // The nickname is another player's text: escaped before any label shows it.
    std::string name = card.name.value_or("");
    // A nickname of a single blank counts as none, and the species name takes its place.
    if (name.empty() || name == " ") name = species->m_name;
    name = uikit::EscapeMarkup(name);
    if (card.quality == 1) {
      SetText(v->m_Label[3], name);
      SetText(v->m_Label[12], name);
    } else if (v->m_Label[4]) {
      QVCharacterDataMgr::SetNameByQuality(name, card.quality, v->m_Label[4].Get());
      // Copied from label 4 after it was set, so the first page shows the name exactly as
      // SetNameByQuality wrote it.
      SetText(v->m_Label[12], v->m_Label[4]->text());
    }
    if (v->m_Label[5]) data->SetPetRareLabel(card, v->m_Label[5].Get());
    SetText(v->m_Label[6], Localization::Get("ELFZUMIINDEX_TYPE_" + std::to_string(card.personalityId)));
    SetText(v->m_Label[10], std::to_string(species->m_zumiIndexId));
    SetText(v->m_Label[11], uikit::EscapeMarkup(owner));
    const int32_t t1 = species->m_elementType1, t2 = species->m_elementType2;
    auto element = [](const engine::Handle<engine::GameObject>& go, int32_t type) {
      if (!go) return;
      go->SetActive(true);
      if (auto* s = go->GetComponent<uikit::UISprite>()) s->set_spriteName("element_type_" + std::to_string(type));
    };
    // Type 0 is valid and a negative value means none. A single type uses the place of its own
    // (index 4), two types use 2 and 3: t1 = 3 with t2 = -1 puts "element_type_3" on 4 and leaves
    // the pair alone.
    if (t1 >= 0) {
      if (t2 < 0) {
        element(v->m_Obj[4], t1);
        SetText(v->m_Label[9], Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(t1)));
      } else {
        element(v->m_Obj[2], t1);
        element(v->m_Obj[3], t2);
        SetText(v->m_Label[7], Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(t1)));
        SetText(v->m_Label[8], Localization::Get("ELEMENT_TYPE_EX_" + std::to_string(t2)));
      }
    }
    if (v->m_Obj[0]) model->SetParent(v->m_Obj[0].Get(), false);
    // A creature with type 2 in either place stands 40 units lower.
    const float y = (t1 == 2 || t2 == 2) ? -177.0f : -137.0f;
    model->transform().localPosition = {0, y, -338};
    model->transform().localRotation = {};
    const float scale = card.cardId == 170100250 ? 130.0f : 150.0f;
    model->transform().localScale = {scale, scale, scale};
    if (engine::GameObject* box = Place(kContainer, model)) {
      // Scales multiply: 0.008 under the model's 150 gives 1.2, and under 130 it gives 1.04.
      box->transform().localScale = {0.008f, 0.008f, 0.008f};
      m_DicLeftObjIcon[0] = box;
    }
    // Kept for OnClickDrag to turn and for the next SetUI to destroy.
    m_DicPetObj[0] = model;
  } else {
    engine::Debug::LogWarning(std::string(kOwner) + ": no model for species " + std::to_string(card.cardId));
    if (model) engine::DestroyImmediate(model);
  }
  if (v->m_Texture[0] && v->m_Camera)
    QVUISystem::DelayShowTex(v->m_Texture[0].Get(), v->m_Camera.Get(), QVShowElf::kPictureWidth,
                             QVShowElf::kPictureHeight);
  SetText(v->m_Label[13], std::to_string(data->GetLocalAbilityTotal(card)));
  SetText(v->m_Label[14], Localization::Get(species && species->m_isFlash == 1 ? "YES" : "NO"));
  if (v->m_Sprite) {
    QVCharacterDataMgr::SetSexSprite(v->m_Sprite.Get(), card.gender, species && species->m_isNullSex);
    v->m_Sprite->MakePixelPerfect();
  }
  // An id of 0 or less means no such trait. Two traits are joined by a blank; with just the second
  // set, its name replaces whatever the lookup returned for the first.
  const int32_t first = card.characteristicId, second = card.secondCharacteristicId;
  std::string traits = QVCharacteristicMgr::GetCharacteristicName(first);
  if (second > 0) {
    const std::string more = " " + QVCharacteristicMgr::GetCharacteristicName(second);
    traits = first > 0 ? traits + more : more;
  }
  SetText(v->m_Label[16], traits);
  SetCharacterPerson(card);
  SetPetItem(card);
  SetRightUpUI(card);
  SetRightDownUI(card);
  // Must follow SetRightUpUI, which collects the six values printed here.
  SetGeTiZhi();
}

// Fills six bars, whose nodes are named "1" to "6" after the effort type. A type the card has no
// entry for keeps the look of the layout.
void QVShowElfMgr::SetNlzUI(const protocol::Card& card) {
  engine::GameObject* page = m_QVShowElf->m_Obj[20].Get();
  if (!page) return;
  const std::shared_ptr<QVEffortValueDataMgr> effort = QVEffortValueDataMgr::GetInstance();
  if (!effort) return;
  for (int32_t t = 1; t <= 6; ++t) {
    const protocol::Ability* entry = nullptr;
    for (const auto& a : card.hardAbility)
      if (a.type == t) {
        entry = &a;
        break;
      }
    engine::GameObject* bar = page->FindChild(std::to_string(t));
    if (!entry || !bar) continue;
    const auto* phase = effort->GetEffortValueIdByPhase(t, entry->value);
    const int32_t phases = effort->GetEffortValueMaxPhase(t);
    // Stays full when no phase fits the value.
    float fill = 1.0f;
    int32_t max = 0;
    // Each phase covers an equal share of the bar, and the value fills it in proportion: 60 of 120
    // in stage 2 of 4 gives 0.5 * 0.5 = 0.25. The tests keep both divisors above 0, and the casts
    // keep the quotients from being cut to whole numbers.
    if (phase && phase->m_BaseStatMaxCount > 0 && phases > 0) {
      max = phase->m_BaseStatMaxCount;
      fill = static_cast<float>(entry->value) / static_cast<float>(max) *
             (static_cast<float>(phase->m_BaseStatStage) / static_cast<float>(phases));
    } else {
      // Past the last phase: a full bar over the last phase's maximum.
      for (const auto* row : effort->GetEffortValueInfoByType(t)) max = std::max(max, row->m_BaseStatMaxCount);
    }
    if (engine::GameObject* icon = bar->Find("Progress/Icon"))
      if (auto* s = icon->GetComponent<uikit::UISprite>()) s->fillAmount = fill;
    if (engine::GameObject* l = bar->FindChild("Label"))
      if (auto* label = l->GetComponent<uikit::UILabel>())
        label->set_text(std::to_string(entry->value) + "/" + std::to_string(max));
  }
}

void QVShowElfMgr::SetCharacterPerson(const protocol::Card& card) {
  const std::vector<QVCharacterItemData> list = QVCharacterDataMgr::SharedInstance()->GetCharacterItemList(card);
  // There are two places, m_Obj[5] and m_Obj[6], so further items are not shown.
  for (size_t i = 0; i < list.size() && i < 2; ++i)
    if (engine::GameObject* go = Place(kNatureItem, m_QVShowElf->m_Obj[5 + i].Get())) {
      auto* item = go->GetComponent<QVCharacterItem>();
      if (!item) item = go->AddComponent<QVCharacterItem>();
      item->Show(list[i]);
    }
}

void QVShowElfMgr::SetPetItem(const protocol::Card& card) {
  // The window has two equipment places; a card with more entries than that shows none of them.
  if (card.equipments.empty() || card.equipments.size() > 2) return;
  for (const auto& e : card.equipments) {
    // Position 1 takes the first place, other positions the second.
    engine::GameObject* place = (e.pos == 1 ? m_QVShowElf->m_Obj[8] : m_QVShowElf->m_Obj[9]).Get();
    engine::GameObject* go = Place(kItemIcon, place);
    if (!go) continue;
    auto msg = std::make_shared<protocol::ItemMsg>();
    msg->itemId = e.itemId;
    msg->itemCount = 1;
    QVUIItemReviewSlot::Create(go, {}, true, msg, true);
    // An equipped item is a single piece, so its count is hidden.
    if (engine::GameObject* amount = go->Find("UIItemIconSet(Clone)/AmountLabel")) amount->SetActive(false);
  }
}

void QVShowElfMgr::SetRightUpUI(const protocol::Card& card) {
  QVCharacterDataMgr* data = QVCharacterDataMgr::SharedInstance();
  // The list is a member and survives between calls; without clearing, the new values would come
  // after the old ones and the labels would show the old.
  m_abilityList.clear();
  // The order is that of labels 24 to 29: hp, magAtt, magdef, speed, phydef, phyAtt. A change here
  // has to be made in kLabelPaths too.
  for (int32_t type : {1, 4, 5, 6, 3, 2}) m_abilityList.push_back(data->GetPbCardAblity(card, type));
  const int32_t stage = data->GetResetAblityValueStage(m_abilityList, card);
  SetDrawColorBg(stage);
}

void QVShowElfMgr::SetDrawColorBg(int32_t stage) {
  const RadarLook look = RadarOf(stage);
  // Picture 3, for example, becomes "reset_value_3.png".
  m_radarImage = "reset_value_" + std::to_string(look.picture) + ".png";
  if (m_QVShowElf->m_Texture[1]) {
    if (auto picture = QVFileUtils::CreateTextureFromFile(m_radarImage, false))
      m_QVShowElf->m_Texture[1]->mainTexture = picture->name;
    else
      engine::Debug::LogWarning(std::string(kOwner) + ": no radar picture " + m_radarImage);
  }
  m_radarScale = look.scale;
  engine::GameObject* radar = m_QVShowElf->m_Obj[17].Get();
  if (!radar) return;
  // Tints the renderer's own material; a radar without one keeps its colour but is still scaled.
  if (auto* r = radar->GetComponent<QVRenderer>(); r && r->material()) r->material()->color = look.color;
  radar->transform().localScale = {look.scale, look.scale, 0};
  if (auto* chart = radar->GetComponent<QVUICharacterDrawAblityLine>()) {
    // The values go in before SetAbilityPoint, which works on the chart's own copy.
    chart->m_abilityList = m_abilityList;
    chart->SetAbilityPoint();
  }
}

void QVShowElfMgr::SetRightDownUI(const protocol::Card& card) {
  QVShowElf* v = m_QVShowElf.get();
  QVCharacterDataMgr* data = QVCharacterDataMgr::SharedInstance();
  // Without a species record the stats keep their texts, but the skills below are still listed,
  // since they come from the card.
  if (const auto* species = data->GetLocalCharacter(card)) {
    const QVCharacterAbility a = data->GetCharacterAbility(card, *species);
    // Labels 17 to 22 put both attacks before both defences and speed last, unlike labels 24 to
    // 29.
    SetText(v->m_Label[17], std::to_string(a.m_hp));
    SetText(v->m_Label[18], std::to_string(a.m_physicalDmg));
    SetText(v->m_Label[19], std::to_string(a.m_magicalDmg));
    SetText(v->m_Label[20], std::to_string(a.m_physicalDef));
    SetText(v->m_Label[21], std::to_string(a.m_magicalDef));
    SetText(v->m_Label[22], std::to_string(a.m_speed));
    // The current hit points come from the card, the maximum from the computed stats.
    const int32_t hp = card.hp;
    SetText(v->m_Label[23], std::to_string(hp) + "/" + std::to_string(a.m_hp));
    // A maximum of 0 leaves the bar empty rather than dividing by it.
    if (v->m_UIProgressBar) v->m_UIProgressBar->set_value(a.m_hp > 0 ? static_cast<float>(hp) / a.m_hp : 0.0f);
  }
  engine::GameObject* page = v->m_Obj[12].Get();
  engine::GameObject* prefab = engine::Resources::Load(kSkillItem);
  if (!page || !prefab) return;
  // Counts only the skills in use, so a skipped one leaves no gap: the rows stand at y = 390, 250,
  // 110 and so on, 140 apart.
  int n = 0;
  for (const auto& skill : card.skills) {
    if (!skill.using_) continue;
    ++n;
    engine::GameObject* go = engine::Instantiate(prefab, page);
    go->set_name("Skill" + std::to_string(n));
    go->transform().localPosition = {16, 390.0f - 140.0f * static_cast<float>(n - 1), 0};
    go->transform().localScale = engine::Vector3::one();
    // The rows here are for reading, so they take no taps.
    if (auto* box = go->GetComponent<uikit::BoxCollider>()) box->set_enabled(false);
    // The row reads as the creature's own skill rows do: name, element, power, accuracy and PP.
    QVSkillFace face;
    face.Find(go);
    // A skill without a record keeps its row with the asset's own texts.
    if (const auto* info = QVSkillDataMgr::SharedInstance()->GetActiveSkillInfo(skill.skillId))
      face.Fill(*info, skill.pp, card.skillStrengthAdd);
    else
      engine::Debug::LogWarning(std::string(kOwner) + ": no skill record " + std::to_string(skill.skillId));
  }
}

// Value i goes to label 24 + i. The second bound stops at a shorter list, for instance an empty
// one.
void QVShowElfMgr::SetGeTiZhi() {
  for (size_t i = 0; i < 6 && i < m_abilityList.size(); ++i)
    SetText(m_QVShowElf->m_Label[24 + i], std::to_string(m_abilityList[i]));
}
