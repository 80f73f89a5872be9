// The channel text of the account login and where a password may be sent.
#include "client/net/qv_login_request.h"

#include <gtest/gtest.h>

#include "testkit/dev_server.h"

namespace {

QVLoginCredentials Creds() {
  QVLoginCredentials c;
  c.uid = "U1";
  c.name = "N1";
  c.key = "K1";
  c.token = "T1";
  c.ch = "CH";
  c.sdkUid = "SU";
  c.thirdUid = "TU";
  c.iosToken = "IT";
  c.iosCh = "IC";
  return c;
}

struct ExtCase {
  const char* channel;
  bool use3rd;
  const char* ext;
};

TEST(QVLoginRequest, ChannelTextPerChannel) {
  const ExtCase cases[] = {
      {"uc", true, "pt=uc&sid=U1&subPt=CH&adult=-1"},
      {"uc", false, "pt=uc&sid=U1&adult=-1"},
      {"tobrel", true, "pt=tobrel&token=T1&subPt=CH&thirdPartyUid=TU&adult=-1"},
      {"sanliuling", true, "&subPt=CH&adult=-1"},
      {"sanliuling", false, "&adult=-1"},
      {"yijie-istorm", false, "pt=yijie-istorm&sdk=CH&uin=SU&sess=T1&adult=-1"},
      {"tobrel_ios", true, "pt=tobrel_ios&token=IT&subPt=IC&adult=-1"},
      {"zhuodong", true, "pt=zhuodong&uid=U1&token=T1&subPt=CH&adult=-1"},
      {"UC", false, "pt=UC&account=&password=&subPt=CH&uid=SU&token=T1&adult=-1"},  // case-sensitive
  };
  for (const auto& c : cases) {
    protocol::LoginWCS req;
    QVLoginRequest::FillAccount(req, c.channel, Creds(), c.use3rd, "-1");
    EXPECT_EQ(req.ext.value_or(""), c.ext) << c.channel;
  }
}

TEST(QVLoginRequest, FallbackCarriesTypedCredentialsEncoded) {
  QVLoginCredentials c = Creds();
  c.typedAccount = "tavik orrin";
  c.typedPassword = "p&ss=w%rd";
  protocol::LoginWCS req;
  QVLoginRequest::FillAccount(req, "", c, false, "1");
  EXPECT_EQ(req.account, "tavik orrin");
  EXPECT_EQ(req.password, "p&ss=w%rd");
  // A value cannot break out of its key: the server reads back exactly what was typed.
  auto q = testkit::DevParseQuery(req.ext.value_or(""));
  EXPECT_EQ(q["account"], "tavik orrin");
  EXPECT_EQ(q["password"], "p&ss=w%rd");
  EXPECT_EQ(q["subPt"], "CH");
  EXPECT_EQ(q["adult"], "1");
  EXPECT_EQ(q.size(), 7u);  // pt, account, password, subPt, uid, token, adult

  // Listed channels leave the typed fields empty.
  protocol::LoginWCS uc;
  QVLoginRequest::FillAccount(uc, "uc", c, false, "1");
  EXPECT_EQ(uc.account, "");
  EXPECT_EQ(uc.password, "");
  EXPECT_EQ(uc.platform, "");
}

TEST(QVLoginRequest, PasswordOnlyOverHttpsOrLoopback) {
  const std::pair<const char*, bool> cases[] = {
      {"https://login.example.com/home/Code", true}, {"HTTPS://x/home/Code", true},
      {"http://127.0.0.1:8080/home/Code", true},     {"http://localhost/home/Code", true},
      {"http://[::1]:99/home/Code", true},           {"http://login.example.com/home/Code", false},
      {"http://127.0.0.1.evil.com/home/Code", false}, {"http://localhost.evil.com/x", false},
      {"ftp://127.0.0.1/x", false},                  {"", false},
  };
  for (auto [url, ok] : cases) EXPECT_EQ(QVLoginRequest::IsSafeForPassword(url), ok) << url;
}

}  // namespace
