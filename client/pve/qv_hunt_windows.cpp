/*
 * Builds the hunt's three windows from templates found by name inside them, fills them from server
 * replies, the backpack and the local item tables, and sends the player's choices back. WindowMgr
 * puts a window's component on the opened window; Awake looks up the parts that the later steps
 * rely on. In the detection window a reply runs from CanDetectWin through CanDetectItem and
 * CanDetectView to CanDetectPageItem, which makes the icons. BeastItem is the entry shared by the
 * two contract windows, and a click on a contract reaches BeastCompound as a broadcast. Lists are
 * rebuilt by Reset and Init, so entry pointers last until the next rebuild.
 */
#include "client/pve/qv_hunt_windows.h"

#include "client/core/qv_atlas_res_mgr.h"
#include "client/core/qv_avatar_mgr.h"
#include "client/app/qv_ext_res_download.h"
#include "client/core/qv_macro.h"
#include "client/ui/qv_ui_item_slot.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "platform/uikit/localization.h"
#include "client/net/http_mgr.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "client/pve/qv_hunt_item_slot.h"
#include "client/pve/qv_pve_widgets.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_ui_system.h"
#include "client/world/qv_hunt_panel.h"
#include "client/world/qv_scene_mgr.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/camera.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/touch.h"
#include "client/ui/qv_ui_mgr_record.h"

namespace {

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

}  // namespace

// ---- pages ----

void CanDetectView::Awake() {
  engine::GameObject* go = gameObject();
  DupliItem = go->FindDeep("DupliItem");
  ScrollGrid = qvui::FindDeepComponent<uikit::UIGrid>(go, "ScrollGrid");
  if (engine::GameObject* l = go->FindDeep("LeftBtn")) LeftBtn = l;
  if (engine::GameObject* r = go->FindDeep("RightBtn")) RightBtn = r;
  // The centring component sits on the same object as the grid. Its callback is how a finished
  // swipe reaches OnCenterItem, which keeps the page number and the arrows in step.
  if (auto* center = qvui::FindDeepComponent<uikit::UICenterOnChild>(go, "ScrollGrid")) {
    CurUICenterOnChild = center;
    center->onCenter.Set([this](engine::GameObject* page) { OnCenterItem(page); });
  }
  if (!DupliItem || !ScrollGrid) engine::Debug::LogError("CanDetectView: the pages lack DupliItem or ScrollGrid");
}

// Runs before each refill. The pages recorded in m_pagesDic go first, then whatever else still
// hangs under the grid, and the base class resets its own paging state last.
void CanDetectView::Reset() {
  m_perPageNum = kPerPage;
  for (auto& [number, page] : m_pagesDic)
    if (page) engine::DestroyImmediate(page.Get());
  if (ScrollGrid)
    qvui::ClearChildren(ScrollGrid->gameObject());
  PageTurn::Reset();
}

// Rebuilds all pages from m_items, so m_items has to be set first, as InitPanel does. With no ids
// the old pages are still removed and no new one is made.
void CanDetectView::Init() {
  Reset();
  if (!DupliItem || !ScrollGrid) return;
  const int n = static_cast<int>(m_items.size());
  // Rounds up: 13 ids give (13 + 5) / 6 = 3 pages, 12 give 2, and none gives 0.
  const int pages = (n + kPerPage - 1) / kPerPage;
  for (int p = 1; p <= pages; ++p) {
    engine::GameObject* page = engine::Instantiate(DupliItem, ScrollGrid->gameObject());
    // The name is the page's number, counted from 1, and OnCenterItem parses it back, so it has to
    // stay a plain number.
    page->set_name(std::to_string(p));
    page->SetActive(true);
    m_pagesDic[p] = page;
    auto* item = page->GetComponent<CanDetectPageItem>();
    if (!item) item = page->AddComponent<CanDetectPageItem>();
    const auto first = m_items.begin() + (p - 1) * kPerPage;
    // The end is capped at n because the last page may be partly filled: with 13 ids page 3 starts
    // at index 12 and ends at min(13, 18) = 13, so it gets one id.
    item->Init(std::vector<std::int32_t>(first, m_items.begin() + std::min(n, p * kPerPage)));
  }
  ScrollGrid->Reposition();
  SetLeftRightBtns();
}

// Fills one freshly copied page. The icon template and the grid are looked up inside this page, so
// each page copies its own template. Nothing is cleared here, so a second call on the same page
// would add its icons to those already there.
void CanDetectPageItem::Init(const std::vector<std::int32_t>& ids) {
  engine::GameObject* page = gameObject();
  CanDetectPetModel = page->FindDeep("CanDetectPetModel");
  DetectHang = qvui::FindDeepComponent<uikit::UIGrid>(page, "DetectHang");
  if (!CanDetectPetModel || !DetectHang) {
    engine::Debug::LogError("CanDetectView: a page lacks CanDetectPetModel or DetectHang");
    return;
  }
  for (std::int32_t id : ids) {
    engine::GameObject* icon = engine::Instantiate(CanDetectPetModel, DetectHang->gameObject());
    icon->set_name(std::to_string(id));
    icon->SetActive(true);
    auto* slot = icon->GetComponent<HuntDetectItemSolt>();
    if (!slot) slot = icon->AddComponent<HuntDetectItemSolt>();
    slot->ItemCreateById(id);
    // Set after ItemCreateById, because the slot's sprite already comes with a size and the page
    // needs 50 by 50 instead.
    if (uikit::UISprite* sprite = slot->IconSprite()) {
      sprite->width = 50;
      sprite->height = 50;
    }
  }
  DetectHang->Reposition();
}

void CanDetectView::InitPanel(const std::vector<std::int32_t>& ids) {
  m_items = ids;
  Init();
}

// A page's name is its number, so centring the page named "3" makes m_curPage 3. A name that does
// not parse leaves the current page and the arrows as they were.
void CanDetectView::OnCenterItem(engine::GameObject* page) {
  if (!page) return;
  try {
    m_curPage = std::stoi(page->name());
  } catch (...) {
    return;
  }
  SetLeftRightBtns();
}

// Looks up by the page number counted from 1; a number without a page gives null.
engine::GameObject* CanDetectView::Page(int number) const {
  auto it = m_pagesDic.find(number);
  return it == m_pagesDic.end() ? nullptr : it->second.Get();
}

// ---- one kind ----

void CanDetectItem::Awake() {
  engine::GameObject* go = gameObject();
  ModelHang = go->FindDeep("ModelHang");
  m_avatarCollider = go->FindDeep("AvatarCollider");
  LbHotName = qvui::FindDeepComponent<uikit::UILabel>(go, "LbHotName");
  Icon = qvui::FindDeepComponent<uikit::UISprite>(go, "Icon");
  // The template may or may not carry the component already, so it is taken if present and added
  // otherwise. The page view below and the window entries further down follow the same pattern.
  if (engine::GameObject* have = go->FindDeep("HaveNum"))
    HaveNum = have->GetComponent<HaveNumItem>() ? have->GetComponent<HaveNumItem>() : have->AddComponent<HaveNumItem>();
  if (engine::GameObject* pages = go->FindDeep("CanDetectItems"))
    CanDetectItems = pages->GetComponent<CanDetectView>() ? pages->GetComponent<CanDetectView>() : pages->AddComponent<CanDetectView>();
  if (!ModelHang || !HaveNum || !CanDetectItems) engine::Debug::LogError("CanDetectItem: the entry lacks ModelHang, HaveNum or CanDetectItems");
  engine::Camera* camera = nullptr;
  if (engine::GameObject* c = go->FindDeep("ModelCamera"))
    camera = c->GetComponent<engine::Camera>() ? c->GetComponent<engine::Camera>() : c->AddComponent<engine::Camera>();
  auto* texture = qvui::FindDeepComponent<uikit::UITexture>(go, "CharacterTexture");
  // The model is shown through its own camera drawn into this entry's texture, so both parts are
  // needed; without either one the rest of the entry still works.
  if (camera && texture) QVUISystem::DelayShowTex(texture, camera, kTexWidth, kTexHeight);
  // Drags are taken from a separate collider object, not from the model, and just the horizontal
  // part is passed on.
  if (m_avatarCollider)
    uikit::UIEventListener::Get(m_avatarCollider)->onDrag = [this](engine::GameObject*, uikit::Vector2 d) { AvatarOnDrag(d.x); };
}

// The model and its container are both children of ModelHang, so clearing that node removes the
// two together. The handle is dropped as well, and a drag then finds no model to turn.
void CanDetectItem::Reset() {
  if (ModelHang)
    qvui::ClearChildren(ModelHang);
  m_avatar = nullptr;
}

// Splits the kind's targets in two: a hot one becomes the model with its name, the others become
// item ids for the pages. The detector's own row then supplies the count text and the icon's
// atlas.
void CanDetectItem::Init(const protocol::HuntType& kind) {
  Reset();
  m_curDetectType = static_cast<DetectType>(kind.type);
  std::vector<std::int32_t> pages;
  for (const protocol::HuntTarget& target : kind.targets) {
    // Targets are named by creature id, while names and icons come from item rows, so the id is
    // translated first. A target that is not hot and has no positive item id is logged and left
    // off the pages.
    const std::int32_t itemId = QVItemDataMgr::GetLocalItemIdByCardId(target.petId);
    if (target.isHot) {
      CreateAvartaById(target.petId);
      if (const auto* row = QVItemDataMgr::GetLocalItemInfo(itemId); row && LbHotName) LbHotName->set_text(row->m_name);
    } else if (itemId > 0) {
      pages.push_back(itemId);
    } else {
      engine::Debug::LogWarning("CanDetectItem: species " + std::to_string(target.petId) + " has no item row; left off");
    }
  }
  m_data = QVItemDataMgr::GetLocalItemInfo(kind.typeItemId);
  if (!m_data) {
    engine::Debug::LogWarning("CanDetectItem: no item row for detector " + std::to_string(kind.typeItemId));
    // Without a detector row the page view is still given an empty list, which clears any pages it
    // showed before.
    if (CanDetectItems) CanDetectItems->InitPanel({});
    return;
  }
  // A detector missing from the backpack has no entry there and counts as 0. The text joins name,
  // "X" and count, so three owned read as the name followed by "X3".
  const auto owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(kind.typeItemId);
  const std::int32_t count = owned ? owned->itemCount : 0;
  if (HaveNum) HaveNum->InitBtyIcon(std::to_string(m_data->m_iconName), m_data->m_name + "X" + std::to_string(count));
  if (CanDetectItems) CanDetectItems->InitPanel(pages);
  if (Icon) {
    // The atlas is chosen by the detector's item row, but the sprite within it by the kind's type.
    // If no atlas is returned, the sprite keeps the one it has.
    if (uikit::UIAtlas* atlas = QVAtlasResMgr::SharedInstance()->GetItemAtlas(*m_data)) Icon->set_atlas(atlas);
    Icon->set_spriteName(DetectorKindSprite(kind.type));
    Icon->width = 57;
    Icon->height = 66;
  }
}

// Hangs the creature's model under ModelHang and remembers it for dragging. A missing model is not
// fatal: it is logged, the download check runs, and the entry stays without a model.
void CanDetectItem::CreateAvartaById(std::int32_t speciesId) {
  engine::GameObject* model = QVAvatarMgr::SharedInstance()->CreateUiAvatarWithAnimation(speciesId);
  if (!model) {
    engine::Debug::LogWarning("CanDetectItem: no model for species " + std::to_string(speciesId));
    QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownload();  // may offer the extra resources
    return;
  }
  if (!ModelHang) return;
  model->SetParent(ModelHang, false);
  // Position and scale are set after the parenting because they are relative to ModelHang; the
  // model needs a scale of 130 there, while the container below stays at 1.
  model->transform().localPosition = {};
  model->transform().localScale = {130, 130, 130};
  if (const engine::GameObject* container = engine::Resources::Load("Characters/UICharacterContainer")) {
    engine::GameObject* c = engine::Instantiate(container, ModelHang);
    c->transform().localPosition = {};
    c->transform().localScale = engine::Vector3::one();
  }
  // The handle is to the model alone, so dragging turns the creature and leaves the container
  // still.
  m_avatar = model;
}

// Turns the model about its vertical axis, one degree per unit of drag and against its sign: at
// 180 degrees a drag of +10 gives 170. The other two angles are kept.
void CanDetectItem::AvatarOnDrag(float deltaX) {
  engine::GameObject* model = m_avatar.Get();
  if (!model) return;
  engine::Vector3 e = model->transform().localEulerAngles();
  e.y -= deltaX;
  model->transform().SetLocalEulerAngles(e);
}

// ---- the window ----

namespace {

// Puts the window's component on the window the UI system opens by name.
template <class W>
class WindowMgr final : public QVBaseUIMgr {
 public:
  WindowMgr() : QVBaseUIMgr(W::kUIName) {}
  // Expects the window to be a direct child of the UI system's parent node, under the name
  // W::kUIName. The component is added if absent, so a repeated Init does not put a second one on
  // the same window.
  void Init() override {
    engine::GameObject* parent = QVUISystem::Instance()->parentTran.Get();
    engine::GameObject* w = parent ? parent->FindChild(W::kUIName) : nullptr;
    if (!w) {
      engine::Debug::LogError(std::string(W::kUIName) + ": the window is not open");
      return;
    }
    if (!w->GetComponent<W>()) w->AddComponent<W>();
  }
};

// W has to be a component type with a static kUIName; the Install functions of the three windows
// go through here.
template <class W>
void InstallWindow(QVInstallRecord& record) {
  QVMakeUIMgr<WindowMgr<W>>(record);
}

}  // namespace

void CanDetectWin::Install(QVInstallRecord& record) { InstallWindow<CanDetectWin>(record); }

void CanDetectWin::Awake() {
  engine::GameObject* go = gameObject();
  CanDetectModel = go->FindDeep("CanDetectModel");
  CanDetectHang = qvui::FindDeepComponent<uikit::UIGrid>(go, "CanDetectHang");
  EnterHuntBtn = go->FindDeep("EnterHuntBtn");
  QueDingBtn = go->FindDeep("QueDingBtn");
  CloseBtn = go->FindDeep("CloseBtn");
  if (!CanDetectModel || !CanDetectHang) engine::Debug::LogError("CanDetectWin: the window lacks CanDetectModel or CanDetectHang");
}

void CanDetectWin::Start() {
  // Published for Instance(); OnDestroy takes it back.
  s_instance = this;
  qvui::OnClick(EnterHuntBtn, [this] { EnterHuntBtnClick(); });
  qvui::OnClick(CloseBtn, [this] { CloseBtnClick(); });
  // The OK button shown inside the zone does the same as the close button.
  qvui::OnClick(QueDingBtn, [this] { CloseBtnClick(); });
  // Without a scene manager the player counts as being outside, so the enter button is the one
  // shown. Exactly one of the two buttons is switched on.
  const bool inZone = QVSceneMgr::Instance && QVSceneMgr::Instance->areaId() == kHuntingZone;
  if (EnterHuntBtn) EnterHuntBtn->SetActive(!inZone);
  if (QueDingBtn) QueDingBtn->SetActive(inZone);
  // Asks for the kinds to list. The reply comes back through the handler registered in OnEnable,
  // which calls Init.
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_HUNTDETECT_PREVIEW), 0);
}

void CanDetectWin::OnEnable() {
  m_replies
      .On<protocol::GetHuntSC>(ProtocolId::E_HUNTDETECT_PREVIEW, [this](const protocol::GetHuntSC& hunt) { Init(hunt); })
      .Listen(this);
}
// Ends the listening begun in OnEnable; the handler captures this window, so it must not outlive
// the enabled state.
void CanDetectWin::OnDisable() { m_replies.Stop(); }
// A newer window may already have put itself in s_instance, so the pointer is cleared just when it
// still names this one.
void CanDetectWin::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void CanDetectWin::Reset() {
  if (!CanDetectHang) return;
  qvui::ClearChildren(CanDetectHang->gameObject());
}

// The old entries are cleared before the reply is looked at, so a reply without kinds leaves an
// empty list rather than the previous one.
void CanDetectWin::Init(const protocol::GetHuntSC& hunt) {
  Reset();
  if (hunt.types.empty() || !CanDetectModel || !CanDetectHang) return;
  // The index also spaces the model rigs vertically: the first stays at its template height, the
  // second is raised by 2000, the third by 4000. Every entry is a new copy, so the offsets do not
  // add up over repeated replies.
  for (size_t i = 0; i < hunt.types.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(CanDetectModel, CanDetectHang->gameObject());
    go->set_name("ComDetectItem" + std::to_string(i));
    go->SetActive(true);
    auto* entry = go->GetComponent<CanDetectItem>();
    if (!entry) entry = go->AddComponent<CanDetectItem>();
    entry->Init(hunt.types[i]);
    // Each kind's camera sees only its own model.
    if (entry->ModelHang && entry->ModelHang->parent())
      entry->ModelHang->parent()->transform().localPosition.y += kRigStep * static_cast<float>(i);
  }
  CanDetectHang->Reposition();
}

// Reads the entries back from the grid's children instead of keeping a list, so the result follows
// the grid as it is now.
std::vector<CanDetectItem*> CanDetectWin::Entries() const {
  std::vector<CanDetectItem*> out;
  if (CanDetectHang)
    for (engine::GameObject* child : CanDetectHang->gameObject()->children())
      if (auto* e = child->GetComponent<CanDetectItem>()) out.push_back(e);
  return out;
}

// Closes the window and asks to enter the hunting zone. The flag lets one request through per
// window.
void CanDetectWin::EnterHuntBtnClick() {
  if (m_sending) return;
  // Extra resources missing: their download question instead, the window stays.
  if (QVExternalResDownloadDataMgr::SharedInstance()->CheckIfNeedDownloadByLv()) return;
  // Set after the download check, so a player who was shown that question can press the button
  // again.
  m_sending = true;
  QVUISystem::Instance()->BackStart();
  // Past this point the code uses locals and static constants but no member, so it does not depend
  // on the window still existing.
  QVUISystem::Instance()->DelUI(kUIName);
  protocol::EnterSceneCS enter;
  enter.sceneId = kHuntingZone;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_EnterSceneCS_2005), enter);
}

void CanDetectWin::CloseBtnClick() { QVUISystem::Instance()->DelUI(kUIName); }

// ---- contracts ----

void BeastItem::Awake() {
  engine::GameObject* go = gameObject();
  if (engine::GameObject* slot = go->FindDeep("Item"))
    Item = slot->GetComponent<HuntDetectItemSolt>() ? slot->GetComponent<HuntDetectItemSolt>() : slot->AddComponent<HuntDetectItemSolt>();
  LbName = qvui::FindDeepComponent<uikit::UILabel>(go, "LbName");
  LbNum = qvui::FindDeepComponent<uikit::UILabel>(go, "LbNum");
  UseBtn = go->FindDeep("UseBtn");
  Effect = go->FindDeep("Effect");
  // The ready mark stays off until SetNumOfCur finds the count reached.
  if (Effect) Effect->SetActive(false);
  qvui::OnClick(UseBtn, [this] { UseBtnClick(); });
  // The whole entry is a click target besides its use button: this click chooses a contract, the
  // button spends one.
  qvui::OnClick(go, [this] { CurItemClick(); });
}

// Fills the entry from the item table with an icon that hides the amount, as the compounding
// window does for contracts and chips. An id of 0 or less is ignored and leaves the former content
// in place.
void BeastItem::Init(std::int32_t itemId) {
  if (itemId <= 0) return;
  m_data = QVItemDataMgr::GetLocalItemInfo(itemId);
  if (LbName) LbName->set_text(m_data ? m_data->m_name : std::string());
  if (Item) Item->ItemCreateById(itemId);
}

// Fills the entry from a backpack message, whose amount the icon shows. The entry itself keeps the
// table row, not the message.
void BeastItem::Init(const protocol::ItemMsg* msg) {
  if (!msg) return;
  m_data = QVItemDataMgr::GetLocalItemInfo(msg->itemId);
  if (LbName) LbName->set_text(m_data ? m_data->m_name : std::string());
  if (Item) Item->ItemCreateByMsg(*msg);
}

// The mark lights as soon as cur reaches need: 3 of 5 shows "3/5" without it, 5 of 5 shows it.
// What is counted is up to the caller, either pieces of one chip or kinds of chips.
void BeastItem::SetNumOfCur(std::int32_t cur, std::int32_t need) {
  m_curNum = cur;
  m_needNum = need;
  if (LbNum) LbNum->set_text(std::to_string(cur) + "/" + std::to_string(need));
  if (Effect) Effect->SetActive(cur >= need);
}

void BeastItem::SetNumByString(const std::string& text) {
  if (LbNum) LbNum->set_text(text);
}

// The two flags are stored before the slot is looked up, so iconGrey() and backgroundGrey() report
// what was last asked for even when there is no slot to colour.
void BeastItem::SetGrey(bool iconGrey, bool backgroundGrey) {
  m_iconGrey = iconGrey;
  m_bgGrey = backgroundGrey;
  QVUIItemRewardSlot* slot = Item ? Item->Slot() : nullptr;
  if (!slot) return;
  if (slot->m_itemIconSetCS) slot->m_itemIconSetCS->GrayIcon(iconGrey);
  if (uikit::UISprite* bg = slot->bg.Get()) {
    if (backgroundGrey) bg->SetGray();
    else bg->ResetOriginAtlas();
  }
}

// Chip slots are BeastItems too, so the row's type decides: a click on an item that is not a
// contract sends nothing and the chosen contract stays.
void BeastItem::CurItemClick() {
  if (m_data && m_data->m_type == kContractType)
    events::Messenger::Broadcast<BeastItem*>(QVMacro::CST_Beast_Compound_Choose, this);
}

void BeastItem::UseBtnClick() {
  if (!m_data || m_used) return;
  m_used = true;  // one use per entry: the window closes at once
  protocol::HuntUsingItemCS use;
  use.itemId = m_data->m_id;
  HttpMgr::HttpCmdWaitingRequest(ToInt(ProtocolId::E_HUNTDETECT_USEDETECT), use);
  QVUISystem::Instance()->DelUI(BeastFind::kUIName);
}

void BeastFind::Install(QVInstallRecord& record) { InstallWindow<BeastFind>(record); }

void BeastFind::Awake() {
  engine::GameObject* go = gameObject();
  NullContractPanel = go->FindDeep("NullContractPanel");
  BeastItemModel = go->FindDeep("BeastItemModel");
  BeastGrid = qvui::FindDeepComponent<uikit::UIGrid>(go, "BeastGrid");
  GoCompoundBtn = go->FindDeep("GoCompoundBtn");
  CloseBtn = go->FindDeep("CloseBtn");
  if (!BeastItemModel || !BeastGrid) engine::Debug::LogError("BeastFind: the window lacks BeastItemModel or BeastGrid");
}

// Opens the compounding window; this one is not closed here.
void BeastFind::GoCompoundClick() { QVUISystem::Instance()->ShowUI(BeastCompound::kUIName); }

void BeastFind::Start() {
  qvui::OnClick(GoCompoundBtn, [] { GoCompoundClick(); });
  qvui::OnClick(CloseBtn, [] { QVUISystem::Instance()->DelUI(kUIName); });
}

// The list is rebuilt whenever the window is enabled, so it shows the backpack as it is then.
// Awake must have found the parts before this.
void BeastFind::OnEnable() { Init(); }

void BeastFind::Reset() {
  if (NullContractPanel) NullContractPanel->SetActive(false);
  if (BeastGrid)
    qvui::ClearChildren(BeastGrid->gameObject());
}

// Lists the contracts held, or shows the notice if there are none. Reset hides the notice first,
// so it does not linger once a contract is owned. The notice is handled before the template check
// and does not depend on the template.
void BeastFind::Init() {
  Reset();
  const auto contracts = QVItemDataMgr::GetItemMsgByType(BeastItem::kContractType);
  if (contracts.empty()) {
    if (NullContractPanel) NullContractPanel->SetActive(true);
    return;
  }
  if (!BeastItemModel || !BeastGrid) return;
  for (size_t i = 0; i < contracts.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(BeastItemModel, BeastGrid->gameObject());
    go->set_name("BeastItem" + std::to_string(i));
    go->SetActive(true);
    auto* entry = go->GetComponent<BeastItem>() ? go->GetComponent<BeastItem>() : go->AddComponent<BeastItem>();
    entry->Init(contracts[i].get());
  }
  BeastGrid->Reposition();
}

std::vector<BeastItem*> BeastFind::Entries() const {
  std::vector<BeastItem*> out;
  if (BeastGrid)
    for (engine::GameObject* child : BeastGrid->gameObject()->children())
      if (auto* e = child->GetComponent<BeastItem>()) out.push_back(e);
  return out;
}

void BeastCompound::Install(QVInstallRecord& record) { InstallWindow<BeastCompound>(record); }

void BeastCompound::Awake() {
  engine::GameObject* go = gameObject();
  BeastItemModel = go->FindDeep("BeastItemModel");
  BeastItemGrid = qvui::FindDeepComponent<uikit::UIGrid>(go, "BeastItemGrid");
  CompoundBtn = go->FindDeep("CompoundBtn");
  CloseBtn = go->FindDeep("CloseBtn");
  // Takes the BeastItem on an object or adds one; a missing object gives null, which the callers
  // below test.
  auto entry = [](engine::GameObject* at) -> BeastItem* {
    if (!at) return nullptr;
    return at->GetComponent<BeastItem>() ? at->GetComponent<BeastItem>() : at->AddComponent<BeastItem>();
  };
  BeastItemCompound = entry(go->FindDeep("BeastItemCompound"));
  // The order of the children is the order of the slots: material k of a recipe goes to child k.
  if (engine::GameObject* chips = go->FindDeep("ChipItems"))
    for (engine::GameObject* chip : chips->children())
      if (BeastItem* b = entry(chip)) ChipItems.push_back(b);
  if (engine::GameObject* gold = go->FindDeep("Gold"))
    Gold = gold->GetComponent<HaveNumItem>() ? gold->GetComponent<HaveNumItem>() : gold->AddComponent<HaveNumItem>();
  if (!BeastItemModel || !BeastItemGrid || !BeastItemCompound)
    engine::Debug::LogError("BeastCompound: the window lacks BeastItemModel, BeastItemGrid or BeastItemCompound");
}

void BeastCompound::Start() {
  s_instance = this;
  qvui::OnClick(CompoundBtn, [this] { CompoundBtnClick(); });
  qvui::OnClick(CloseBtn, [] { QVUISystem::Instance()->DelUI(kUIName); });
  // Invoke finds the method by this string, so it has to match the one used in OnEnable.
  BindMethod("SuccessCompound", &BeastCompound::SuccessCompound);
  Init();
}

void BeastCompound::OnEnable() {
  // The refresh runs half a second after the forging reply, not directly in its handler.
  m_replies.OnDone(ProtocolId::E_FORGING_EQUIPMENT_1141, [this] { Invoke("SuccessCompound", kRefreshDelay); }).Listen(this);
  events::Messenger::AddListener<BeastItem*>(QVMacro::CST_Beast_Compound_Choose, this,
                                             [this](BeastItem* e) { InitChipPanel(e); });
}

// Takes back both registrations made in OnEnable, so a hidden window no longer reacts to replies
// or to chosen contracts.
void BeastCompound::OnDisable() {
  m_replies.Stop();
  events::Messenger::RemoveListener<BeastItem*>(QVMacro::CST_Beast_Compound_Choose, this);
}

void BeastCompound::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

// Counts kinds, not pieces: a material is worth 1 as soon as the backpack has an entry for it,
// whatever amount the recipe asks for. With two of three materials present the result is 2, which
// the list shows as "2/3".
std::int32_t BeastCompound::IsMeetNum(const LocalDataProto::QVLocalItemInfo& row) {
  const auto* recipe = QVItemDataMgr::GetEquipmentForgingInfo(row.m_id);
  if (!recipe) return 0;
  std::int32_t held = 0;
  for (const auto& m : recipe->m_matItemList) held += QVItemDataMgr::SharedInstance()->GetPbItemInfo(m.m_id) ? 1 : 0;
  return held;
}

std::int32_t BeastCompound::MaterialCount(const LocalDataProto::QVLocalItemInfo& row) {
  const auto* recipe = QVItemDataMgr::GetEquipmentForgingInfo(row.m_id);
  return recipe ? static_cast<std::int32_t>(recipe->m_matItemList.size()) : 0;
}

// Clears the contract list alone. The compound slot and the chip slots are fixed parts of the
// window and are refilled by InitChipPanel.
void BeastCompound::Reset() {
  if (BeastItemGrid)
    qvui::ClearChildren(BeastItemGrid->gameObject());
}

// More chip kinds held first: -1 when a goes before b, 1 after, 0 for equals.
int BeastCompound::CompareTo(const LocalDataProto::QVLocalItemInfo* a, const LocalDataProto::QVLocalItemInfo* b) {
  if (!a || !b) return -1;
  const std::int32_t ma = IsMeetNum(*a), mb = IsMeetNum(*b);
  // More kinds held has to sort first, hence the reversed signs: 3 against 1 gives -1.
  return ma == mb ? 0 : ma > mb ? -1 : 1;
}

// Lists every contract in the item table, owned or not, with the one whose chips are furthest
// collected at the top.
void BeastCompound::Init() {
  Reset();
  if (!BeastItemModel || !BeastItemGrid) return;
  // Missing rows are left out before the sort, because CompareTo answers -1 when either side is
  // null and that is no usable order.
  std::vector<const LocalDataProto::QVLocalItemInfo*> rows;
  for (const auto* row : QVItemDataMgr::GetLocalItemByType(BeastItem::kContractType))
    if (row) rows.push_back(row);
  // Table order among equals.
  std::stable_sort(rows.begin(), rows.end(), [](const auto* a, const auto* b) { return CompareTo(a, b) < 0; });
  for (size_t i = 0; i < rows.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(BeastItemModel, BeastItemGrid->gameObject());
    go->set_name("BeastItem" + std::to_string(i));
    go->SetActive(true);
    auto* entry = go->GetComponent<BeastItem>() ? go->GetComponent<BeastItem>() : go->AddComponent<BeastItem>();
    entry->Init(rows[i]->m_id);
    // The top entry is chosen at once, so the chip panel is filled without a click.
    if (i == 0) InitChipPanel(entry);
    entry->SetNumOfCur(IsMeetNum(*rows[i]), MaterialCount(*rows[i]));
  }
  BeastItemGrid->Reposition();
}

// Shows one contract's recipe. The entry is remembered so that SuccessCompound can refresh it,
// while the id to forge is later read from BeastItemCompound, which is filled here.
void BeastCompound::InitChipPanel(BeastItem* entry) {
  if (!entry || !entry->Data() || !BeastItemCompound) return;
  m_curItem = entry;
  const std::int32_t id = entry->Data()->m_id;
  BeastItemCompound->Init(id);
  const auto* recipe = QVItemDataMgr::GetEquipmentForgingInfo(id);
  if (!recipe) return;
  if (Gold) Gold->InitByTile(uikit::Localization::Get("FUN_CONSUME_GOLD") + ":", std::to_string(recipe->m_forgingNeedGold));
  if (recipe->m_matItemList.size() > ChipItems.size())
    engine::Debug::LogWarning("BeastCompound: the recipe of " + std::to_string(id) + " has " +
                              std::to_string(recipe->m_matItemList.size()) + " materials for " +
                              std::to_string(ChipItems.size()) + " slots");
  // A slot the recipe does not fill would show the chips of the contract chosen before.
  for (size_t k = 0; k < ChipItems.size(); ++k) ChipItems[k]->gameObject()->SetActive(k < recipe->m_matItemList.size());
  // One lacking material is enough to grey the contract: with 3 of 5 pieces the chip reads "3/5",
  // turns grey and sets this flag, whatever the other chips show. Here the counts are pieces,
  // unlike in the list.
  bool shortOf = false;
  for (size_t k = 0; k < recipe->m_matItemList.size() && k < ChipItems.size(); ++k) {
    const auto& m = recipe->m_matItemList[k];
    BeastItem* chip = ChipItems[k];
    chip->Init(m.m_id);
    // No backpack entry means none held, so the count becomes 0.
    const auto owned = QVItemDataMgr::SharedInstance()->GetPbItemInfo(m.m_id);
    const std::int32_t have = owned ? owned->itemCount : 0;
    chip->SetNumOfCur(have, m.m_amount);
    const bool enough = have >= m.m_amount;
    chip->SetGrey(!enough, !enough);
    shortOf = shortOf || !enough;
  }
  BeastItemCompound->SetGrey(shortOf, shortOf);
}

// Forges the contract shown in the compound slot. The window stays open, and the reply handler
// schedules the refresh.
void BeastCompound::CompoundBtnClick() {
  if (!BeastItemCompound || !BeastItemCompound->Data()) return;
  protocol::StartForgingCS forge;
  forge.itemId = BeastItemCompound->Data()->m_id;
  HttpMgr::HttpCmdRequest(ToInt(ProtocolId::E_FORGING_EQUIPMENT_1141), forge, true);
}

// Reads the backpack again for the chosen contract, both in the chip panel and in its list entry,
// then plays the effect. The list is not sorted again, so the entry keeps its place.
void BeastCompound::SuccessCompound() {
  BeastItem* cur = m_curItem.Get();
  if (cur) {
    InitChipPanel(cur);
    if (cur->Data()) cur->SetNumOfCur(IsMeetNum(*cur->Data()), MaterialCount(*cur->Data()));
  }
  // The previous effect is removed first, so repeated compounding does not pile up copies. The
  // handle is emptied as well, since the load below may fail and return early.
  if (engine::GameObject* old = m_compoundEffect.Get()) engine::DestroyImmediate(old);
  m_compoundEffect = nullptr;
  const engine::GameObject* effect = engine::Resources::Load(kEffectAsset);
  if (!effect) {
    engine::Debug::LogWarning(std::string("BeastCompound: no effect ") + kEffectAsset);
    return;
  }
  // Made a direct child of the window, which is where EffectCount looks.
  m_compoundEffect = engine::Instantiate(effect, gameObject());
}

std::vector<BeastItem*> BeastCompound::Entries() const {
  std::vector<BeastItem*> out;
  if (BeastItemGrid)
    for (engine::GameObject* child : BeastItemGrid->gameObject()->children())
      if (auto* e = child->GetComponent<BeastItem>()) out.push_back(e);
  return out;
}

std::size_t BeastCompound::EffectCount() const {
  std::size_t n = 0;
  // rfind with position 0 tests for a prefix, so a copy whose name carries a suffix still counts.
  // The text repeats the last part of kEffectAsset and has to change with it.
  for (engine::GameObject* child : gameObject()->children()) n += child->name().rfind("VX_Eff_UIEff_VxHunterUI_ItemCombine", 0) == 0;
  return n;
}
