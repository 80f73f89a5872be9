/*
 * Fills one row of a ranking list from a server entry, or from the local player when there is no
 * entry. Awake finds the widgets by path, and Init or SetNullInfo then writes to them through
 * helpers that skip a missing widget. Init takes the server's name from the shared server list and
 * the title picture from the config tables.
 */
#include "client/activities/qv_safari_rank_item.h"

#include <string>

#include "client/core/qv_server_list_view.h"
#include "client/ui/qv_widget_paths.h"
#include "client/config/property_lookup.h"
#include "client/net/qv_login_window.h"
#include "client/player/qv_player.h"
#include "client/ui/qv_ui_config_tables.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/layout.h"

namespace {

void SetLabel(uikit::UILabel* label, std::string text) {
  if (!label) return;
  label->supportEncoding = false;  // the server's text shows as it is
  label->set_text(std::move(text));
}

void Active(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}

}  // namespace

void SafariRankItem::RegisterKind() {
  if (engine::ComponentRegistry::IsRegistered("SafariRankItem")) return;
  engine::ComponentRegistry::Register<SafariRankItem>("SafariRankItem", [](SafariRankItem& row, const nlohmann::json& p) {
    engine::ReadField(p, "isMySelf", row.IsMySelf);
  });
}

// A handle that is already set is kept; only the empty ones are looked up by path below the row.
void SafariRankItem::Awake() {
  engine::GameObject* root = gameObject();
  auto sprite = [root](const char* path) -> uikit::UISprite* {
    engine::GameObject* go = qvui::At(root, path);
    return go ? go->GetComponent<uikit::UISprite>() : nullptr;
  };
  if (!RankNumUI) RankNumUI = sprite("RankNumUI");
  if (!Icon) Icon = sprite("Icon");
  if (!TopTitle) TopTitle = sprite("TopTitle");
  if (!RankNumUI_) RankNumUI_ = qvui::At(root, "RankNumUI_");
  if (!RanNumLb) RanNumLb = qvui::LabelAt(root, "RanNumLb");
  if (!Name) Name = qvui::LabelAt(root, "Name");
  if (!Local) Local = qvui::LabelAt(root, "Local");
  if (!JiFen) JiFen = qvui::LabelAt(root, "JiFen");
  if (!TopNoTip) TopNoTip = qvui::LabelAt(root, "TopNoTip");
}

// The player's own row (IsMySelf) keeps the visibility its rank widgets already have; other rows
// drop the medal widgets and show the plain number.
void SafariRankItem::Init(const protocol::RankingsItem& data, bool isTopGrade) {
  if (!IsMySelf) {
    Active(RankNumUI.Get(), false);
    Active(RanNumLb.Get(), false);
    if (engine::GameObject* medal = RankNumUI_.Get()) medal->SetActive(false);
    Active(RanNumLb.Get(), true);
  }
  SetLabel(RanNumLb.Get(), std::to_string(data.ranking));
  if (uikit::UISprite* icon = Icon.Get(); icon && data.pinfo) icon->set_spriteName(data.pinfo->iconUrl.value_or(""));
  SetLabel(Name.Get(), data.pinfo ? data.pinfo->name.value_or("") : std::string());
  SetLabel(JiFen.Get(), std::to_string(data.rankScore));
  // The entry carries just a server id, so the name is searched for in the server list; the first
  // match ends the search.
  for (const protocol::ServerItem& s : QVServerListView::Get().Servers())
    if (s.srvId == data.serverId) {
      SetLabel(Local.Get(), s.srvName.value_or(""));
      break;
    }
  if (!isTopGrade) return;
  const int64_t title = data.rankScore1;
  // Title ids start at 1. With 0 or less the title sprite gives way to the "no title" label, and
  // the config lookup is not reached.
  if (title < 1) {
    Active(TopTitle.Get(), false);
    Active(TopNoTip.Get(), true);
    return;
  }
  Active(TopTitle.Get(), true);
  Active(TopNoTip.Get(), false);
  const auto tables = QVUIConfigTables::Current();
  // The 64-bit title is compared with INT32_MAX before it is narrowed: 2147483648 would otherwise
  // turn into a negative id. A title without a row leaves the sprite's picture unchanged.
  const LocalDataProto::QVTopTitleItem* row =
      title <= INT32_MAX ? ConfigLookup::FindPeakTitle(*tables->m_QVPropertyInfo, static_cast<int32_t>(title)) : nullptr;
  if (uikit::UISprite* sprite = TopTitle.Get(); sprite && row) {
    sprite->set_spriteName(std::to_string(row->m_icon));
    // Called after the sprite name is set, so that the size is taken from the new picture.
    sprite->MakePixelPerfect();
  }
}

// Name and portrait come from QVPlayer and the server from the one chosen at login. The score is
// blanked and the place is replaced by a "not ranked" text.
void SafariRankItem::SetNullInfo() {
  QVPlayer* player = QVPlayer::sharedInstance();
  if (uikit::UISprite* icon = Icon.Get()) icon->set_spriteName(player->GetPortrait());
  SetLabel(Name.Get(), player->GetName());
  SetLabel(JiFen.Get(), "");
  if (QVLoginWindow::m_currSelectedServerInfo) SetLabel(Local.Get(), QVLoginWindow::m_currSelectedServerInfo->srvName.value_or(""));
  SetLabel(RanNumLb.Get(), qvui::T("SAFARI_CANT_IN_RANK"));
}
