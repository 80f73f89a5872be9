#pragma once
// The channel SDK's native side as the client reaches it: methods called by
// name with text (or boxed int / bool) arguments and a typed result, and
// callbacks by method name into the client with one text argument.
//
// This desktop stand-in answers from a script (set by tests, or read from a
// file for the demo) and records every call. Callbacks are queued, from any
// thread; the client's frame pump delivers them on the main thread with
// DeliverPending, so a callback never runs inside the call that caused it.
//
// Secrets (tokens, passwords, order data, the platform data's zip password
// and resource key) pass through here: nothing logs an argument or an
// answer, and DumpCalls redacts the arguments of the methods that carry them.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

namespace sdk {

// A method the SDK side does not offer, a result of the wrong kind, or a call
// scripted to fail.
class SdkCallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Arg = std::variant<std::string, int32_t, bool>;
using Args = std::vector<Arg>;
using Bytes = std::vector<uint8_t>;

enum class ResultKind { None, Text, Int, Bool, Bytes };

enum class LoginOutcome { Success, Failure };
enum class LogoutOutcome { Success, Failure };
// Cancel: the player closes the payment page; the SDK reports nothing.
enum class PaymentOutcome { Success, Failure, Cancel };

struct Script {
  LoginOutcome login = LoginOutcome::Success;
  // Appended to a successful login as "Successful|<state>" when set.
  std::optional<std::string> adultState;
  LogoutOutcome logout = LogoutOutcome::Success;
  PaymentOutcome payment = PaymentOutcome::Success;
  // Whether the channel's own server tells the game server of each order it
  // takes (the paid-order listeners), as a real channel does. A test that
  // plays that confirmation itself turns it off.
  bool confirmToServer = true;
  // Reported with "ResVersionNotify" after "Init"; "0" asks for the review
  // resource set. None: the SDK never reports that it is ready.
  std::optional<std::string> resVersion = "1";
  // Reported with "GetPushKeyNotify" after "Init" when not empty.
  std::string pushKey;
  // Answers of the text queries, by method name ("GetUid", "GetPlatformData",
  // "GetRecordOrderInfo", "GetProductPrice", ...). Unscripted ones use the
  // stand-in's own values (see DefaultAnswer).
  std::map<std::string, std::string, std::less<>> answers;
  int32_t splashType = 0;
  bool likeIphoneX = false;
  // Files packaged with the app, by the name the client asks for.
  std::map<std::string, Bytes, std::less<>> innerAssets;
  // Methods that raise SdkCallError, as a missing method would.
  std::set<std::string, std::less<>> failing;
};

struct RecordedCall {
  std::string method;
  Args args;
};

class ChannelSdk {
 public:
  using Receiver = std::function<void(std::string_view method, const std::string& arg)>;
  // The channel's side towards the game server: given the purchase text of
  // each order the stand-in takes (the argument of "AsyncRecharge").
  using PaidOrderListener = std::function<void(const std::string& purchase)>;

  static ChannelSdk& Shared();

  // --- the client's side -------------------------------------------------
  // Each raises SdkCallError when the method is unknown, is scripted to fail
  // or has a result of another kind.
  void Call(std::string_view method, const Args& args = {});
  std::string CallText(std::string_view method, const Args& args = {});
  int32_t CallInt(std::string_view method, const Args& args = {});
  bool CallBool(std::string_view method, const Args& args = {});
  // None when the SDK returns no array (an unknown inner asset).
  std::optional<Bytes> CallBytes(std::string_view method, const Args& args = {});

  // The object that receives callbacks. The thread that sets it is the main
  // thread from then on.
  void SetReceiver(Receiver receiver);
  // Delivers, in order, the callbacks queued before this call; those queued
  // while delivering wait for the next pump. Without a receiver they stay
  // queued. Called from any thread but the main one it delivers nothing and
  // logs an error. Returns how many were delivered.
  size_t DeliverPending();
  size_t PendingCount() const;

  // --- the SDK's side and the tests' -------------------------------------
  // Queues a callback into the client; safe from any thread.
  void Post(std::string method, std::string arg);

  // A game server (the dev server) that hears of the orders the channel
  // takes while the script's `confirmToServer` holds. Listeners are called
  // on the paying thread after the call's own work, outside the stand-in's
  // lock; Reset keeps them (they are no part of the client's side). Returns
  // the id that removes the listener.
  int AddPaidOrderListener(PaidOrderListener listener);
  void RemovePaidOrderListener(int id);

  void SetScript(Script script);
  // Edits the script in place, under the stand-in's lock.
  void EditScript(const std::function<void(Script&)>& edit);
  Script GetScript() const;

  // Reads a script file (see ParseScript); false, logged, when it cannot be
  // read or has a bad line (good lines still apply).
  bool LoadScriptFile(const std::filesystem::path& file);
  // `key = value` lines; "#" or "//" starts a comment line. Keys: login
  // (success|failure), adultState, logout (success|failure), payment
  // (success|failure|cancel), confirmToServer (true|false), resVersion (a text, or "none"), pushKey,
  // splashType, likeIphoneX (true|false), answer.<Method> (a text answer,
  // "\n" for a line break), answerFile.<Method> (a file whose text is the
  // answer), innerAsset.<name> (a file whose bytes are the asset), fail
  // (comma-separated method names). File paths are relative to `baseFolder`.
  // Unknown keys and bad values are logged by line number and skipped.
  static bool ParseScript(std::string_view text, const std::filesystem::path& baseFolder, Script& script);

  // Every call since the last ClearCalls, in order.
  std::vector<RecordedCall> Calls() const;
  std::vector<RecordedCall> CallsTo(std::string_view method) const;
  size_t CountCalls(std::string_view method) const;
  void ClearCalls();
  // One line per call, "Method(arg, arg)"; arguments of methods that carry
  // secrets read "<redacted>".
  std::string DumpCalls() const;
  static bool CarriesSecrets(std::string_view method);

  // Back to a fresh stand-in: default script, no calls, no queue, no receiver.
  void Reset();

  static ResultKind KindOf(std::string_view method);  // throws when unknown
  static std::string DefaultAnswer(std::string_view method);

 private:
  struct Pending {
    std::string method;
    std::string arg;
  };

  // Records the call, then raises SdkCallError when it cannot be answered.
  void Begin(std::string_view method, const Args& args, ResultKind expected);
  void ReactLocked(std::string_view method, const Args& args);

  mutable std::mutex mutex_;
  Script script_;
  std::vector<RecordedCall> calls_;
  std::vector<Pending> pending_;
  Receiver receiver_;
  std::optional<std::thread::id> mainThread_;
  std::map<int, PaidOrderListener> paidOrderListeners_;
  int nextListenerId_ = 1;
};

}  // namespace sdk
