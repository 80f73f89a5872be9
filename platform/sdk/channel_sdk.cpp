#include "platform/sdk/channel_sdk.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/engine/log.h"

namespace sdk {
namespace {

struct MethodInfo {
  std::string_view name;
  ResultKind kind;
};

// The methods the SDK side offers, with the kind of their result.
constexpr std::array kMethods{
    MethodInfo{"Init", ResultKind::None},
    MethodInfo{"Login", ResultKind::None},
    MethodInfo{"TencentLogin", ResultKind::None},
    MethodInfo{"QuickLogin", ResultKind::None},
    MethodInfo{"AccessToken", ResultKind::None},
    MethodInfo{"SwitchAccount", ResultKind::None},
    MethodInfo{"EnterUserCenter", ResultKind::None},
    MethodInfo{"SdkSubmitEvent", ResultKind::None},
    MethodInfo{"Logout", ResultKind::None},
    MethodInfo{"AsyncRecharge", ResultKind::None},
    MethodInfo{"StatisticsStartLevel", ResultKind::None},
    MethodInfo{"StatisticsPassLevel", ResultKind::None},
    MethodInfo{"StatisticsFailLevel", ResultKind::None},
    MethodInfo{"StatisticsProfileSignIn", ResultKind::None},
    MethodInfo{"StatisticsPlayerLv", ResultKind::None},
    MethodInfo{"StatisticsCustomEvent", ResultKind::None},
    MethodInfo{"setLoginInfo", ResultKind::None},
    MethodInfo{"SendPlayerExtendData", ResultKind::None},
    MethodInfo{"OnPurchaseSucc", ResultKind::None},
    MethodInfo{"CreateRole", ResultKind::None},
    MethodInfo{"RoleLevelUp", ResultKind::None},
    MethodInfo{"EnterBBS", ResultKind::None},
    MethodInfo{"OpenUrl", ResultKind::None},
    MethodInfo{"ExitSDK", ResultKind::None},
    MethodInfo{"deleteFromlocal", ResultKind::None},
    MethodInfo{"GetRecordOrderInfo", ResultKind::Text},
    MethodInfo{"GetGetCoverFileName", ResultKind::Text},
    MethodInfo{"GetLoadingFileName", ResultKind::Text},
    MethodInfo{"GetPlatformData", ResultKind::Text},
    MethodInfo{"GetUid", ResultKind::Text},
    MethodInfo{"GetUserName", ResultKind::Text},
    MethodInfo{"GetGameKey", ResultKind::Text},
    MethodInfo{"GetChannelId", ResultKind::Text},
    MethodInfo{"GetSdkUid", ResultKind::Text},
    MethodInfo{"GetThirdPartyUid", ResultKind::Text},
    MethodInfo{"GetToken", ResultKind::Text},
    MethodInfo{"GetImei", ResultKind::Text},
    MethodInfo{"GetMacAddress", ResultKind::Text},
    MethodInfo{"GetSubPlatform", ResultKind::Text},
    MethodInfo{"GetPayInfo", ResultKind::Text},
    MethodInfo{"SdkGetChargingAuthParam", ResultKind::Text},
    MethodInfo{"GetProductPrice", ResultKind::Text},
    MethodInfo{"GetSplashType", ResultKind::Int},
    MethodInfo{"SdkIsLikeIphoneX", ResultKind::Bool},
    MethodInfo{"GetInnerAssetFile", ResultKind::Bytes},
};

// Arguments of these carry passwords, tokens or order data.
constexpr std::array<std::string_view, 5> kSecretMethods{"Login", "AccessToken", "AsyncRecharge", "setLoginInfo",
                                                         "deleteFromlocal"};

std::string_view KindName(ResultKind kind) {
  switch (kind) {
    case ResultKind::None: return "none";
    case ResultKind::Text: return "text";
    case ResultKind::Int: return "int";
    case ResultKind::Bool: return "bool";
    case ResultKind::Bytes: return "bytes";
  }
  return "?";
}

std::string Trim(std::string_view text) {
  const char* ws = " \t\r\n\v\f";
  size_t b = text.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  size_t e = text.find_last_not_of(ws);
  return std::string(text.substr(b, e - b + 1));
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string ArgText(const Arg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return "\"" + *s + "\"";
  if (const auto* i = std::get_if<int32_t>(&arg)) return std::to_string(*i);
  return std::get<bool>(arg) ? "true" : "false";
}

}  // namespace

ChannelSdk& ChannelSdk::Shared() {
  static ChannelSdk instance;
  return instance;
}

ResultKind ChannelSdk::KindOf(std::string_view method) {
  for (const auto& m : kMethods)
    if (m.name == method) return m.kind;
  throw SdkCallError("channel SDK: no method " + std::string(method));
}

std::string ChannelSdk::DefaultAnswer(std::string_view method) {
  static const std::map<std::string_view, std::string_view> answers{
      {"GetGetCoverFileName", "login_bg"},
      {"GetLoadingFileName", "loading_bg"},
      {"GetUid", "200001"},
      {"GetUserName", "player200001"},
      {"GetGameKey", "sim-game-key"},
      {"GetChannelId", "Quelda"},
      {"GetSdkUid", "200001"},
      {"GetThirdPartyUid", "200001"},
      {"GetToken", "sim-token"},
      {"GetImei", "860000000000001"},
      {"GetMacAddress", "02:00:00:00:00:01"},
      {"GetSubPlatform", "Quelda_Simu"},
      {"GetPayInfo", "sim-pay-info"},
      {"SdkGetChargingAuthParam", "sim-auth"},
  };
  auto it = answers.find(method);
  return it == answers.end() ? std::string() : std::string(it->second);
}

bool ChannelSdk::CarriesSecrets(std::string_view method) {
  for (auto m : kSecretMethods)
    if (m == method) return true;
  return false;
}

void ChannelSdk::Begin(std::string_view method, const Args& args, ResultKind expected) {
  // Recorded before the checks: a failed call was still made.
  calls_.push_back({std::string(method), args});
  ResultKind kind;
  try {
    kind = KindOf(method);
  } catch (const SdkCallError& e) {
    engine::Debug::LogError(e.what());
    throw;
  }
  if (kind != expected) {
    std::string msg = "channel SDK: " + std::string(method) + " returns " + std::string(KindName(kind)) +
                      ", not " + std::string(KindName(expected));
    engine::Debug::LogError(msg);
    throw SdkCallError(msg);
  }
  if (script_.failing.count(method)) {
    std::string msg = "channel SDK: " + std::string(method) + " failed";
    engine::Debug::LogError(msg);
    throw SdkCallError(msg);
  }
}

void ChannelSdk::ReactLocked(std::string_view method, const Args&) {
  auto post = [this](std::string name, std::string arg) { pending_.push_back({std::move(name), std::move(arg)}); };
  if (method == "Init") {
    if (script_.resVersion) post("ResVersionNotify", *script_.resVersion);
    if (!script_.pushKey.empty()) post("GetPushKeyNotify", script_.pushKey);
  } else if (method == "Login" || method == "QuickLogin" || method == "TencentLogin") {
    if (script_.login == LoginOutcome::Success)
      post("LoginNotify", script_.adultState ? "Successful|" + *script_.adultState : std::string("Successful"));
    else
      post("LoginNotify", "Failed");
  } else if (method == "Logout") {
    post("LogoutNotify", script_.logout == LogoutOutcome::Success ? "Successful" : "Failed");
  } else if (method == "AsyncRecharge") {
    if (script_.payment == PaymentOutcome::Success)
      post("ChargingNotify", "Successful");
    else if (script_.payment == PaymentOutcome::Failure)
      post("ChargingNotify", "Failed");
  } else if (method == "deleteFromlocal") {
    script_.answers.erase("GetRecordOrderInfo");
  }
}

void ChannelSdk::Call(std::string_view method, const Args& args) {
  std::vector<PaidOrderListener> listeners;
  std::string purchase;
  {
    std::lock_guard lock(mutex_);
    Begin(method, args, ResultKind::None);
    ReactLocked(method, args);
    if (method == "AsyncRecharge" && script_.payment == PaymentOutcome::Success && script_.confirmToServer) {
      for (const auto& [id, listener] : paidOrderListeners_) listeners.push_back(listener);
      if (!args.empty())
        if (const auto* text = std::get_if<std::string>(&args[0])) purchase = *text;
    }
  }
  for (const auto& listener : listeners) {
    try {
      listener(purchase);
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("channel SDK: a paid-order listener raised: ") + e.what());
    }
  }
}

int ChannelSdk::AddPaidOrderListener(PaidOrderListener listener) {
  std::lock_guard lock(mutex_);
  const int id = nextListenerId_++;
  paidOrderListeners_[id] = std::move(listener);
  return id;
}

void ChannelSdk::RemovePaidOrderListener(int id) {
  std::lock_guard lock(mutex_);
  paidOrderListeners_.erase(id);
}

std::string ChannelSdk::CallText(std::string_view method, const Args& args) {
  std::lock_guard lock(mutex_);
  Begin(method, args, ResultKind::Text);
  auto it = script_.answers.find(method);
  return it != script_.answers.end() ? it->second : DefaultAnswer(method);
}

int32_t ChannelSdk::CallInt(std::string_view method, const Args& args) {
  std::lock_guard lock(mutex_);
  Begin(method, args, ResultKind::Int);
  return script_.splashType;
}

bool ChannelSdk::CallBool(std::string_view method, const Args& args) {
  std::lock_guard lock(mutex_);
  Begin(method, args, ResultKind::Bool);
  return script_.likeIphoneX;
}

std::optional<Bytes> ChannelSdk::CallBytes(std::string_view method, const Args& args) {
  std::lock_guard lock(mutex_);
  Begin(method, args, ResultKind::Bytes);
  if (args.empty() || !std::holds_alternative<std::string>(args[0])) return std::nullopt;
  auto it = script_.innerAssets.find(std::get<std::string>(args[0]));
  if (it == script_.innerAssets.end()) return std::nullopt;
  return it->second;
}

void ChannelSdk::SetReceiver(Receiver receiver) {
  std::lock_guard lock(mutex_);
  receiver_ = std::move(receiver);
  mainThread_ = std::this_thread::get_id();
}

void ChannelSdk::Post(std::string method, std::string arg) {
  std::lock_guard lock(mutex_);
  pending_.push_back({std::move(method), std::move(arg)});
}

size_t ChannelSdk::PendingCount() const {
  std::lock_guard lock(mutex_);
  return pending_.size();
}

size_t ChannelSdk::DeliverPending() {
  std::vector<Pending> batch;
  Receiver receiver;
  {
    std::lock_guard lock(mutex_);
    if (!receiver_) return 0;
    if (mainThread_ && *mainThread_ != std::this_thread::get_id()) {
      engine::Debug::LogError("channel SDK: callbacks are delivered on the main thread only");
      return 0;
    }
    batch.swap(pending_);
    receiver = receiver_;  // a copy: the receiver may replace itself
  }
  for (const auto& p : batch) {
    try {
      receiver(p.method, p.arg);
    } catch (const std::exception& e) {
      engine::Debug::LogError("channel SDK: callback " + p.method + " raised: " + e.what());
    }
  }
  return batch.size();
}

void ChannelSdk::SetScript(Script script) {
  std::lock_guard lock(mutex_);
  script_ = std::move(script);
}

void ChannelSdk::EditScript(const std::function<void(Script&)>& edit) {
  std::lock_guard lock(mutex_);
  edit(script_);
}

Script ChannelSdk::GetScript() const {
  std::lock_guard lock(mutex_);
  return script_;
}

bool ChannelSdk::LoadScriptFile(const std::filesystem::path& file) {
  auto text = ReadFile(file);
  if (!text) {
    engine::Debug::LogError("channel SDK: cannot read the script " + file.string());
    return false;
  }
  Script script = GetScript();
  bool ok = ParseScript(*text, file.parent_path(), script);
  SetScript(std::move(script));
  return ok;
}

bool ChannelSdk::ParseScript(std::string_view text, const std::filesystem::path& baseFolder, Script& script) {
  bool ok = true;
  int lineNo = 0;
  // Values may be secrets (tokens, platform data): errors name the line and key only.
  auto bad = [&](const std::string& key, std::string_view why) {
    engine::Debug::LogError("channel SDK script, line " + std::to_string(lineNo) + " (" + key + "): " +
                            std::string(why));
    ok = false;
  };
  std::istringstream in{std::string(text)};
  std::string raw;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line.starts_with("#") || line.starts_with("//")) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos) {
      bad("", "no '='");
      continue;
    }
    std::string key = Trim(std::string_view(line).substr(0, eq));
    std::string value = Trim(std::string_view(line).substr(eq + 1));
    if (key == "login") {
      if (value == "success") script.login = LoginOutcome::Success;
      else if (value == "failure") script.login = LoginOutcome::Failure;
      else bad(key, "expected success or failure");
    } else if (key == "adultState") {
      script.adultState = value;
    } else if (key == "logout") {
      if (value == "success") script.logout = LogoutOutcome::Success;
      else if (value == "failure") script.logout = LogoutOutcome::Failure;
      else bad(key, "expected success or failure");
    } else if (key == "payment") {
      if (value == "success") script.payment = PaymentOutcome::Success;
      else if (value == "failure") script.payment = PaymentOutcome::Failure;
      else if (value == "cancel") script.payment = PaymentOutcome::Cancel;
      else bad(key, "expected success, failure or cancel");
    } else if (key == "confirmToServer") {
      if (value == "true") script.confirmToServer = true;
      else if (value == "false") script.confirmToServer = false;
      else bad(key, "expected true or false");
    } else if (key == "resVersion") {
      if (value == "none") script.resVersion.reset();
      else script.resVersion = value;
    } else if (key == "pushKey") {
      script.pushKey = value;
    } else if (key == "splashType") {
      try {
        size_t used = 0;
        int v = std::stoi(value, &used);
        if (used != value.size()) throw std::invalid_argument("trailing");
        script.splashType = v;
      } catch (const std::exception&) {
        bad(key, "not a number");
      }
    } else if (key == "likeIphoneX") {
      if (value == "true") script.likeIphoneX = true;
      else if (value == "false") script.likeIphoneX = false;
      else bad(key, "expected true or false");
    } else if (key.starts_with("answer.")) {
      std::string answer;
      for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
          answer += '\n';
          ++i;
        } else {
          answer += value[i];
        }
      }
      script.answers[key.substr(7)] = std::move(answer);
    } else if (key.starts_with("answerFile.") || key.starts_with("innerAsset.")) {
      bool isAnswer = key.starts_with("answerFile.");
      auto content = ReadFile(baseFolder / value);
      if (!content) {
        bad(key, "cannot read the file");
        continue;
      }
      if (isAnswer)
        script.answers[key.substr(11)] = std::move(*content);
      else
        script.innerAssets[key.substr(11)] = Bytes(content->begin(), content->end());
    } else if (key == "fail") {
      std::string_view rest = value;
      while (!rest.empty()) {
        size_t comma = rest.find(',');
        std::string name = Trim(rest.substr(0, comma));
        if (!name.empty()) script.failing.insert(name);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    } else {
      bad(key, "unknown key");
    }
  }
  return ok;
}

std::vector<RecordedCall> ChannelSdk::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<RecordedCall> ChannelSdk::CallsTo(std::string_view method) const {
  std::lock_guard lock(mutex_);
  std::vector<RecordedCall> out;
  for (const auto& c : calls_)
    if (c.method == method) out.push_back(c);
  return out;
}

size_t ChannelSdk::CountCalls(std::string_view method) const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  for (const auto& c : calls_)
    if (c.method == method) ++n;
  return n;
}

void ChannelSdk::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

std::string ChannelSdk::DumpCalls() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (const auto& c : calls_) {
    out += c.method + "(";
    for (size_t i = 0; i < c.args.size(); ++i) {
      if (i) out += ", ";
      out += CarriesSecrets(c.method) ? "<redacted>" : ArgText(c.args[i]);
    }
    out += ")\n";
  }
  return out;
}

void ChannelSdk::Reset() {
  std::lock_guard lock(mutex_);
  script_ = Script{};
  calls_.clear();
  pending_.clear();
  receiver_ = nullptr;
  mainThread_.reset();
}

}  // namespace sdk
