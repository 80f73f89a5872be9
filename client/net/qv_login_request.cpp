#include "client/net/qv_login_request.h"

#include <cctype>
#include <map>
#include <vector>

#include "client/net/qv_android_sdk_mgr.h"
#include "client/net/qv_ios_sdk_mgr.h"

namespace {

// Which credential fills each argument of a form.
enum Arg { PT, UID, NAME, KEY, TOKEN, CH, SDKUID, THIRDUID, TYPED_ACC, TYPED_PW, IOS_UID, IOS_NAME, IOS_TOKEN, IOS_CH };

struct Form {
  const char* format;  // nullptr: ext stays empty
  std::vector<Arg> args;
};

const std::map<std::string, Form>& Table() {
  static const std::map<std::string, Form> table = [] {
    const Form sid{"pt={0}&sid={1}", {PT, UID}};
    const Form uidToken{"pt={0}&uid={1}&token={2}", {PT, UID, NAME}};
    const Form token1{"pt={0}&token={1}", {PT, UID}};
    const Form accessToken{"pt={0}&access_token={1}", {PT, UID}};
    const Form yijie{"pt={0}&sdk={1}&uin={2}&sess={3}", {PT, UID, NAME, KEY}};
    const Form tobrel{"pt={0}&token={1}&subPt={2}&thirdPartyUid={3}", {PT, TOKEN, CH, THIRDUID}};
    const Form tobrelIos{"pt={0}&token={1}&subPt={2}", {PT, IOS_TOKEN, IOS_CH}};
    const Form state{"pt={0}&uid={1}&state={2}", {PT, UID, NAME}};
    const Form usernameToken{"pt={0}&username={1}&token={2}", {PT, UID, NAME}};
    const Form none{nullptr, {}};
    std::map<std::string, Form> t{
        {"uc", sid}, {"baidu", {"pt={0}&accesstoken={1}", {PT, UID}}},
        {"xiaomi", {"pt={0}&uid={1}&session={2}", {PT, UID, NAME}}}, {"huawei", accessToken},
        {"jinli", {"pt={0}&amigoToken={1}", {PT, UID}}}, {"vivo", accessToken},
        {"lianxiang", {"pt={0}&lpsust={1}", {PT, UID}}}, {"wandoujia", uidToken}, {"yijie-qianbao", yijie},
        {"xy", uidToken}, {"zhuoyi", {"pt={0}&uid={1}&access_token={2}", {PT, UID, NAME}}},
        {"dangle", {"pt={0}&umid={1}&token={2}", {PT, UID, NAME}}}, {"anzhi", sid},
        {"youku", {"pt={0}&sessionid={1}", {PT, UID}}},
        {"haima", {"pt={0}&uid={1}&validateToken={2}", {PT, UID, NAME}}},
        {"liebao", {"pt={0}&username={1}&logintime={2}&sign={3}", {PT, UID, NAME, KEY}}},
        {"youlong", token1}, {"yingyonghui", {"pt={0}&ticket={1}", {PT, UID}}}, {"jifeng", token1},
        {"huashuo", {"pt={0}&roleid={1}&roletoken={2}", {PT, UID, NAME}}},
        {"htc", {"pt={0}&userId={1}&account={2}&accountSign={3}", {PT, UID, NAME, KEY}}}, {"youxin", token1},
        {"liulian", sid}, {"liulian-gzbns", sid}, {"tongbulv", uidToken},
        {"anqu", {"pt={0}&userid={1}&sid={2}", {PT, UID, NAME}}}, {"tobrel", tobrel},
        {"tobrelchongzhi", tobrel}, {"tobrelpapa", tobrel},
        {"yijie-istorm", {"pt={0}&sdk={1}&uin={2}&sess={3}", {PT, CH, SDKUID, TOKEN}}},
        {"17173", {"pt={0}&loginTime={1}&userName={2}", {PT, UID, NAME}}},
        {"youyaoqi", {"pt={0}&account={1}&password={2}", {PT, TYPED_ACC, TYPED_PW}}}, {"sanliuling", none},
        {"muzhiwan", token1}, {"oppo", {"pt={0}&token={1}&ssoid={2}", {PT, UID, NAME}}},
        {"chongchong", {"pt={0}&token={1}&uid={2}", {PT, UID, NAME}}},
        {"jrtt", {"pt={0}&uId={1}&accessToken={2}", {PT, UID, NAME}}}, {"pptv", none},
        {"360", {"pt={0}&accessToken={1}", {PT, UID}}},
        {"sougou", {"pt={0}&userId={1}&sessionKey={2}", {PT, UID, NAME}}},
        {"kupai", {"pt={0}&authcode={1}", {PT, UID}}}, {"meizu", {"pt={0}&uid={1}&sessionId={2}", {PT, UID, NAME}}},
        {"7659", token1}, {"4399", state}, {"91wan", state},
        {"guopan", {"pt={0}&game_uin={1}&token={2}", {PT, UID, NAME}}},
        {"kuaifa", {"pt={0}&openid={1}&token={2}", {PT, UID, NAME}}}, {"kaopu", {"pt={0}&url={1}", {PT, UID}}},
        {"hupu", uidToken}, {"lehihi", usernameToken}, {"mumayi", uidToken}, {"paojiao", token1},
        {"woniu", {"pt={0}&sessionId={1}&userid={2}", {PT, UID, NAME}}},
        {"xiongmaowan", {"pt={0}&code={1}", {PT, UID}}}, {"07073", usernameToken},
        {"le8", {"pt={0}&uid={1}&token={2}", {PT, IOS_UID, IOS_NAME}}}, {"pengyouwan", uidToken},
        {"moge", {"pt={0}&username={1}&token={2}&sign={3}", {PT, UID, NAME, KEY}}}, {"tobrel_appstore", tobrelIos},
        {"tobrel_ios", tobrelIos}, {"tobrel_yijie", tobrelIos},
        {"zhuodong", {"pt={0}&uid={1}&token={2}&subPt={3}", {PT, UID, TOKEN, CH}}},
    };
    return t;
  }();
  return table;
}

std::string Value(Arg a, const std::string& channel, const QVLoginCredentials& c) {
  switch (a) {
    case PT: return channel;
    case UID: return c.uid;
    case NAME: return c.name;
    case KEY: return c.key;
    case TOKEN: return c.token;
    case CH: return c.ch;
    case SDKUID: return c.sdkUid;
    case THIRDUID: return c.thirdUid;
    case TYPED_ACC: return c.typedAccount;
    case TYPED_PW: return c.typedPassword;
    case IOS_UID: return c.iosUid;
    case IOS_NAME: return c.iosName;
    case IOS_TOKEN: return c.iosToken;
    case IOS_CH: return c.iosCh;
  }
  return {};
}

// Replaces {0}, {1}, ... by the encoded arguments.
std::string Fill(const char* format, const std::vector<std::string>& args) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (*p == '{' && p[1] >= '0' && p[1] <= '9' && p[2] == '}') {
      size_t i = static_cast<size_t>(p[1] - '0');
      if (i < args.size()) out += QVLoginRequest::UrlEncode(args[i]);
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

}  // namespace

std::string QVLoginRequest::UrlEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char ch : text) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-' ||
        ch == '_' || ch == '.' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += hex[ch >> 4];
      out += hex[ch & 15];
    }
  }
  return out;
}

std::string QVLoginRequest::ChannelExt(const std::string& channel, const QVLoginCredentials& c, bool* known) {
  auto it = Table().find(channel);
  if (known) *known = it != Table().end();
  if (it == Table().end() || !it->second.format) return {};
  std::vector<std::string> args;
  for (Arg a : it->second.args) args.push_back(Value(a, channel, c));
  return Fill(it->second.format, args);
}

void QVLoginRequest::FillAccount(protocol::LoginWCS& req, const std::string& channel, const QVLoginCredentials& c,
                                 bool use3rdUserSystem, const std::string& adultState) {
  bool known = false;
  std::string ext = channel.empty() ? std::string() : ChannelExt(channel, c, &known);
  if (!known) {
    req.account = c.typedAccount;
    req.password = c.typedPassword;
    req.platform = channel;
    ext = Fill("pt={0}&account={1}&password={2}", {channel, c.typedAccount, c.typedPassword}) +
          Fill("&subPt={0}&uid={1}&token={2}", {c.ch, c.sdkUid, c.token});
  }
  if (ext.find("&subPt") == std::string::npos && use3rdUserSystem) ext += Fill("&subPt={0}", {c.ch});
  ext += Fill("&adult={0}", {adultState});
  req.ext = ext;
}

bool QVLoginRequest::IsSafeForPassword(std::string_view url) {
  auto startsWith = [&](std::string_view p) {
    if (url.size() < p.size()) return false;
    for (size_t i = 0; i < p.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    return true;
  };
  if (startsWith("https://")) return true;
  if (!startsWith("http://")) return false;
  std::string_view rest = url.substr(7);
  size_t end = rest.find_first_of("/?#");
  std::string_view host = rest.substr(0, end);
  if (host.starts_with("[")) {
    size_t close = host.find(']');
    return close != std::string_view::npos && host.substr(1, close - 1) == "::1";
  }
  host = host.substr(0, host.find(':'));
  if (host == "localhost") return true;
  // 127.x.y.z, digits and dots only ("127.0.0.1.example.com" is not loopback).
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char ch : host) {
    if (ch == '.') ++dots;
    else if (!std::isdigit(static_cast<unsigned char>(ch))) return false;
  }
  return dots == 3;
}

QVLoginCredentials QVLoginRequest::FromSdk() {
  QVLoginCredentials c;
  c.uid = QVAndroidSdkMgr::SdkGetUid();
  c.name = QVAndroidSdkMgr::SdkGetUserName();
  c.key = QVAndroidSdkMgr::SdkGetGameKey();
  c.token = QVAndroidSdkMgr::SdkGetToken();
  c.ch = QVAndroidSdkMgr::SdkGetChannelId();
  c.sdkUid = QVAndroidSdkMgr::SdkGetSdkUid();
  c.thirdUid = QVAndroidSdkMgr::SdkGetThirdPartyUid();
  c.iosUid = QVIosSdkMgr::GetUserId();
  c.iosName = QVIosSdkMgr::GetUserName();
  c.iosToken = QVIosSdkMgr::GetToken();
  c.iosCh = QVIosSdkMgr::GetChannelId();
  return c;
}
