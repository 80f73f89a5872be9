/*
 * Plays the login and game servers for the client, with accounts held in memory and requests
 * arriving over HTTP. Handle answers login, version and server list requests itself and passes the
 * others, once their session is known, to GameRequest, where a registered handler or a small
 * switch answers. AccountLogin gives out a code, which GameLogin or Relogin turns into a session.
 * Accounts, sessions, the clock and the one-time test settings are shared under mutex_, and
 * methods ending in Locked expect it to be held. The constructor installs handlers before it wraps
 * them with tables.
 */
#include "testkit/dev_server.h"
#include "testkit/dev_replies.h"
#include "testkit/dev_timers.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "client/core/qv_server_time.h"
#include "client/net/protocol_id.h"
#include "client/protocol/codec.h"
#include "generated/protocol/messages.h"
#include "platform/engine/log.h"
#include "platform/sdk/channel_sdk.h"
#include "testkit/dev_creature_stats.h"
#include "testkit/dev_growth_tables.h"
#include "testkit/dev_gym.h"
#include "testkit/dev_small_package.h"
#include "testkit/dev_stock_accounts.h"
#include "testkit/dev_training.h"
#include "testkit/dev_centre.h"
#include "testkit/dev_tasks.h"

namespace testkit {

namespace {

using QVNetworkProtocol::ProtocolId;
using QVNetworkProtocol::ToInt;

// The code goes into the encoded body, while the frame itself carries a fixed 1. A login set to
// fail with code 7 thus comes as the same kind of error frame as the others, with 7 inside.
ScriptFrame Err(int32_t id, int32_t errCode, const std::string& msg) {
  protocol::ErrSC err;
  err.msg = msg;
  err.code = errCode;
  return ScriptFrame::Error(id, 1, protocol::Encode(err));
}

// Gives 0 to 15 for a hex digit of either case and -1 for other characters. DevUrlDecode tests for
// a negative result before it computes with the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Builds the list anew on each call, with the same game URL in every entry. The account may be
// null, and then no entry carries a trainer. The states set here are defaults that ServersLocked
// can replace.
std::vector<protocol::ServerItem> ServerList(const std::string& gameUrl, const DevAccount* acc) {
  protocol::ServerItem s;
  s.srvId = DevServer::kServerId;
  s.srvName = "Mossgate";
  s.srvUrl = gameUrl;
  s.section = 1;
  s.recommend = true;
  s.state = 1;
  // Only an account in userState 0 has a finished trainer to show, and it is listed on the first
  // server alone.
  if (acc && acc->userState == 0) {
    protocol::PlayerInfo p;
    p.id = acc->playerId;
    p.name = acc->playerName;
    p.lv = acc->level;
    p.iconUrl = "0";
    s.playerInfo.emplace(std::move(p));
  }
  protocol::ServerItem m;
  m.srvId = 2;
  m.srvName = "Flintmere";
  m.srvUrl = gameUrl;
  m.section = 2;
  m.recommend = false;
  m.state = 2;
  m.maintainText = "Flintmere is under maintenance until 18:00.";
  protocol::ServerItem g;
  g.srvId = 3;
  g.srvName = "Brassholm";
  g.srvUrl = gameUrl;
  g.section = 3;
  g.recommend = true;
  g.state = 4;
  // The review build's server: never shown outside review mode.
  protocol::ServerItem r;
  r.srvId = 10000;
  r.srvName = "Review";
  r.srvUrl = gameUrl;
  r.section = 1;
  r.recommend = false;
  r.state = 1;
  return {s, m, g, r};
}

std::vector<protocol::ServerSection> Sections() {
  protocol::ServerSection sec;
  sec.sectionId = 1;
  sec.name = "Northreach";
  sec.state = 1;
  sec.recommend = true;
  // One server a section: each server reads its own number.
  protocol::ServerSection east;
  east.sectionId = 2;
  east.name = "Eastreach";
  east.state = 1;
  east.recommend = false;
  protocol::ServerSection south;
  south.sectionId = 3;
  south.name = "Southreach";
  south.state = 1;
  south.recommend = false;
  return {sec, east, south};
}

// The record of a trainer as the game server sends it.
protocol::PlayerSC PlayerRecord(const DevAccount& a) {
  protocol::PlayerSC p;
  p.id = a.playerId;
  p.name = a.playerName;
  // Crystal, gold, action power and experience are fixed figures in this record; ids, name, level,
  // portrait and guild come from the account.
  p.crystal = 100;
  p.gold = 1000;
  p.actionPower = 60;
  p.level = a.level;
  p.exp = 0;
  p.iconId = a.settings.portrait;
  p.iconFrameId = a.settings.portraitFrame;
  p.allianceName = a.guildName;
  return p;
}

}  // namespace

// Turns '+' into a space and '%' with two hex digits into one byte, so "a%2Bb+c" gives "a+b c". A
// '%' too close to the end, or not followed by two hex digits, is copied as it stands: "50%" comes
// out unchanged.
std::string DevUrlDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Splits at '&' and then at the first '=', and decodes only after that, so an encoded '&' or '='
// stays inside its value. From "a=1&b&a=x=y" come an empty b and "x=y" for a: the later of two
// equal names wins.
std::map<std::string, std::string> DevParseQuery(const std::string& text) {
  std::map<std::string, std::string> out;
  size_t pos = 0;
  // After the last part pos becomes size() + 1, which ends the loop. An empty text or a closing
  // '&' gives one empty part, and that is skipped.
  while (pos <= text.size()) {
    size_t amp = text.find('&', pos);
    if (amp == std::string::npos) amp = text.size();
    std::string part = text.substr(pos, amp - pos);
    if (!part.empty()) {
      size_t eq = part.find('=');
      if (eq == std::string::npos) out[DevUrlDecode(part)] = "";
      else out[DevUrlDecode(part.substr(0, eq))] = DevUrlDecode(part.substr(eq + 1));
    }
    pos = amp + 1;
  }
  return out;
}

// Runs in two stages: the Install calls register handlers, then the UseDev calls bring in the
// tables read from dataDir. UseDevRuneTables shows why the order counts: it wraps the handler it
// finds for an id and passes over an id that has none yet.
DevServer::DevServer(const std::string& dataDir) : economy_(DevEconomy::Of(dataDir)) {
  AddDevStockAccounts(*this);
  InstallItemHandlers();
  InstallGuildHandlers();
  InstallShopHandlers();
  InstallDevSocial(*this);
  InstallCreatureHandlers();
  InstallWorldHandlers();
  InstallActivityHandlers();
  InstallDevCity(*this);
  InstallDevRunes(*this);
  InstallDevEquipment(*this);
  InstallDevLevels(*this);
  InstallDevGrowth(*this);
  InstallDevTraining(*this);
  InstallDevExchange(*this);
  InstallDevSignInPass(*this);
  InstallDevWorldMap(*this);
  InstallDevActivityIng(*this);
  InstallDevFriends(*this);
  InstallDevMine(*this);
  InstallDevBonds(*this);
  InstallDevTasks(*this);
  InstallDevDispatch(*this);
  InstallDevPeak(*this);
  InstallDevTutorials(*this);
  InstallDevOffers(*this);
  InstallDevChampion(*this);
  InstallDevProfiles(*this);
  InstallDevPopups(*this);
  InstallDevPvp(*this);
  InstallDevArena(*this);
  InstallDevGuildTasks(*this);
  InstallDevRoyal(*this);
  InstallDevGym(*this);
  InstallDevGymRankings(*this);
  InstallDevSettings(*this);
  InstallDevPlunder(*this);
  // Last: the PvE rules wrap the login data every area has added to.
  LoadTableRules(dataDir);
  const DevCreatureTables creatureTables = DevCreatureTablesOf(dataDir);
  // Stored before the stock creatures are settled, because SettleCreaturesLocked and the game
  // requests take their creature tables from this member.
  creatures_ = creatureTables;
  SettleDevStockCreatures(*this);
  UseDevSignInDays(*this, DevSignInDaysOf(dataDir));
  UseDevGrowthTables(*this);
  UseDevCentreTables(*this, creatureTables, DevPropertyTableOf(dataDir));
  UseDevSpecialSkillTables(*this, creatureTables);
  UseDevChampionTables(*this, creatureTables, DevPropertyTableOf(dataDir), DevPersonalityTableOf(dataDir).get());
  UseDevRuneTables(*this, DevRuneTableOf(dataDir));
  UseDevPeakTables(*this, DevPropertyTableOf(dataDir), creatureTables.items);
  UseDevProfileTables(*this, DevPersonalityTableOf(dataDir), DevElfCenterTableOf(dataDir));
  UseDevMineTables(*this, DevPersonalityTableOf(dataDir), creatureTables.items);
  UseDevGuildPrayerTable(*this, DevElfCenterTableOf(dataDir).get(), creatureTables.items.get());
  UseDevGuildMakeTable(*this, DevElfCenterTableOf(dataDir).get());
  UseDevTalentTable(*this, DevPropertyTableOf(dataDir));
  UseDevAptitudeTable(*this, DevSendTableOf(dataDir));
  UseDevEffortTable(*this, DevEffortTableOf(dataDir));
  UseDevModuleOpenings(*this, DevModuleOpeningsOf(dataDir));
  UseDevBountyTables(*this, DevQuestTableOf(dataDir), creatureTables.items);
  UseDevGymTables(*this, DevGymTableOf(dataDir), creatureTables);
  UseDevLeagueTables(*this, DevPropertyTableOf(dataDir), creatureTables.items);
  // From here each HTTP request goes to Handle. The lambda holds this, so the server object must
  // stay where it is while http_ can still call it.
  http_.OnAny([this](const ReceivedRequest& req) { return Handle(req); });
}

DevServer::~DevServer() { Stop(); }

bool DevServer::Start() {
  if (!http_.Start()) return false;
  // Listens for paid orders only after HTTP has started, and only while the channel is heard in
  // this process. The zero test keeps a second Start from adding a second listener.
  if (channelListener_ == 0 && channelInProcess_)
    channelListener_ =
        sdk::ChannelSdk::Shared().AddPaidOrderListener([this](const std::string& purchase) { ChannelPaid(purchase); });
  return true;
}

void DevServer::Stop() {
  // The exchange sets the id to 0 as it removes the listener, so the destructor's Stop after an
  // explicit one has nothing left to remove.
  if (channelListener_ != 0) sdk::ChannelSdk::Shared().RemovePaidOrderListener(std::exchange(channelListener_, 0));
  http_.Stop();
}

void DevServer::HearChannelOverHttp(std::string key) {
  {
    std::lock_guard lock(mutex_);
    channelKey_ = std::move(key);
    // Clearing the flag keeps a later Start from listening in the process again; a listener
    // already added is removed below, outside the lock.
    channelInProcess_ = false;
  }
  if (channelListener_ != 0) sdk::ChannelSdk::Shared().RemovePaidOrderListener(std::exchange(channelListener_, 0));
}

// An account with the name of an existing one replaces it. Ids left at 0 are given out here, but a
// player id only to an account whose trainer is finished; the others receive theirs when the
// trainer is created.
void DevServer::AddAccount(DevAccount account) {
  std::lock_guard lock(mutex_);
  if (account.accountId == 0) account.accountId = nextAccountId_++;
  if (account.userState == 0 && account.playerId == 0) account.playerId = nextPlayerId_++;
  // The count-downs start from now. Left at an older time, the next catch-up would credit the
  // account with seconds from before it was added.
  account.timersAtMs = NowMsLocked();
  if (account.shop.ledgerSinceMs == 0) account.shop.ledgerSinceMs = DateMsLocked();
  SettleCreaturesLocked(account, DevFullHps(creatures_, account.game.creatures));
  accounts_[account.account] = std::move(account);
}

std::vector<std::string> DevServer::AccountNames() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, acc] : accounts_) out.push_back(name);
  return out;
}

// Returns a copy, so changes to the result do not reach the server; EditAccount is the way to
// change a stored account.
std::optional<DevAccount> DevServer::Account(const std::string& account) const {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(account);
  if (it == accounts_.end()) return std::nullopt;
  return it->second;
}

void DevServer::FailNextAccountLogin(int32_t errCode, std::string msg) {
  std::lock_guard lock(mutex_);
  nextLoginError_ = std::make_pair(errCode, std::move(msg));
}

// The state is kept by server id and laid over the fixed list each time that is built, so it lasts
// until set again. An id that is not in the list changes nothing the client sees.
void DevServer::SetServerState(int32_t srvId, int32_t state) {
  std::lock_guard lock(mutex_);
  serverStates_[srvId] = state;
}

std::vector<protocol::ServerItem> DevServer::ServersLocked(const DevAccount* acc) const {
  std::vector<protocol::ServerItem> list = ServerList(GameUrl(), acc);
  for (auto& s : list)
    if (auto it = serverStates_.find(s.srvId); it != serverStates_.end()) s.state = it->second;
  return list;
}

void DevServer::SetCurrentGameVersion(std::string version, std::string url, std::string notice) {
  std::lock_guard lock(mutex_);
  currentVersion_ = std::move(version);
  updateUrl_ = std::move(url);
  updateNotice_ = std::move(notice);
}

// The name is the "pt" value, a colon and the first token that is not empty, in the order of the
// keys below: pt=7 with an empty sid and uid=42 gives "7:42". A typed "account" makes it an
// ordinary login, even with "pt" present.
std::optional<std::string> DevServer::SdkUserOf(const std::map<std::string, std::string>& ext) {
  auto pt = ext.find("pt");
  if (pt == ext.end() || ext.count("account")) return std::nullopt;
  for (const char* key : {"sid", "uid", "token", "accessToken", "access_token", "accesstoken"}) {
    auto it = ext.find(key);
    if (it != ext.end() && !it->second.empty()) return pt->second + ":" + it->second;
  }
  return std::nullopt;
}

std::map<std::string, std::string> DevServer::LastLoginExt() const {
  std::lock_guard lock(mutex_);
  return lastLoginExt_;
}

std::string DevServer::LastResVersion() const {
  std::lock_guard lock(mutex_);
  return lastResVersion_;
}

void DevServer::SetResourcePackages(std::vector<protocol::VersionItem> packages) {
  std::lock_guard lock(mutex_);
  resPackages_ = std::move(packages);
}

void DevServer::SetSwitchedOff(std::vector<int32_t> systems) {
  std::lock_guard lock(mutex_);
  switchedOff_ = std::move(systems);
}

// Leaves the stored sessions alone. The flag by itself makes Handle answer game requests with the
// expiry frame, whatever session they carry.
void DevServer::ExpireSessions() {
  std::lock_guard lock(mutex_);
  sessionsExpired_ = true;
}

void DevServer::StopGameServer(int32_t countDownSeconds) {
  std::lock_guard lock(mutex_);
  stopCountDown_ = countDownSeconds;
}

// Goes from session to account name to account, so a session still works after AddAccount has
// replaced the account under that name. Null means that one of the two steps found nothing. The
// pointer leads into accounts_ and is meant for use under the lock.
DevAccount* DevServer::BySession(const std::string& session) {
  auto it = sessions_.find(session);
  if (it == sessions_.end()) return nullptr;
  auto acc = accounts_.find(it->second);
  return acc == accounts_.end() ? nullptr : &acc->second;
}

ScriptReply DevServer::AccountLogin(const std::string& body) {
  protocol::LoginWCS req;
  if (!protocol::Decode(body, req)) return One(Err(10002, 1, "bad request"));
  std::lock_guard lock(mutex_);
  // A prepared error answers one login and is cleared before the return, so the next attempt goes
  // the normal way. It comes before the credentials are read, and LastLoginExt therefore keeps the
  // values of the login before.
  if (nextLoginError_) {
    auto [code, msg] = *nextLoginError_;
    nextLoginError_.reset();
    return One(Err(10002, code, msg));
  }
  // The typed credentials travel URL-encoded in `ext`.
  auto ext = DevParseQuery(req.ext.value_or(""));
  lastLoginExt_ = ext;
  // Credentials in `ext` win over the message's own fields, which serve only when `ext` lacks the
  // name. An SDK user replaces the account name further down.
  std::string account = ext.count("account") ? ext["account"] : req.account.value_or("");
  std::string password = ext.count("password") ? ext["password"] : req.password.value_or("");
  // A channel SDK login: the channel has vouched for its user, who needs no
  // password here; a user seen for the first time is a new trainer.
  const auto sdkUser = SdkUserOf(ext);
  const bool vouched = req.rapid || sdkUser.has_value();
  if (sdkUser) account = *sdkUser;
  // Only a vouched login with a name creates an account. A typed name that is unknown falls
  // through to the refusal, which uses the same words as a wrong password.
  if (vouched && !account.empty() && !accounts_.count(account)) {
    DevAccount fresh{account, "", nextAccountId_++, 1, 0, "", 1, 1, {}};
    accounts_[account] = fresh;
  }
  auto it = accounts_.find(account);
  if (it == accounts_.end() || (!vouched && it->second.password != password))
    return One(Err(10002, 1, "Wrong account or password."));
  return One(LoginReplyLocked(it->second, sdkUser.has_value()));
}

ScriptFrame DevServer::LoginReplyLocked(const DevAccount& acc, bool sdkUser) {
  // The code stands for the account in the next step: GameLogin and Relogin look it up in their
  // `account` field. Codes, session ids and SDK tokens draw on one counter, so a number is not
  // used twice among them.
  std::string code = fmt::format("code{}", nextCode_++);
  codes_[code] = acc.account;

  protocol::LoginWSC rsp;
  rsp.accountId = acc.accountId;
  rsp.code = code;
  rsp.accountName = acc.account;
  // An account without a finished trainer has no server to return to and gets 0. The same test
  // sets isOldAccount.
  rsp.prevSrvId = acc.userState == 0 ? kServerId : 0;
  rsp.srvList = ServersLocked(&acc);
  rsp.sectionList = Sections();
  rsp.notice = "Welcome to the dev server.";
  rsp.csIndo = "The Lanternwick help desk answers every day from 9 to 18.";
  rsp.shieldSys = switchedOff_;
  rsp.isOldAccount = acc.userState == 0;
  if (sdkUser) rsp.ext = fmt::format("dev-token-{}", nextCode_++);
  return Frame(10002, rsp);
}

ScriptReply DevServer::GameLogin(const std::string& body) {
  protocol::LoginCS req;
  if (!protocol::Decode(body, req)) return One(Err(1001, 1, "bad request"));
  std::lock_guard lock(mutex_);
  // The `account` field carries the code from the account login here, not an account name. The
  // code is not used up, so the same one can serve a later Relogin.
  auto code = codes_.find(req.account.value_or(""));
  if (code == codes_.end()) return One(Err(1001, 1, "Please log in again."));
  DevAccount& acc = accounts_[code->second];
  // Each login stores a new session and leaves the account's earlier ones in place.
  std::string session = fmt::format("dev-session-{}-{}", acc.accountId, nextCode_++);
  sessions_[session] = acc.account;
  // Runs before the reply is built and is given the server's own clock, not the date; Relogin
  // makes the same call.
  DevGiftResume(acc.signInPass, NowMsLocked());

  protocol::LoginSC rsp;
  rsp.userState = acc.userState;
  rsp.sessionId = session;
  ScriptReply reply = One(ScriptFrame::Login(1001, protocol::Encode(rsp), session));
  // An existing trainer's record follows the login in the same reply, as a
  // second frame under the player id; the client reads it as a PlayerSC.
  if (acc.userState == 0) {
    reply.frames.push_back(Frame(1002, PlayerRecord(acc)));
    // A ready trainer is told the scene it stands in.
    reply.frames.push_back(DevSceneFrame(acc));
  }
  return reply;
}

ScriptReply DevServer::Relogin(const std::string& body) {
  protocol::ReloginCS req;
  if (!protocol::Decode(body, req)) return One(Err(1004, 1, "bad request"));
  std::lock_guard lock(mutex_);
  auto code = codes_.find(req.account.value_or(""));
  if (code == codes_.end()) return One(Err(1004, 1, "Please log in again."));
  DevAccount& acc = accounts_[code->second];
  // Relogin serves finished trainers only, because its reply carries the player record. Unlike
  // GameLogin it sends no scene frame.
  if (acc.userState != 0) return One(Err(1004, 1, "This account has no trainer yet."));
  std::string session = fmt::format("dev-session-{}-{}", acc.accountId, nextCode_++);
  sessions_[session] = acc.account;
  DevGiftResume(acc.signInPass, NowMsLocked());
  protocol::ReloginSC rsp;
  rsp.userState = acc.userState;
  rsp.sessionId = session;
  ScriptReply reply = One(ScriptFrame::Login(1004, protocol::Encode(rsp), session));
  reply.frames.push_back(Frame(1002, PlayerRecord(acc)));
  return reply;
}

ScriptReply DevServer::Handle(const ReceivedRequest& req) {
  // By its path: any body reads as a request frame.
  if (req.method == "POST" && req.path == kChannelNoticePath) return ChannelNotice(req);
  if (!req.framed) {
    // Outside the framed protocol only a GET of the extra resource path is answered with content;
    // other requests get an empty reply.
    if (req.method != "GET" || req.path != kExtraResourcePath) return ScriptReply{};
    std::lock_guard lock(mutex_);
    // The archive is built at the first request and kept. If building it fails and leaves it
    // empty, the reply has status 500 and the next request tries again.
    if (extraArchive_.empty()) extraArchive_ = ExtraResourceArchive();
    ScriptReply file;
    file.raw = extraArchive_;
    if (extraArchive_.empty()) file.httpStatus = 500;
    return file;
  }
  // These requests need no session. The lock is taken inside single cases because AccountLogin,
  // GameLogin and Relogin take it themselves, and a lock before the switch would be taken twice.
  switch (req.id) {
    case ToInt(ProtocolId::E_DEVICE_ACTIVE_21000):
      return One(ScriptFrame::Ok(req.id));
    case ToInt(ProtocolId::E_LOGIN_LOGIN_SERVER_10002):
      return AccountLogin(req.body);
    case ToInt(ProtocolId::E_GET_GAME_SERVER_LIST_10001): {
      protocol::ServerListWCS ask;
      protocol::Decode(req.body, ask);
      std::lock_guard lock(mutex_);
      // The asking account's roles stay on the servers that hold them.
      const DevAccount* acc = nullptr;
      // An account id of 0 means that nobody asked by name, so it must match no account; the list
      // then comes without a trainer.
      for (const auto& [name, a] : accounts_)
        if (ask.accountId != 0 && a.accountId == ask.accountId) acc = &a;
      protocol::ServerListWSC rsp;
      rsp.srvList = ServersLocked(acc);
      rsp.sectionList = Sections();
      return One(Frame(req.id, rsp));
    }
    case ToInt(ProtocolId::E_REGISTER_ACCOUNT_10007): {
      protocol::RegisterCS r;
      if (!protocol::Decode(req.body, r)) return One(Err(req.id, 1, "bad request"));
      std::lock_guard lock(mutex_);
      // The name has to be free, because the assignment below would overwrite the account that
      // holds it.
      if (accounts_.count(r.account.value_or(""))) return One(Err(req.id, 1, "That account exists already."));
      const DevAccount& made = accounts_[r.account.value_or("")] = {r.account.value_or(""), r.password.value_or(""),
                                                                    nextAccountId_++, 1, 0, "", 1, 1, {}};
      // The new account is logged in by the same reply.
      return ScriptReply::Frames({ScriptFrame::Ok(req.id), LoginReplyLocked(made, false)});
    }
    case ToInt(ProtocolId::E_QUICK_REGISTER_10010): {
      protocol::AutoRegisterWCS r;
      if (!protocol::Decode(req.body, r)) return One(Err(req.id, 1, "bad request"));
      std::lock_guard lock(mutex_);
      // The counter is read here and raised only in the next statement, so name and id agree: at
      // 12 the account is "tx12" with id 12.
      const std::string account = fmt::format("tx{}", nextAccountId_);
      accounts_[account] = {account, kQuickRegPassword, nextAccountId_++, 1, 0, "", 1, 1, {}};
      protocol::AutoRegisterWSC rsp;
      rsp.account = account;
      rsp.password = kQuickRegPassword;
      return One(Frame(req.id, rsp));
    }
    case ToInt(ProtocolId::E_CHECK_GAME_VERSION_16001): {
      protocol::VersionWCS v;
      if (!protocol::Decode(req.body, v)) return One(Err(req.id, 1, "bad request"));
      std::lock_guard lock(mutex_);
      lastResVersion_ = v.resversion.value_or("");
      protocol::VersionWSC rsp;
      protocol::VersionItem item;
      item.version = currentVersion_;
      item.url = updateUrl_;
      item.notice = updateNotice_;
      rsp.ver.emplace(std::move(item));
      rsp.res = resPackages_;
      return One(Frame(req.id, rsp));
    }
    case ToInt(ProtocolId::E_CHECK_EXTERNAL_VERSION_16002): {
      protocol::VersionSmallWCS v;
      if (!protocol::Decode(req.body, v)) return One(Err(req.id, 1, "bad request"));
      std::lock_guard lock(mutex_);
      // The packages newer than the resources the client runs.
      auto number = [](const std::string& text) {
        try {
          return std::stoll(text);
        } catch (const std::exception&) {
          return 0LL;
        }
      };
      protocol::VersionSmallWSC rsp;
      // A client that already runs this version gets an empty list, since the comparison is
      // strict.
      if (number(v.resversion.value_or("")) < number(kExtraResourceVersion)) {
        protocol::VersionItem item;
        item.version = kExtraResourceVersion;
        item.url = http_.Url(kExtraResourcePath);
        rsp.res.push_back(std::move(item));
      }
      return One(Frame(req.id, rsp));
    }
    case ToInt(ProtocolId::E_GET_SERVER_FUNC_SWITCH_10009): {
      protocol::CheckShieldSysWCS ask;
      if (!protocol::Decode(req.body, ask)) return One(Err(req.id, 1, "bad request"));
      std::lock_guard lock(mutex_);
      protocol::CheckShieldSysWSC rsp;
      rsp.shieldSys = switchedOff_;
      return One(Frame(req.id, rsp));
    }
    case ToInt(ProtocolId::E_LOGIN_GAME_SERVER_1001):
      return GameLogin(req.body);
    case ToInt(ProtocolId::E_RELOGIN_1004):
      return Relogin(req.body);
    default:
      break;
  }

  // Game requests past the login: they need a live session.
  std::lock_guard lock(mutex_);
  // Comes before the session check, so during a stop a request with an unknown session is also
  // told of the shutdown. The count-down is sent as it was set and does not run down here.
  if (stopCountDown_) {
    protocol::ServerStopSC stop;
    stop.count_down = *stopCountDown_;
    return One(Frame(ProtocolId::E_SERVER_SHUT_DOWN_9201, stop));
  }
  DevAccount* acc = BySession(req.session);
  // The client ends the session on a successful 101 frame; its body is not read.
  if (!acc || sessionsExpired_) return One(ScriptFrame::Ok(ToInt(ProtocolId::E_SESSION_EXPIRED_101), ""));
  // Names the request being served while GameRequest runs. Both members are cleared straight
  // after, so outside that call they name nobody.
  inHandAccount_ = acc->account;
  inHandId_ = req.id;
  ScriptReply reply = GameRequest(acc, req);
  inHandAccount_.clear();
  inHandId_ = 0;
  // The fatigue that came back and was not told with the whole figure (the
  // player data) is told as a change.
  if (acc->shop.tiredUntold > 0) {
    reply.frames.push_back(BackpackFrame({DevItem(kDevTired, acc->shop.tiredUntold)}, 1));
    acc->shop.tiredUntold = 0;
  }
  // Comes last, so that what was queued for this account during the request, such as the month
  // card pay, can still leave with its reply.
  DeliverPushes(*acc, reply);
  return reply;
}

ScriptReply DevServer::GameRequest(DevAccount* acc, const ReceivedRequest& req) {
  // Logged before anything can refuse or drop the request, so the log also holds requests that got
  // no proper answer.
  requestLog_.push_back(req.id);
  acc->signInPass.giftSeenAtMs = NowMsLocked();
  // Timers, clock watches and month cards are brought up to now before the handler runs, so it
  // works with the state of this moment and not that of the last request.
  CatchUpTimersLocked(*acc);
  RunClockWatchesLocked();
  PayMonthCardsLocked(*acc, pushes_[acc->account]);  // rides on this reply
  if (auto refusal = refuseNext_.find(req.id); refusal != refuseNext_.end()) {
    // Copied out first, because erasing the entry destroys the text. The entry serves one request,
    // and the next with this id is handled normally.
    const std::string msg = refusal->second;
    refuseNext_.erase(refusal);
    return One(Refusal(req.id, msg));
  }
  // The return comes before the handler, so a lost request changes nothing that a handler would
  // change. The mark is removed by the same erase that tests for it.
  if (loseNext_.erase(req.id)) {
    ScriptReply lost;
    lost.drop = true;
    return lost;
  }
  if (auto handler = handlers_.find(req.id); handler != handlers_.end()) {
    // Both figures must be taken before the handler changes the account. The spending is settled
    // by difference: crystalsSpent going from 40 to 90 passes on 50.
    const std::map<int64_t, int32_t> fullBefore = DevFullHps(creatures_, acc->game.creatures);
    const int64_t spentBefore = acc->game.crystalsSpent;
    ScriptReply reply = handler->second(*this, *acc, req);
    DevSettleSpending(*acc, acc->game.crystalsSpent - spentBefore, reply.frames);
    // What the request changed of a creature carries on to its stats, in this reply.
    DevSettleReply(creatures_, acc->game.creatures, fullBefore, reply.frames, req.id, dataAfter_,
                   DevBonusSourcesOf(*acc));
    // Experience the request gave may raise the level: the new action points
    // and their limit come in the same reply.
    if (economy_.SettleLevel(*acc) > 0) {
      // The catch-up reads the action point limit from the new level even when no whole second has
      // passed, so the frame built next shows the raised limit.
      CatchUpTimersLocked(*acc);
      reply.frames.push_back(DevStaminaFrame(acc->pve));
      if (std::optional<ScriptFrame> tasks = DevCountLevel(acc->tasks, questTable(), acc->level))
        reply.frames.push_back(std::move(*tasks));
    }
    // Turns round the frames gathered so far, including those added by settling. A fatigue frame
    // that Handle adds afterwards is not part of the turn.
    if (reorderNext_.erase(req.id)) std::reverse(reply.frames.begin(), reply.frames.end());
    return reply;
  }
  switch (req.id) {
    case ToInt(ProtocolId::E_CREATE_PLAYER_1002): {
      protocol::CreatePlayerCS c;
      if (!protocol::Decode(req.body, c) || c.name.value_or("").empty()) return One(Err(req.id, 1, "bad request"));
      // userState goes from 1, no trainer, to 2, named but without a starter, and then to 0,
      // ready. Each of the two creation requests accepts one of these states, so neither can be
      // repeated.
      if (acc->userState != 1) return One(Err(req.id, 1, "This account has a trainer already."));
      acc->playerName = *c.name;
      acc->gender = c.gender;
      acc->world.modelName = c.modelName.value_or("");
      acc->playerId = nextPlayerId_++;
      acc->userState = 2;
      return One(Frame(req.id, PlayerRecord(*acc)));
    }
    case ToInt(ProtocolId::E_CREATE_PLAYER_1006): {
      protocol::SelectRoleCS s;
      if (!protocol::Decode(req.body, s) || s.selectedFormationIds.size() != 1)
        return One(Err(req.id, 1, "Choose one starter."));
      if (acc->userState != 2) return One(Err(req.id, 1, "The starter is chosen already."));
      acc->starters = s.selectedFormationIds;
      acc->userState = 0;
      // An account that already has creatures keeps them and gets no starter card. Either way the
      // list is not empty afterwards, which the front() calls below rely on.
      if (acc->game.creatures.empty()) acc->game.creatures.push_back(DevStarterCard(s.selectedFormationIds[0], creatures_));
      // The starter is his first creature of its species: the handbook holds it.
      DevRegisterSpecies(acc->centre, acc->game.creatures.front().cardId);
      // A creature above its trainer's level gains no experience: the new
      // trainer starts at his starter's level, his stamina at that level's
      // limit (no level was reached in play, so no level's points come on top).
      acc->level = std::max(acc->level, acc->game.creatures.front().level);
      CatchUpTimersLocked(*acc);
      // Must follow the catch-up, which sets maxAp from the new level.
      acc->pve.ap = acc->pve.maxAp;
      // The new creature rides ahead of the answer: the first battle that
      // the answer starts fights the starter with its values and effort.
      return ScriptReply::Frames({DevNewCardsFrame({acc->game.creatures.front()}), ScriptFrame::Ok(req.id)});
    }
    case ToInt(ProtocolId::E_HEART_BEAT_1000):
      return One(ScriptFrame::Ok(req.id));
    default:
      // Tests send ids of their own and expect the empty success; a request
      // the client sends should never get here.
      engine::Debug::LogWarning(fmt::format("dev server: no handler for request {}; answered with an empty success", req.id));
      return One(ScriptFrame::Ok(req.id));
  }
}

bool DevServer::Serves(int32_t id) const {
  // The ids Handle and GameRequest answer themselves.
  static constexpr ProtocolId kOwn[] = {
      ProtocolId::E_DEVICE_ACTIVE_21000,   ProtocolId::E_LOGIN_LOGIN_SERVER_10002, ProtocolId::E_GET_GAME_SERVER_LIST_10001,
      ProtocolId::E_REGISTER_ACCOUNT_10007, ProtocolId::E_QUICK_REGISTER_10010,    ProtocolId::E_CHECK_GAME_VERSION_16001,
      ProtocolId::E_LOGIN_GAME_SERVER_1001, ProtocolId::E_RELOGIN_1004,            ProtocolId::E_CREATE_PLAYER_1002,
      ProtocolId::E_CREATE_PLAYER_1006,     ProtocolId::E_HEART_BEAT_1000,         ProtocolId::E_CHECK_EXTERNAL_VERSION_16002,
      ProtocolId::E_GET_SERVER_FUNC_SWITCH_10009,
  };
  // The list above has to match the cases of Handle and GameRequest: an id added there but not
  // here would be reported as not served unless a handler exists for it.
  for (ProtocolId own : kOwn)
    if (ToInt(own) == id) return true;
  std::lock_guard lock(mutex_);
  return handlers_.count(id) > 0;
}

// Replaces an earlier handler for the id. One set for an id that Handle's switch answers is not
// reached, whereas one set for 1002, 1006 or 1000 takes the place of GameRequest's own answer.
void DevServer::SetHandler(int32_t id, Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_[id] = std::move(handler);
}

// Returns a copy, or an empty Handler when the id has none. A caller can keep the copy and wrap it
// in a new handler, as UseDevRuneTables does.
DevServer::Handler DevServer::HandlerOf(int32_t id) const {
  std::lock_guard lock(mutex_);
  auto it = handlers_.find(id);
  return it == handlers_.end() ? Handler() : it->second;
}

void DevServer::AddClockWatch(ClockWatch watch) {
  std::lock_guard lock(mutex_);
  clockWatches_.push_back(std::move(watch));
}

// Runs at each game request that has a session and at AdvanceClock, in the order the watches were
// added and with mutex_ held.
void DevServer::RunClockWatchesLocked() {
  for (const ClockWatch& watch : clockWatches_) watch(*this);
}

// Brings every account's count-downs up to now before the callback, which then runs under the lock
// and sees no stale timers.
void DevServer::Locked(const std::function<void()>& fn) {
  std::lock_guard lock(mutex_);
  for (auto& [name, acc] : accounts_) CatchUpTimersLocked(acc);
  fn();
}

void DevServer::EditAccount(const std::string& account, const std::function<void(DevAccount&)>& edit) {
  std::lock_guard lock(mutex_);
  auto it = accounts_.find(account);
  if (it == accounts_.end()) return;
  // An edit sets count-downs as they stand now.
  CatchUpTimersLocked(it->second);
  // The full hit points from before the edit are needed afterwards to settle each creature against
  // what it had. An unknown account name has already ended the call without a word.
  const std::map<int64_t, int32_t> fullBefore = DevFullHps(creatures_, it->second.game.creatures);
  edit(it->second);
  SettleCreaturesLocked(it->second, fullBefore);
}

void DevServer::SettleCreaturesLocked(DevAccount& acc, const std::map<int64_t, int32_t>& fullBefore) {
  for (protocol::Card& c : acc.game.creatures) {
    // A creature missing from the earlier figures, such as one the edit has just added, is settled
    // with null in place of an old value.
    auto was = fullBefore.find(c.id);
    DevSettleCreature(creatures_, c, was == fullBefore.end() ? nullptr : &was->second, false, DevBonusSourcesOf(acc));
  }
}

void DevServer::UseSpeciesTable(std::shared_ptr<const LocalDataProto::QVLocalCharacterList> species) {
  DevCreatureTables tables;
  {
    // The lock covers only the copying and is released before SetCreatureTables, which takes it
    // itself. The other tables are carried over, and just the species are exchanged.
    std::lock_guard lock(mutex_);
    tables = creatures_;
  }
  tables.species = std::move(species);
  SetCreatureTables(std::move(tables));
}

void DevServer::SetCreatureTables(DevCreatureTables tables) {
  std::lock_guard lock(mutex_);
  std::map<std::string, std::map<int64_t, int32_t>> fullBefore;
  // Must be measured by the old tables, before they are replaced below; the settling after that
  // compares these figures with the new ones.
  for (auto& [name, acc] : accounts_) fullBefore[name] = DevFullHps(creatures_, acc.game.creatures);
  creatures_ = std::move(tables);
  for (auto& [name, acc] : accounts_) SettleCreaturesLocked(acc, fullBefore[name]);
}

void DevServer::SetQuestTable(std::shared_ptr<const LocalDataProto::QVLocalQuestCntx> quests) {
  std::lock_guard lock(mutex_);
  quests_ = std::move(quests);
}

void DevServer::SetItemRules(DevItemRules rules) {
  std::lock_guard lock(mutex_);
  itemRules_ = std::move(rules);
}

void DevServer::RefuseNext(int32_t id, std::string msg) {
  std::lock_guard lock(mutex_);
  refuseNext_[id] = std::move(msg);
}

void DevServer::LoseNext(int32_t id) {
  std::lock_guard lock(mutex_);
  loseNext_[id] = true;
}

void DevServer::ReorderNext(int32_t id) {
  std::lock_guard lock(mutex_);
  reorderNext_.insert(id);
}

void DevServer::SetDataFramesAfter(bool after) {
  std::lock_guard lock(mutex_);
  dataAfter_ = after;
}

void DevServer::SetResendBackpack(bool resend) {
  std::lock_guard lock(mutex_);
  resendBackpack_ = resend;
}

std::vector<int32_t> DevServer::GameRequestLog() const {
  std::lock_guard lock(mutex_);
  return requestLog_;
}

void DevServer::AdvanceClock(int64_t ms) {
  std::lock_guard lock(mutex_);
  // Zero or a negative value does not turn the clock back, but timers and watches are still
  // brought up to date; only the time push is left out.
  if (ms > 0) clockMs_ += ms;
  for (auto& [name, acc] : accounts_) CatchUpTimersLocked(acc);
  RunClockWatchesLocked();
  if (ms <= 0) return;
  // Each logged-in client learns the new time with its next reply.
  std::set<std::string> told;
  for (const auto& [session, account] : sessions_) {
    auto acc = accounts_.find(account);
    // An account with several sessions is told once, because the insert into the set succeeds only
    // the first time.
    if (acc != accounts_.end() && told.insert(account).second)
      QueuePush(account, DevServerTimePush(acc->second.tasks, DateMsLocked()));
  }
}

void DevServer::SkipClock(int64_t ms) {
  std::lock_guard lock(mutex_);
  if (ms <= 0) return;
  clockMs_ += ms;
  // Moves each account's timer mark along with the clock, so the date advances but no recovery is
  // earned. With the clock at 5000 and a mark at 4000, a skip of 60000 gives 65000 and 64000:
  // still one second due. Watches and pushes are left alone.
  for (auto& [name, acc] : accounts_) acc.timersAtMs += ms;
}

int64_t DevServer::DateMs() const {
  std::lock_guard lock(mutex_);
  return DateMsLocked();
}

// The date is the local time plus the clock's offset. NowMsLocked counts from the offset alone, so
// the two values must not be mixed in one difference.
int64_t DevServer::DateMsLocked() const { return QVServerTime::GetLocalTime() + clockMs_; }

void DevServer::CatchUpTimersLocked(DevAccount& acc) {
  // The recovering counts' limits and pace: the level's rows (a state's own
  // figures stand where the tables lack them).
  if (const int32_t max = economy_.MaxAp(acc.level); max > 0) acc.pve.maxAp = max;
  if (const int32_t pace = economy_.ApInterval(acc.level); pace > 0) acc.pve.apRecoverSeconds = pace;
  if (const int32_t max = economy_.MaxTired(); max > 0) acc.shop.maxTired = max;
  const int64_t seconds = (NowMsLocked() - acc.timersAtMs) / 1000;
  if (seconds <= 0) return;
  // Moves the mark by whole seconds only: with 2700 ms due, two seconds are ticked and 700 ms wait
  // for the next call. Setting it to now would lose the rest each time and slow recovery under
  // frequent requests.
  acc.timersAtMs += seconds * 1000;
  // Fatigue comes back quietly: its change rides on the next reply.
  if (const int32_t tired = DevTickTimers(acc, seconds); tired > 0 && acc.playerId != 0) acc.shop.tiredUntold += tired;
}

void DevServer::RunClockOnRealTime() {
  std::lock_guard lock(mutex_);
  // A second call keeps the first starting point; a new one would make the clock jump back by the
  // time already run.
  if (!realTimeSince_) realTimeSince_ = std::chrono::steady_clock::now();
}

int64_t DevServer::NowMs() const {
  std::lock_guard lock(mutex_);
  return NowMsLocked();
}

int64_t DevServer::NowMsLocked() const {
  // Until real time is switched on, the clock stands still and moves only through AdvanceClock and
  // SkipClock. After that the steady clock adds the time run, which changes to the system's date
  // do not disturb.
  if (!realTimeSince_) return clockMs_;
  const auto run = std::chrono::steady_clock::now() - *realTimeSince_;
  return clockMs_ + std::chrono::duration_cast<std::chrono::milliseconds>(run).count();
}

ScriptFrame DevServer::Refusal(int32_t id, const std::string& msg) { return Err(id, 1, msg); }

}  // namespace testkit
