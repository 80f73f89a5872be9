/*
 * Each frame, recomputes the time left for up to two cards from server time and the shared expense
 * map, and writes it to the labels given through SetObj. Nothing is counted locally, so a changed
 * entry shows on the next Update.
 */
#include "client/shop/qv_shop_subdate.h"

#include <fmt/format.h>

#include <algorithm>

#include "client/core/qv_server_time.h"
#include "client/ui/qv_widget_paths.h"
#include "client/ui/qv_ui_system.h"
#include "platform/engine/log.h"

void QVShopSubdate::SetObj(uikit::UILabel* countdown, int i, uikit::UILabel* price, int j) {
  if (i >= 0 && i < 2) m_TeroTimeGo[static_cast<size_t>(i)] = countdown;
  if (j >= 0 && j < 2) m_TeroMoney[static_cast<size_t>(j)] = price;
}

void QVShopSubdate::Update() {
  for (int i = 0; i < 2; ++i)
    if (m_TeroTimeGo[static_cast<size_t>(i)]) SetTimeGo(i);
}

void QVShopSubdate::SetTimeGo(int i) {
  const auto& expenses = QVUISystem::Instance()->m_ShopClickDate;
  // Slot 0 reads key 0 and slot 1 reads key 2.
  auto it = expenses.find(2 * i);
  if (it == expenses.end()) {
    // The mall data has not brought this entry: nothing to count down.
    m_TeroTimeGo[static_cast<size_t>(i)].Reset();
    // With the handle reset, Update skips this slot, so the warning does not repeat every frame
    // until SetObj binds a label again.
    engine::Debug::LogWarning("QVShopSubdate: no expense entry " + std::to_string(2 * i) + "; countdown stopped");
    return;
  }
  const MallExpendModel& e = it->second;
  const int64_t now = QVServerTime::getInstance().GetServerTime();
  // Elapsed milliseconds become whole seconds: cooldownTime 300 with 120500 elapsed leaves 180,
  // shown as 00:03:00.
  const int64_t left = e.cooldownTime - (now - e.prevTime) / 1000;
  if (left < 1 && e.freeCount > 0)
    if (uikit::UILabel* price = m_TeroMoney[static_cast<size_t>(i)].Get()) price->set_text(qvui::T("QVLIGHTTEMPLE_TITLE_20"));
  // An overdue entry stays at 00:00:00 instead of going negative.
  const int64_t s = std::max<int64_t>(left, 0);
  if (uikit::UILabel* label = m_TeroTimeGo[static_cast<size_t>(i)].Get())
    label->set_text(fmt::format("{:02}:{:02}:{:02}", s / 3600, s % 3600 / 60, s % 60) + " " +
                    qvui::T("QVLIGHTTEMPLE_TITLE_17"));
}
