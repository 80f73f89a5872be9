/*
 * Runs the in-game mailbox window from request to screen. Init registers the reply handlers, binds
 * the window parts and asks for the list; a list reply fills m_MailboxDate, and InitDate and
 * SetMainbox turn that map into rows. A button press goes through SetResp to the server, and a
 * successful answer clears the local state and requests the list again, so rows are not patched in
 * place. The flag m_bGetPet links a single claim to the creature push that may accompany it. Close
 * stops the replies before the rows and the window object go.
 */
#include "client/social/mail/qv_mailbox_mgr.h"

#include <fmt/format.h>

#include <memory>

#include "client/core/qv_macro.h"
#include "client/core/qv_sound_mgr.h"
#include "client/creatures/growth/qv_get_character_window.h"
#include "client/creatures/qv_character_data_mgr.h"
#include "client/creatures/screens/qv_ui_character_slot_family.h"
#include "client/net/http_mgr.h"
#include "client/protocol/codec.h"
#include "client/ui/qv_popup_window.h"
#include "client/ui/qv_query_window.h"
#include "client/ui/qv_set_red_point.h"
#include "client/ui/qv_ui_slot_kinds.h"
#include "client/ui/qv_widget_paths.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"
#include "platform/events/messenger.h"
#include "platform/uikit/localization.h"
#include "platform/uikit/markup.h"
#include "platform/uikit/touch.h"
#include "client/ui/qv_ui_mgr_record.h"

using QVNetworkProtocol::HttpMgr;
using QVNetworkProtocol::QVProtocol;

namespace {

// Command ids, used both to send requests in SetResp and to route replies in Init. kCreatures is
// the exception: it is only listened for, as a push.
constexpr int32_t kList = 5101, kClose = 5103, kClaim = 5104, kClaimAll = 5105, kCreatures = 1401;

QVUISystem& UI() { return *QVUISystem::Instance(); }

// Does nothing when the root, the child or its label is missing, so a row asset lacking one part
// still shows the others.
void SetLabel(engine::GameObject* root, std::string_view path, const std::string& text) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  if (auto* label = go ? go->GetComponent<uikit::UILabel>() : nullptr) label->set_text(text);
}

std::string Loc(std::string_view key) { return uikit::Localization::Get(key); }

}  // namespace

// Flattens the optional fields of the message into plain values, so the row code needs no checks
// for absent text or sender.
MailboxDate MailboxDateFrom(const protocol::MailMsg& mail) {
  MailboxDate d;
  d.msgId = mail.msgId;
  d.msgTime = mail.msgTime;
  d.msgStr = mail.msgStr.value_or("");
  d.sendID = mail.sendID;
  d.recvID = mail.recvID;
  if (mail.playerInfo) {
    const protocol::PlayerInfo& p = *mail.playerInfo;
    d.m_playData = {p.id, p.name.value_or(""), p.lv, p.vipLv, p.iconUrl.value_or(""), p.iconFrame,
                    p.fightingCapacity};
  } else {
    d.m_playData = MailboxPlay{0, "", 0, 0, "", 0, 0};
  }
  d.mailType = mail.mailType;
  d.liveTime = mail.liveTime;
  d.award_state = mail.award_state;
  // The position in the award list is the key in both maps, which keeps an item id and its count
  // paired: the second award is award_listId[1] with award_listNum[1].
  for (size_t k = 0; k < mail.award_list.size(); ++k) {
    d.award_listId[static_cast<int32_t>(k)] = mail.award_list[k].itemId;
    d.award_listNum[static_cast<int32_t>(k)] = mail.award_list[k].itemCount;
  }
  if (mail.card) d.m_Card = *mail.card;
  else d.m_Card.reset();
  return d;
}

QVMailbox::QVMailbox() {
  engine::GameObject* parent = UI().parentTran.Get();
  m_window = parent ? parent->FindChild(UIName()) : nullptr;
  engine::GameObject* w = m_window.Get();
  // Without the window every handle stays empty. The manager still keeps this object, so its code
  // tests each handle before use.
  if (!w) {
    engine::Debug::LogError("QVMailbox: the window \"QVMailbox\" is not open");
    return;
  }
  m_CloseButton = w->Find("CloseButton");
  m_GetAllButton = w->Find("AllGetButton");
  // The array index is the label slot that Init fills: 1 the mail count, 2 the claim-all caption,
  // 3 the title. Slot 0 has no path and stays empty, hence the loop from 1.
  const char* labels[4] = {nullptr, "Num", "AllGetButton/Name", "Title/Label"};
  for (int i = 1; i < 4; ++i)
    if (engine::GameObject* go = w->Find(labels[i])) m_MaiLboxLabel[i] = go->GetComponent<uikit::UILabel>();
  m_MailboxObj_1 = w->Find("Title/Sprite");
}

QVMailboxMgr::QVMailboxMgr() : QVBaseUIMgr("QVMailbox") {}

QVMailboxMgr::~QVMailboxMgr() = default;

void QVMailboxMgr::Install(QVInstallRecord& record) { QVMakeUIMgr<QVMailboxMgr>(record); }

void QVMailboxMgr::Init() {
  // The handlers are registered before SetResp(1, 0) below sends the first list request, so its
  // reply finds them in place. They capture this and stay active until Close stops them.
  m_replies.When([this] { return UI().m_bResp; })
      .On<protocol::GetMailSC>(kList, [this](const protocol::GetMailSC& reply) { OnMailboxResp(reply); })
      // A failed claim, refused or unreadable, presents nothing later.
      .OnFrame(kClaim,
               [this](const QVProtocol::RspMsgCntx& rsp) {
                 // Two result codes matter here: rsp.code belongs to the response as a whole,
                 // reply.code to the claim itself. Only a response with code 0 that also decodes
                 // reaches OnClaimReply, which judges the second one.
                 protocol::GetMailExtSC reply;
                 if (rsp.code == 0 && QVReplyTable::Decode(rsp, reply, "QVMailboxMgr")) return OnClaimReply(reply);
                 m_bGetPet = false;
                 if (rsp.code != 0) QVReplyTable::ShowRefusal(rsp);
               })
      .OnDone(kClaimAll, [this] { Reload(); })
      .OnDone(kClose, [this] { Reload(); })
      // A refused creature push is not the player's business.
      .On<protocol::GetCardsSC>(
          kCreatures, [this](const protocol::GetCardsSC& push) { OnCreatures(push); }, [](const QVProtocol::RspMsgCntx&) {})
      .Listen();
  m_QVMailbox = std::make_unique<QVMailbox>();
  // Also sets MailboxNum to 0, so the count label below starts at 0/50 until the list arrives.
  ClearDictionaryDate();
  // Cleared on opening and kept across reloads, which is what limits a creature to one
  // presentation per opening.
  m_DicCard.clear();
  qvui::OnClick(m_QVMailbox->m_CloseButton.Get(), [this] { OnClickCloseButton(); });
  qvui::OnClick(m_QVMailbox->m_GetAllButton.Get(), [this] { OnClickGetAllButton(); });
  SetResp(1, 0);
  m_MailBoxId = 0;
  if (auto& l = m_QVMailbox->m_MaiLboxLabel[2]) l->set_text(Loc("MAILBOX_TITLE_6"));
  if (auto& l = m_QVMailbox->m_MaiLboxLabel[3]) l->set_text(Loc("MAILBOX_TITLE_1"));
  if (auto& l = m_QVMailbox->m_MaiLboxLabel[1]) l->set_text(fmt::format("{} {}/50", Loc("MAILBOX_TITLE_2"), MailboxNum));
}

// Every way the window goes (its close button, the UI system's return to the
// start) ends its replies.
void QVMailboxMgr::Close() {
  // Comes first so that no later reply starts building rows for a window that is being taken down.
  m_replies.Stop();
  ClearDictionaryDate();
  m_QVMailbox.reset();
}

void QVMailboxMgr::CloseUI() { UI().DelUI(QVMailbox::UIName()); }  // runs Close

void QVMailboxMgr::OnClickCloseButton() {
  QVSoundMgr::PlayUiSeByAb(UISoundEffectType::E_COMMON_WINDOW_CLOSE);
  if (m_QVMailbox) m_QVMailbox->m_MailboxObj_1 = nullptr;
  CloseUI();
}

// Sends the request chosen by kind: 1 list, 2 claim one, 3 claim all, 6 delete. The meaning of arg
// changes with it: a key of m_MailboxDate for 2, a message id for 6, unused for 1 and 3. Other
// kinds do nothing.
void QVMailboxMgr::SetResp(int kind, int32_t arg) {
  switch (kind) {
    case 1: {
      protocol::GetMailCS req;
      req.readType = 0;
      HttpMgr::HttpCmdRequest(kList, req, true);
      break;
    }
    case 2: {
      // The key may no longer exist, for example when a reload has emptied the map; then nothing
      // is sent and the claim state stays untouched.
      auto it = m_MailboxDate.find(arg);
      if (it == m_MailboxDate.end()) return;
      protocol::GetMailExtCS req;
      req.msgId = it->second.msgId;
      req.getMode = 0;
      // Remembered because OnClaimReply takes the mail id for the deletion offer from here, not
      // from the reply.
      m_MailBoxId = req.msgId;
      // Set before sending, so the creature push is accepted whether it comes before or after the
      // claim reply.
      m_bGetPet = true;
      HttpMgr::HttpCmdRequest(kClaim, req, true);
      break;
    }
    case 3:
      // Creatures gained by claiming everything are not presented one by one; OnCreatures ignores
      // the push while this is false.
      m_bGetPet = false;
      HttpMgr::HttpCmdRequest(kClaimAll, int32_t{0}, true);
      break;
    case 6: {
      protocol::CloseMsgCS req;
      req.msgId = arg;
      HttpMgr::HttpCmdRequest(kClose, req, false);
      break;
    }
    default:
      break;
  }
}

// Empties the window at once and leaves it without rows until the new list reply arrives.
void QVMailboxMgr::Reload() {
  ClearDictionaryDate();
  SetResp(1, 0);
}

void QVMailboxMgr::OnMailboxResp(const protocol::GetMailSC& reply) {
  m_MailboxDate.clear();
  MailboxNum = 0;
  // The key is the position in the reply, counted over hidden mails too. With a hidden mail at
  // position 1 of three, the visible keys are 0 and 2 while MailboxNum is 2, so the count must not
  // be used as a key range.
  for (size_t k = 0; k < reply.mailList.size(); ++k) {
    MailboxDate d = MailboxDateFrom(reply.mailList[k]);
    if (d.mailType != kHiddenType) ++MailboxNum;
    m_MailboxDate[static_cast<int32_t>(k)] = std::move(d);
  }
  InitDate();
  // Only the empty case is handled: a list with visible mails leaves the red point as it was.
  if (MailboxNum == 0) {
    QVSetRedPoint::GetInstance()->CloseCityRedPoint(RenPointStyle::E_REDPOINT_MAILBOX);
    UI().m_MailBoxRed = false;
  }
}

void QVMailboxMgr::OnClaimReply(const protocol::GetMailExtSC& reply) {
  // m_bGetPet is left on here, since the creature push may still be on its way; OnCreatures turns
  // it off.
  if (reply.code == 0) {
    Reload();
    return;
  }
  // Refused: nothing comes. Only the two known reasons offer the dialog that
  // deletes the very mail it was opened for; an answer the client does not
  // know must not lead the player to throw away a mail that still holds its
  // attachments.
  m_bGetPet = false;
  // Code 1 with error 1 or 2 passes on to the dialog; code 1 with error 3, or code 2 with any
  // error, ends here.
  if (reply.code != 1 || (reply.error != 1 && reply.error != 2)) {
    engine::Debug::LogWarning("QVMailboxMgr: claim answer " + std::to_string(reply.code) + " with reason " +
                              std::to_string(reply.error) + " is not known; the mail stays as it is");
    // The server's own words, where it gave any, without the deletion offer.
    if (reply.code == 1 && !reply.errorStr.value_or("").empty())
      QVPopupWindow::ShowPopupWindow(uikit::EscapeMarkup(*reply.errorStr));
    return;
  }
  const std::string text = Loc(reply.error == 1 ? "MAILBOX_TITLE_13" : "MAILBOX_TITLE_14");
  // Copied because m_MailBoxId changes with the next claim, while the dialog's confirm must still
  // name this mail.
  const int32_t mailId = m_MailBoxId;
  QVQueryWindow::ShowQueryWindow(
      Loc("QVDRAGONCORRIDOR_TITLE_6"), text, Loc("CONFIRM"), Loc("CANCEL"), [this, mailId] { CloseMailbox(mailId); },
      [] {});
}

// Deletes the mail the refused claim was for (its id as the dialog opened).
void QVMailboxMgr::CloseMailbox(int32_t mailId) { SetResp(6, mailId); }

void QVMailboxMgr::OnCreatures(const protocol::GetCardsSC& push) {
  // Only additions that follow a single claim count. Other pushes return early and leave the flag
  // as it is.
  if (!push.isAdd || !m_bGetPet) return;
  QVCharacterDataMgr* store = QVCharacterDataMgr::SharedInstance();
  for (const protocol::Card& card : push.cards) {
    // Recorded before the window check below, so a repeated id is skipped even if its first
    // arrival could not be shown.
    if (m_DicCard.contains(card.id)) continue;
    m_DicCard[card.id] = card;
    m_PetId = card.id;
    const auto* species = store->GetLocalCharacter(static_cast<int64_t>(card.id));
    const std::string name = species ? species->m_name : std::string();
    engine::GameObject* parent = UI().parentTran.Get();
    if (!parent || !parent->FindChild(QVMailbox::UIName())) continue;
    // The release callback runs after this loop has moved on, so it holds its own copy of the id.
    const int64_t serial = card.id;
    // Each window's release removes its own creature.
    QVGetCharacterWindow::Create(card, name, [] {}, [serial] { QVCharacterDataMgr::SharedInstance()->RemovePbCard(serial); });
  }
  // One accepted push uses up the claim, however many cards it held; a further push needs a new
  // claim.
  m_bGetPet = false;
}

void QVMailboxMgr::InitDate() {
  // A list reply handled without a window object changes only the data, not the screen.
  if (!m_QVMailbox) return;
  if (auto& l = m_QVMailbox->m_MaiLboxLabel[1]) l->set_text(fmt::format("{} {}/50", Loc("MAILBOX_TITLE_2"), MailboxNum));
  if (MailboxNum == 0) {
    if (m_QVMailbox->m_MailboxObj_1) m_QVMailbox->m_MailboxObj_1->SetActive(true);
    if (m_QVMailbox->m_GetAllButton) m_QVMailbox->m_GetAllButton->SetActive(false);
  }
  SetMainbox();
}

// Rebuilds the whole view from m_MailboxDate. It repeats the destroy loops of ClearDictionaryDate
// rather than calling it, because that would also erase the mails about to be drawn.
void QVMailboxMgr::SetMainbox() {
  for (auto& [k, go] : m_DicScrollViewIcon)
    if (go) engine::DestroyImmediate(go.Get());
  for (auto& [k, go] : m_DicCardIcon)
    if (go) engine::DestroyImmediate(go.Get());
  m_DicScrollViewIcon.clear();
  m_DicCardIcon.clear();
  const engine::GameObject* rowTpl = engine::Resources::Load("Windows/QVMailboxSubkey");
  const engine::GameObject* scrollTpl = engine::Resources::Load("Windows/QVScrollViewVertical");
  const engine::GameObject* iconTpl = engine::Resources::Load("Windows/QVItemIcon");
  const engine::GameObject* mark = engine::Resources::Load("Windows/QVMailboxItemIcon");
  // The item icon asset is not required: without it the rows still appear, only without item
  // attachments.
  if (!rowTpl || !scrollTpl || !mark) {
    engine::Debug::LogError("QVMailboxMgr: a mail row asset is missing; no rows shown");
    return;
  }
  engine::GameObject* window = m_QVMailbox ? m_QVMailbox->m_window.Get() : nullptr;
  if (!window) return;
  engine::GameObject* scroll = QVUISystem::InstantiateObject(scrollTpl, window);
  if (!scroll) return;
  scroll->set_name("QVScrollViewVertical");
  scroll->transform().localPosition = {-20, 145, 0};
  if (auto* panel = scroll->GetComponent<uikit::UIPanel>()) {
    panel->clipping = uikit::Clipping::SoftClip;
    panel->baseClipRegion = {20, -200, 1000, 400};
  }
  m_DicScrollViewIcon[0] = scroll;
  engine::GameObject* grid = scroll->FindChild("Grid");
  // Counts down the visible mails so that the last one in the map gets 0, the top place. The
  // starting value must equal the number of mails that pass the filter below, or the rows shift.
  int32_t row = 0, remaining = MailboxNum;
  for (const auto& [key, mail] : m_MailboxDate) {
    if (mail.mailType == kHiddenType) continue;
    ++row;
    --remaining;
    // Both counters have already moved, so a row that fails to build leaves a gap and does not
    // shift the others.
    if (engine::GameObject* go = MakeRow(mail, key, remaining, grid ? grid : scroll, rowTpl, iconTpl))
      m_DicCardIcon[row] = go;
  }
}

engine::GameObject* QVMailboxMgr::MakeRow(const MailboxDate& mail, int32_t key, int32_t remaining,
                                          engine::GameObject* grid, const engine::GameObject* rowTpl,
                                          const engine::GameObject* iconTpl) {
  engine::GameObject* go = QVUISystem::InstantiateObject(rowTpl, grid);
  if (!go) return nullptr;
  // Rows are 200 apart, from -120 downwards. With three visible mails the first gets remaining 2
  // and y -520, the next -320, the last -120.
  go->transform().localPosition = {18, static_cast<float>(remaining) * -200.0f - 120.0f, 0};
  SetLabel(go, "Tip/Name", uikit::EscapeMarkup(mail.msgStr));
  SetLabel(go, "Title/Time", Loc("MAILBOX_TITLE_3") + " " + uikit::EscapeMarkup(mail.m_playData.m_name));
  if (engine::GameObject* icon = go->Find("Title/Icon"))
    if (auto* sprite = icon->GetComponent<uikit::UISprite>()) {
      const std::string& icon = mail.m_playData.m_iconUrl;
      // An empty name and "0" both mean no icon of its own; the sprite named "2" stands in and
      // keeps the size set in the asset.
      if (!icon.empty() && icon != "0") {
        sprite->set_spriteName(mail.m_playData.m_iconUrl);
        sprite->MakePixelPerfect();
      } else {
        sprite->set_spriteName("2");
      }
    }
  const QVDateTime sent = QVUISystem::ToDateTime(mail.msgTime);
  SetLabel(go, "Title/Name", fmt::format("{:04}-{:02}-{:02}", sent.Year(), sent.Month(), sent.Day()));
  // Integer division gives whole days: 200000 shows 2, and anything below 86400 shows 0.
  SetLabel(go, "Title/Date", fmt::format("{} {}{}", Loc("MAILBOX_TITLE_4"), mail.liveTime / 86400, Loc("MAILBOX_TITLE_7")));
  SetLabel(go, "GetButton/Label", Loc("MAILBOX_TITLE_5"));
  // Carries the mail's key to OnClickGetButton, raised by one: key 0 is written as 1. Changing
  // this text or its offset breaks the claim button.
  SetLabel(go, "GetButton/Mark", std::to_string(key + 1));
  if (engine::GameObject* button = go->Find("GetButton")) qvui::OnClick(button, [this, button] { OnClickGetButton(button); });
  engine::GameObject* attach = go->Find("Scroll View/Grid");
  if (mail.mailType == kCreatureType) {
    // A creature mail without a card keeps its row and claim button but shows no attachment.
    if (mail.m_Card) {
      if (engine::GameObject* slot = QVUICharacterReviewSlot::CreateByCardInfo(std::make_shared<protocol::Card>(*mail.m_Card),
                                                                               false, attach ? attach : go)) {
        slot->transform().localPosition = {-95, -19, 0};
        slot->transform().localScale = {0.85f, 0.85f, 0.85f};
        if (engine::GameObject* set = slot->FindChild("UICharacterIconSet(Clone)"))
          if (engine::GameObject* n = set->FindChild("NameLabel")) n->SetActive(false);
      }
    }
  } else if (iconTpl) {
    for (const auto& [k, itemId] : mail.award_listId) {
      engine::GameObject* icon = QVUISystem::InstantiateObject(iconTpl, attach ? attach : go);
      if (!icon) continue;
      // Icons run left to right, 95 apart: awards 0, 1 and 2 sit at x -105, -10 and 85.
      icon->transform().localPosition = {95.0f * static_cast<float>(k) - 105.0f, -12, 0};
      icon->transform().localScale = {0.9f, 0.9f, 0.9f};
      // An icon asset that already carries the component keeps it; adding a second would leave two
      // on one object.
      auto* slot = icon->GetComponent<QVRegnRun>();
      if (!slot) slot = icon->AddComponent<QVRegnRun>();
      slot->Create(itemId);
      if (engine::GameObject* set = icon->FindChild("UIItemIconSet(Clone)"))
        if (engine::GameObject* amount = set->FindChild("AmountLabel"))
          if (auto* label = amount->GetComponent<uikit::UILabel>()) {
            auto num = mail.award_listNum.find(k);
            label->set_text(std::to_string(num == mail.award_listNum.end() ? 0 : num->second));
            label->width = 80;
          }
    }
  }
  return go;
}

// Drops both the shown rows and the mails behind them. Used on opening, closing and before each
// reload, so it must work with the maps already empty.
void QVMailboxMgr::ClearDictionaryDate() {
  for (auto& [k, go] : m_DicScrollViewIcon)
    if (go) engine::DestroyImmediate(go.Get());
  for (auto& [k, go] : m_DicCardIcon)
    if (go) engine::DestroyImmediate(go.Get());
  m_DicScrollViewIcon.clear();
  m_DicCardIcon.clear();
  m_MailboxDate.clear();
  MailboxNum = 0;
}

// Reads the mail's key back from the text MakeRow wrote into the Mark label, so the label is the
// only link between a row and its mail.
void QVMailboxMgr::OnClickGetButton(engine::GameObject* button) {
  engine::GameObject* mark = button ? button->FindChild("Mark") : nullptr;
  auto* label = mark ? mark->GetComponent<uikit::UILabel>() : nullptr;
  if (!label) return;
  int32_t number = 0;
  try {
    // std::stoi throws on text that is no number or does not fit an int; the click is then
    // ignored.
    number = std::stoi(label->text());
  } catch (...) {
    return;
  }
  // Undoes the offset of one: text 3 claims key 2. A number without a matching mail is dropped by
  // the lookup in SetResp.
  SetResp(2, number - 1);
}

void QVMailboxMgr::OnClickGetAllButton() { SetResp(3, 0); }
