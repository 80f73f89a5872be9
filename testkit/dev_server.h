#pragma once
// The local dev server: the account server ("/home/Code"), one game server
// ("/game") and their sample players on one loopback HTTP server. It answers
// the login sequence (device registration, account login and registration,
// quick registration, channel SDK logins, server list, version check with
// resource packages, game login, player creation, starter choice, player
// data with the backpack, VIP record and module flags, relogin, heartbeat,
// the second characteristic unlock). Usable in-process (tests, demo) and from the
// qv_dev_server executable. Requests arrive on the server's threads; every
// public call is safe from any thread.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "generated/protocol/messages.h"
#include "platform/sdk/channel_notice.h"
#include "testkit/dev_activities.h"
#include "testkit/dev_activity_ing.h"
#include "testkit/dev_arena.h"
#include "testkit/dev_city.h"
#include "testkit/dev_creature_stats.h"
#include "testkit/dev_dispatch.h"
#include "testkit/dev_economy.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_champion.h"
#include "testkit/dev_equipment.h"
#include "testkit/dev_bonds.h"
#include "testkit/dev_exchange.h"
#include "testkit/dev_friends.h"
#include "testkit/dev_game_state.h"
#include "testkit/dev_growth.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_guild.h"
#include "testkit/dev_levels.h"
#include "testkit/dev_mine.h"
#include "testkit/dev_popups.h"
#include "testkit/dev_settings.h"
#include "testkit/dev_shop.h"
#include "testkit/dev_signin_pass.h"
#include "testkit/dev_social.h"
#include "testkit/dev_tasks.h"
#include "testkit/dev_tutorials.h"
#include "testkit/dev_offers.h"
#include "testkit/dev_pve.h"
#include "testkit/dev_peak.h"
#include "testkit/dev_gym_rankings.h"
#include "testkit/dev_profiles.h"
#include "testkit/dev_plunder.h"
#include "testkit/dev_pvp.h"
#include "testkit/dev_royal.h"
#include "testkit/dev_runes.h"
#include "testkit/dev_training.h"
#include "testkit/dev_world.h"
#include "testkit/dev_world_map.h"
#include "testkit/loopback_http_server.h"

namespace testkit {

// Where the channel's server posts its signed notices of paid orders.
inline constexpr const char* kChannelNoticePath = "/channel/paid";

struct DevAccount {
  std::string account;
  std::string password;
  int64_t accountId = 0;
  // 1: needs a trainer, 2: needs a starter, 0: ready to play.
  int32_t userState = 1;
  int32_t playerId = 0;
  std::string playerName;
  int32_t level = 1;
  int32_t gender = 1;
  std::vector<int32_t> starters;
  // The counters, backpack, chests and creatures the login data (1005)
  // brings, with the VIP record (7401) and the locked modules (6701; none:
  // every module open).
  DevGameState game{};
  int32_t vipLv = 0;
  std::string guildName{};
  protocol::GetModuleInfoSC modules{};
  DevWorldState world{};
  DevShopState shop{};
  DevSocialState social{};
  DevPveState pve{};
  DevActivityState activities{};
  DevCityState city{};
  DevCentreState centre{};
  DevRuneState runes{};
  DevEquipmentState equipment{};
  DevLevelState levels{};
  DevGrowthState growth{};
  DevTrainingState train{};
  DevExchangeState exchange{};
  DevSignInPassState signInPass{};
  DevWorldMapState worldMap{};
  DevActivityIngState activityIng{};
  DevFriendsState friends{};
  DevMineState mine{};
  DevTrialState trial{};
  DevBondState bonds{};
  DevTaskState tasks{};
  DevDispatchState dispatch{};
  DevSevenTargetState seven{};
  DevPeakState peak{};
  DevGuideState guides{};
  DevOffersState offers{};
  DevChampionState champion{};
  DevProfileState profiles{};
  DevPopupsState popups{};
  DevPvpState pvp{};
  DevArenaState arena{};
  DevRoyalState royal{};
  DevGymRankingsState gymRankings{};
  DevSettingsState settings{};
  DevPlunderState plunder{};
  // The server's clock time up to which the count-downs above have run
  // (dev_timers.h).
  int64_t timersAtMs = 0;
};

// What the account's runes and aptitudes add to its creatures' stats.
inline DevBonusSources DevBonusSourcesOf(const DevAccount& acc) {
  return DevBonusSources{acc.runes.tables.get(), &acc.train.talents};
}

class DevServer {
 public:
  static constexpr int32_t kServerId = 1;
  static constexpr const char* kGameVersion = "1.0.0";
  // The password every quick-registered account gets.
  static constexpr const char* kQuickRegPassword = "123456";

  // With the stock accounts (dev_stock_accounts.h): "tavik"/"not-a-real-pw-1"
  // (a new trainer), "quenra"/"not-a-real-pw-2" (a trainer who plays
  // already, level 12) and "morwick"/"not-a-real-pw-3" (a long-time player,
  // level 58, with data for every area). The PvE, item and Four Kings rules
  // come from the packed tables of `dataDir` (LoadTableRules).
  explicit DevServer(const std::string& dataDir = DefaultDataDir());
  ~DevServer();

  bool Start();
  void Stop();
  std::string LoginUrl() const { return http_.Url("/home/Code"); }
  std::string GameUrl() const { return http_.Url("/game"); }
  LoopbackHttpServer& http() { return http_; }

  void AddAccount(DevAccount account);
  std::optional<DevAccount> Account(const std::string& account) const;
  // The accounts it holds, by name.
  std::vector<std::string> AccountNames() const;

  // The `ext` of the last account login, decoded.
  std::map<std::string, std::string> LastLoginExt() const;
  // The resource version the last version check sent.
  std::string LastResVersion() const;
  // The resource packages the version check lists from now on.
  void SetResourcePackages(std::vector<protocol::VersionItem> packages);
  // The extra resource check (16002) offers the server's own extra-resource
  // package (dev_small_package.h), fetched from this server, to a client
  // whose extra resources are older.
  // The functions the function-switch check (10009) reports switched off.
  void SetSwitchedOff(std::vector<int32_t> systems);
  // The next account login fails with this ErrSC code and text (once).
  void FailNextAccountLogin(int32_t errCode, std::string msg);
  // The server lists give this server (by id) this state from now on.
  void SetServerState(int32_t srvId, int32_t state);
  // The version check answers that this game version is current.
  void SetCurrentGameVersion(std::string version, std::string url, std::string notice);
  // Game requests with any session handed out so far answer 101 from now on.
  void ExpireSessions();
  // Every later game request is answered with the shut-down notice 9201.
  void StopGameServer(int32_t countDownSeconds);
  // Queues a server push for the account's session: it rides on that
  // session's next reply, after the reply's own frames.
  void Push(const std::string& account, ScriptFrame frame);
  // A backpack change (7002) applied to the account's state and pushed.
  void PushBackpackChange(const std::string& account, const std::vector<protocol::ItemMsg>& change, int32_t showType);
  void SetVipLv(const std::string& account, int32_t vipLv);
  // The module flags the login data (6701) sends the account: its locked
  // modules; none: every module open.
  void SetModules(const std::string& account, protocol::GetModuleInfoSC modules);
  // The channel's confirmation of a paid order: credits it once and queues
  // its notices (7101 or 7105, 1804, a new 7108). False for an unknown or
  // already credited order. Without it nothing is credited. While the server
  // runs in the client's process, the stand-in channel SDK plays it for each
  // order it takes (ChannelPaid), unless its script says otherwise.
  bool CompletePayment(int64_t orderId);
  // The channel's notice of a taken order, from its purchase text (the
  // order id and the player it names): CompletePayment for that player's
  // order. False when the text names no order of a player here.
  bool ChannelPaid(const std::string& purchase);
  // The channel's notices come only as its server sends them, signed with
  // `key`, to the HTTP listener's kChannelNoticePath (as a standalone server
  // hears of payments): the stand-in channel of this process no longer
  // credits through its in-process hook.
  void HearChannelOverHttp(std::string key);
  // Goods that are not the mall's (an area's offers): CompletePayment asks
  // each in turn, under the server's lock, for an unpaid order of such goods;
  // the one that credits it (queues its notices) answers true.
  using PaidGoods = std::function<bool(DevServer&, DevAccount&, int64_t orderId, int32_t goodsId)>;
  void AddPaidGoods(PaidGoods credit) { paidGoods_.push_back(std::move(credit)); }
  // The ids of the account's orders so far, ascending.
  std::vector<int64_t> Orders(const std::string& account) const;

  // ---- game requests past the login ----
  // A handler answers one message id of a live session with the account's
  // state (called under the server's lock). Each area adds its own
  // (dev_<area>.cpp); a later SetHandler for an id replaces the earlier.
  using Handler = std::function<ScriptReply(DevServer&, DevAccount&, const ReceivedRequest&)>;
  void SetHandler(int32_t id, Handler handler);
  // The handler of an id so far (empty when none), for one that wraps it.
  Handler HandlerOf(int32_t id) const;
  // Whether a request of the id gets an answer of its own: the account
  // server's and the login's requests, or a handler. Any other id is logged
  // as unhandled and answered with an empty success.
  bool Serves(int32_t id) const;
  // What waits on the server's clock beyond one account (the matchmakers'
  // empty seats, the stock trainers' answers): each watch runs under the
  // server's lock before every game request and whenever the clock moves.
  using ClockWatch = std::function<void(DevServer&)>;
  void AddClockWatch(ClockWatch watch);
  // Reads or changes one account's state under the server's lock.
  void EditAccount(const std::string& account, const std::function<void(DevAccount&)>& edit);
  // The build's packed sample tables.
  static std::string DefaultDataDir();
  // Answers by the rules of the tables under `dataDir` (dev_rules.cpp): the
  // PvE levels, drops and chests, the items' prices and effects, the Four
  // Kings' NPCs. The constructor calls it; the setters below replace parts.
  // Missing tables are logged; the PvE requests then find every level locked.
  void LoadTableRules(const std::string& dataDir);
  void SetItemRules(DevItemRules rules);
  // Answers the PvE requests by these rules from now on (dev_pve.cpp); the
  // login data then brings the chapter list, stamina and the PvE team.
  void SetPveRules(DevPveRules rules);
  // Answers the Four Kings' battles (1202, 1203) by these rules from now on,
  // before the requests of other levels (dev_activities.cpp); call it after
  // SetPveRules.
  void SetActivityRules(DevActivityRules rules);
  const DevItemRules& itemRules() const { return itemRules_; }  // handlers only
  const DevPveRules* pveRules() const { return pveRules_.get(); }  // handlers only
  // The species table the server read (none when missing): the creatures'
  // full HP. Handlers only.
  const LocalDataProto::QVLocalCharacterList* speciesTable() const { return creatures_.species.get(); }
  // The creature, skill, item and effort tables the growth requests are
  // priced and the creatures' stats computed by (handlers only): the packed
  // sample tables, or those a test gives the client as well.
  const DevCreatureTables& creatureTables() const { return creatures_; }
  void SetCreatureTables(DevCreatureTables tables);
  // The task table the hand-ins and the counted wins are answered by (none
  // when missing: a task then gives nothing but what its record says).
  // Handlers only.
  const LocalDataProto::QVLocalQuestCntx* questTable() const { return quests_.get(); }
  void SetQuestTable(std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests);
  // A test's own species table, the one its client reads, in place of the
  // sample one (the other tables stay).
  void UseSpeciesTable(std::shared_ptr<const LocalDataProto::QVLocalCharacterList> species);
  // The player and VIP tables the server prices, limits and recovers by
  // (dev_economy.h). Handlers only.
  const DevEconomy& economy() const { return economy_; }
  // The next request of the id is refused with this ErrSC text (once).
  void RefuseNext(int32_t id, std::string msg);
  // The next request of the id gets no reply: the connection is cut (once).
  void LoseNext(int32_t id);
  // The next answer of the id comes with its frames in reverse order (once).
  void ReorderNext(int32_t id);
  // Data frames (backpack, chests, creatures) normally come before the
  // request's own frame; this puts them after it.
  void SetDataFramesAfter(bool after);
  // Every item reply ends with the whole backpack (7001) once more.
  void SetResendBackpack(bool resend);
  // Requests answered so far, in order (ids).
  std::vector<int32_t> GameRequestLog() const;

  // The server's clock in milliseconds, which its timers (the online gift,
  // dispatch tasks, mines, the pass season, the themed event, the shops'
  // refreshes; dev_timers.h) run on. It stands still unless moved by AdvanceClock, so a
  // test decides when time passes; RunClockOnRealTime makes it follow the
  // steady clock from then on (the stand-alone server).
  void AdvanceClock(int64_t ms);
  // The clock moves on by `ms` without its trainers living through that time
  // (a clock set at start, before anyone plays): their timers stand.
  void SkipClock(int64_t ms);
  void RunClockOnRealTime();
  int64_t NowMs() const;
  int64_t NowMsLocked() const;  // for handlers (the server's lock is held)
  // The server's clock as a date (ms since 1970): the machine's clock (the
  // client's device clock, in one process) moved on by what AdvanceClock
  // added, so a client beside it reads an offset of just that. The task lists
  // tell the client this time; an advance tells each logged-in client again
  // on its next reply.
  int64_t DateMs() const;
  int64_t DateMsLocked() const;
  // For clock watches: the account whose request is being answered and the
  // request's id (empty and 0 when the clock moves by itself).
  const std::string& RequestAccountLocked() const { return inHandAccount_; }
  int32_t RequestIdLocked() const { return inHandId_; }

  // The server's guilds, read or changed under the server's lock.
  void EditGuilds(const std::function<void(DevGuildWorld&)>& edit);
  DevGuildWorld Guilds() const;
  // For handlers (the server's lock is held): queues a push for an
  // account's session, as Push does from outside.
  void QueuePush(const std::string& account, ScriptFrame frame);

  // For handlers: the reply of the request's frame with the data frames in
  // the order the switches ask.
  ScriptReply Reply(DevAccount& acc, ScriptFrame own, std::vector<ScriptFrame> data) const;
  static ScriptFrame Refusal(int32_t id, const std::string& msg);
  // For handlers and area test APIs: runs `fn` under the server's lock; in
  // it, every account and the push queue without taking the lock again.
  void Locked(const std::function<void()>& fn);
  std::map<std::string, DevAccount>& AccountsLocked() { return accounts_; }
  DevGuildWorld& GuildsLocked() { return guilds_; }

 private:
  std::vector<PaidGoods> paidGoods_;
  // Credits the account's order once (CompletePayment). Needs mutex_.
  bool CreditOrderLocked(const std::string& name, DevAccount& acc, int64_t orderId);
  // Writes a confirmed order in the ledger (with the crystals it bought) and
  // sets the VIP level by it; then queues the figures it changed: the
  // first-pay state (7108) and each recharge activity whose state moved
  // (6503). Needs mutex_.
  void RecordPurchaseLocked(DevAccount& acc, const DevOrder& order, int32_t crystals);
  void QueueRechargeFiguresLocked(const std::string& name, DevAccount& acc, const protocol::GetActivityStateSC& before);
  // A running month card pays its day's crystals once each server day, at
  // the trainer's first request of the day (into that reply); each day
  // begun since counts one of its days off. Needs mutex_.
  void PayMonthCardsLocked(DevAccount& acc, std::vector<ScriptFrame>& frames);
  int channelListener_ = 0;  // the stand-in channel's listener id while running
  bool channelInProcess_ = true;
  std::string channelKey_{sdk::kDevChannelKey};  // never logged
  // A signed notice of a paid order (kChannelNoticePath): credited once; a
  // repeated one is answered as taken, a bad one refused and logged.
  ScriptReply ChannelNotice(const ReceivedRequest& req);
  ScriptReply Handle(const ReceivedRequest& req);
  ScriptReply AccountLogin(const std::string& body);
  // The account server's login answer (10002) for an account; under mutex_.
  ScriptFrame LoginReplyLocked(const DevAccount& acc, bool sdkUser);
  // The game servers as the account server lists them to `acc` (none: no roles); under mutex_.
  std::vector<protocol::ServerItem> ServersLocked(const DevAccount* acc) const;
  ScriptReply GameLogin(const std::string& body);
  // A relogin (1004): a new session, then the player record.
  ScriptReply Relogin(const std::string& body);
  DevAccount* BySession(const std::string& session);  // needs mutex_
  // Runs the account's count-downs on to the clock's whole second. Needs mutex_.
  void CatchUpTimersLocked(DevAccount& acc);
  // Settles the account's creatures' stats after a change (dev_creature_stats.h),
  // from their full health before it. Needs mutex_.
  void SettleCreaturesLocked(DevAccount& acc, const std::map<int64_t, int32_t>& fullBefore);
  void RunClockWatchesLocked();  // needs mutex_
  // A game request of a live session. Needs mutex_.
  ScriptReply GameRequest(DevAccount* acc, const ReceivedRequest& req);
  // Adds the account's queued pushes to a reply. Needs mutex_.
  void DeliverPushes(const DevAccount& acc, ScriptReply& reply);
  void InstallItemHandlers();  // dev_items.cpp
  void InstallGuildHandlers();  // dev_guild.cpp
  void InstallGuildFeatureHandlers();  // dev_guild_features.cpp
  void InstallShopHandlers();  // dev_shop.cpp
  void InstallCreatureHandlers();  // dev_creatures.cpp
  void InstallWorldHandlers();  // dev_world.cpp
  void InstallActivityHandlers();  // dev_activities.cpp
  // The account of a channel SDK login ("<pt>:<user>"); none for typed ones.
  static std::optional<std::string> SdkUserOf(const std::map<std::string, std::string>& ext);

  LoopbackHttpServer http_;
  mutable std::mutex mutex_;
  std::map<std::string, DevAccount> accounts_;
  std::map<std::string, std::string> codes_;     // login code -> account
  std::map<std::string, std::string> sessions_;  // session -> account
  std::optional<std::pair<int32_t, std::string>> nextLoginError_;
  std::map<int32_t, int32_t> serverStates_;  // srvId -> state, over the list's own
  std::string currentVersion_ = kGameVersion;
  std::string updateUrl_ = "https://example.com/update";
  std::string updateNotice_ = "A new version is out.";
  bool sessionsExpired_ = false;
  std::map<std::string, std::string> lastLoginExt_;
  std::string lastResVersion_;
  std::vector<protocol::VersionItem> resPackages_;
  std::string extraArchive_;  // the extra-resource package, made at its first fetch
  std::vector<int32_t> switchedOff_;
  std::optional<int32_t> stopCountDown_;
  std::map<std::string, std::vector<ScriptFrame>> pushes_;  // by account
  std::map<int32_t, Handler> handlers_;
  std::vector<ClockWatch> clockWatches_;
  DevItemRules itemRules_;
  DevCreatureTables creatures_;
  std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests_;
  DevEconomy economy_;
  std::shared_ptr<const DevPveRules> pveRules_;
  std::map<int32_t, std::string> refuseNext_;
  std::map<int32_t, bool> loseNext_;
  std::set<int32_t> reorderNext_;
  bool dataAfter_ = false;
  bool resendBackpack_ = false;
  int64_t clockMs_ = 0;
  std::optional<std::chrono::steady_clock::time_point> realTimeSince_;
  std::vector<int32_t> requestLog_;
  std::string inHandAccount_;
  int32_t inHandId_ = 0;
  DevGuildWorld guilds_{};
  Handler basePlayerData_;  // the login data before the PvE frames join it
  Handler basePassLevel_;   // the battle report answer before the PvE rules
  int64_t nextAccountId_ = 100;
  int32_t nextPlayerId_ = 5000;
  int32_t nextCode_ = 1;
};

// Undoes the URL query encoding ("%41" and "+"); malformed escapes stay as
// they are.
std::string DevUrlDecode(const std::string& text);
// The values of a "k=v&k2=v2" text, decoded.
std::map<std::string, std::string> DevParseQuery(const std::string& text);

}  // namespace testkit
