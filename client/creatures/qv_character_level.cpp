// Level and improvement experience: the client applies a gain at once so bars
// move before the server's next creature list overwrites the fields.

#include <algorithm>

#include "client/creatures/qv_character_data_mgr.h"
#include "client/player/qv_player.h"
#include "platform/engine/log.h"

namespace {

// Experience within a level as a fraction of the level's need.
float Fraction(int32_t exp, int32_t need) { return static_cast<float>(exp) / static_cast<float>(need); }

}  // namespace

// Changes the owned creature itself, found by serial id; an unknown id moves nothing and answers
// 0.
float QVCharacterDataMgr::LevelUp(int64_t serialId, int32_t exp) {
  CardPtr card = GetPbCard(serialId);
  return card ? LevelUp(*card, exp) : 0.0f;
}

// Returns how far the bar moved, counted in levels: the position after the gain minus the one
// before, each being the level plus the filled fraction. The player's level is the cap, and a card
// already above it keeps its level and experience.
float QVCharacterDataMgr::LevelUp(Card& card, int32_t exp) {
  const int32_t startLv = card.level;
  const int32_t startExp = card.exp;
  const int32_t startNeed = GetCurrLvNeedExp(startLv);
  const int32_t cap = QVPlayer::sharedInstance()->GetLv();
  int64_t gain = exp;
  if (startLv <= cap) {
    while (true) {
      const int32_t need = GetCurrLvNeedExp(card.level);
      const int64_t missing = int64_t{need} - card.exp;
      // Strictly less: a gain that fills the bar exactly moves on, leaving experience 0 at the
      // next level, or a full bar at the cap.
      if (gain < missing) {
        card.exp = static_cast<int32_t>(card.exp + gain);
        break;
      }
      if (int64_t{card.level} + 1 > cap) {
        // The bar of the cap level is full; the rest of the gain is lost.
        card.level = cap;
        // A full bar counts as a whole level in the result: from 30 of 100 at cap level 10 it is
        // 11.0 - 10.3 = 0.7.
        card.exp = need;
        break;
      }
      card.level += 1;
      card.exp = 0;
      gain -= missing;
    }
  }
  const float after =
      static_cast<float>(card.level) + Fraction(card.exp, GetCurrLvNeedExp(card.level));
  const float before = static_cast<float>(startLv) + Fraction(startExp, startNeed);
  return after - before;
}

float QVCharacterDataMgr::GetCurrCardExpPercent(const Card& card) const {
  const int32_t need = GetCurrLvNeedExp(card.level);
  if (need <= 0) {
    // The level cap prices no further level: the bar shows full there.
    if (card.level == m_maxLv) return 1.0f;
    engine::Debug::LogError("No experience need for creature level " + std::to_string(card.level) +
                            "; its experience bar shows empty");
    return 0.0f;
  }
  return Fraction(card.exp, need);
}

// Runs the gain through the species' need list in local variables and writes the card only when
// real is set, so the same code serves as a preview. For a card at the maximum, a negative level
// or a missing species or condition, the context comes back as constructed and the card stays
// untouched.
QVCharacterDataMgr::ExpContext QVCharacterDataMgr::ImproveLvUp(Card& card, int32_t exp, bool real) {
  ExpContext context;
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  const auto* cond = species ? GetImproveCondition(species->m_improvementCond) : nullptr;
  const int32_t startLv = card.strengthenLevel;
  if (startLv >= CST_MAX_IMPROVE_LV || startLv < 0 || cond == nullptr) return context;
  const auto& needs = cond->m_needExpList;
  // A short row (bad data) counts its missing levels as needing nothing.
  auto needOf = [&](int32_t lv) { return lv < static_cast<int32_t>(needs.size()) ? needs[lv] : 0; };
  const float startFraction = Fraction(card.strengthenExp, needOf(startLv));
  int64_t gain = exp;
  int64_t x = card.strengthenExp;
  int32_t k = 0;
  int32_t lv = startLv;
  int32_t reachedExp = 0;
  while (true) {
    lv = startLv + k;
    const int64_t need = needOf(lv);
    if (gain < need - x) {
      reachedExp = static_cast<int32_t>(gain + x);
      break;
    }
    gain -= need - x;
    x = 0;
    ++k;
    if (startLv + k >= CST_MAX_IMPROVE_LV) {
      lv = CST_MAX_IMPROVE_LV;
      reachedExp = 0;
      break;
    }
  }
  if (real) {
    card.strengthenLevel = lv;
    card.strengthenExp = reachedExp;
  }
  context.m_currExp = reachedExp;
  // The top level has no bar of its own. Taking startFraction here cancels it out below, so
  // reaching the top from 380 of 400 reports exactly the 1 level gained.
  const float fraction = lv < CST_MAX_IMPROVE_LV ? Fraction(reachedExp, needOf(lv)) : startFraction;
  context.m_percent = static_cast<float>(k) + fraction - startFraction;
  return context;
}

int32_t QVCharacterDataMgr::GetImproveCurrNeedExp(const Card& card, int32_t lv) const {
  const SpeciesInfo* species = GetLocalCharacter(card.cardId);
  const auto* cond = species ? GetImproveCondition(species->m_improvementCond) : nullptr;
  if (!cond || lv < 0 || lv >= CST_MAX_IMPROVE_LV || lv >= static_cast<int32_t>(cond->m_needExpList.size())) return 0;
  return cond->m_needExpList[static_cast<size_t>(lv)];
}

float QVCharacterDataMgr::GetImproveExpPercent(const Card& card) const {
  // Must come before the need check, since the top level needs 0 and would otherwise show an empty
  // bar.
  if (card.strengthenLevel >= CST_MAX_IMPROVE_LV) return 1.0f;
  const int32_t need = GetImproveCurrNeedExp(card);
  if (need <= 0) return 0.0f;
  return std::min(1.0f, static_cast<float>(card.strengthenExp) / static_cast<float>(need));
}

bool QVCharacterDataMgr::IsCharacterLvIsMax(const Card& card) const {
  const int32_t playerLv = QVPlayer::sharedInstance()->GetLv();
  // A player level of 0 or below gives no cap, so m_maxLv stands in for it.
  return card.level >= (playerLv > 0 ? playerLv : m_maxLv);
}
