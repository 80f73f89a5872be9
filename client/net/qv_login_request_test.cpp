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

// Every listed channel: its keys, and which credential fills each of them.
TEST(QVLoginRequest, EveryListedChannelHasItsOwnKeys) {
  QVLoginCredentials c = Creds();
  c.iosUid = "IU";
  c.iosName = "IN";
  c.typedAccount = "TA";
  c.typedPassword = "TP";
  const struct {
    const char* channel;
    const char* ext;
  } rows[] = {
      {"uc", "pt=uc&sid=U1&adult=-1"},
      {"baidu", "pt=baidu&accesstoken=U1&adult=-1"},
      {"xiaomi", "pt=xiaomi&uid=U1&session=N1&adult=-1"},
      {"huawei", "pt=huawei&access_token=U1&adult=-1"},
      {"jinli", "pt=jinli&amigoToken=U1&adult=-1"},
      {"vivo", "pt=vivo&access_token=U1&adult=-1"},
      {"lianxiang", "pt=lianxiang&lpsust=U1&adult=-1"},
      {"wandoujia", "pt=wandoujia&uid=U1&token=N1&adult=-1"},
      {"yijie-qianbao", "pt=yijie-qianbao&sdk=U1&uin=N1&sess=K1&adult=-1"},
      {"xy", "pt=xy&uid=U1&token=N1&adult=-1"},
      {"zhuoyi", "pt=zhuoyi&uid=U1&access_token=N1&adult=-1"},
      {"dangle", "pt=dangle&umid=U1&token=N1&adult=-1"},
      {"anzhi", "pt=anzhi&sid=U1&adult=-1"},
      {"youku", "pt=youku&sessionid=U1&adult=-1"},
      {"haima", "pt=haima&uid=U1&validateToken=N1&adult=-1"},
      {"liebao", "pt=liebao&username=U1&logintime=N1&sign=K1&adult=-1"},
      {"youlong", "pt=youlong&token=U1&adult=-1"},
      {"yingyonghui", "pt=yingyonghui&ticket=U1&adult=-1"},
      {"jifeng", "pt=jifeng&token=U1&adult=-1"},
      {"huashuo", "pt=huashuo&roleid=U1&roletoken=N1&adult=-1"},
      {"htc", "pt=htc&userId=U1&account=N1&accountSign=K1&adult=-1"},
      {"youxin", "pt=youxin&token=U1&adult=-1"},
      {"liulian", "pt=liulian&sid=U1&adult=-1"},
      {"liulian-gzbns", "pt=liulian-gzbns&sid=U1&adult=-1"},
      {"tongbulv", "pt=tongbulv&uid=U1&token=N1&adult=-1"},
      {"anqu", "pt=anqu&userid=U1&sid=N1&adult=-1"},
      {"tobrel", "pt=tobrel&token=T1&subPt=CH&thirdPartyUid=TU&adult=-1"},
      {"tobrelchongzhi", "pt=tobrelchongzhi&token=T1&subPt=CH&thirdPartyUid=TU&adult=-1"},
      {"tobrelpapa", "pt=tobrelpapa&token=T1&subPt=CH&thirdPartyUid=TU&adult=-1"},
      {"yijie-istorm", "pt=yijie-istorm&sdk=CH&uin=SU&sess=T1&adult=-1"},
      {"17173", "pt=17173&loginTime=U1&userName=N1&adult=-1"},
      {"youyaoqi", "pt=youyaoqi&account=TA&password=TP&adult=-1"},
      {"sanliuling", "&adult=-1"},
      {"muzhiwan", "pt=muzhiwan&token=U1&adult=-1"},
      {"oppo", "pt=oppo&token=U1&ssoid=N1&adult=-1"},
      {"chongchong", "pt=chongchong&token=U1&uid=N1&adult=-1"},
      {"jrtt", "pt=jrtt&uId=U1&accessToken=N1&adult=-1"},
      {"pptv", "&adult=-1"},
      {"360", "pt=360&accessToken=U1&adult=-1"},
      {"sougou", "pt=sougou&userId=U1&sessionKey=N1&adult=-1"},
      {"kupai", "pt=kupai&authcode=U1&adult=-1"},
      {"meizu", "pt=meizu&uid=U1&sessionId=N1&adult=-1"},
      {"7659", "pt=7659&token=U1&adult=-1"},
      {"4399", "pt=4399&uid=U1&state=N1&adult=-1"},
      {"91wan", "pt=91wan&uid=U1&state=N1&adult=-1"},
      {"guopan", "pt=guopan&game_uin=U1&token=N1&adult=-1"},
      {"kuaifa", "pt=kuaifa&openid=U1&token=N1&adult=-1"},
      {"kaopu", "pt=kaopu&url=U1&adult=-1"},
      {"hupu", "pt=hupu&uid=U1&token=N1&adult=-1"},
      {"lehihi", "pt=lehihi&username=U1&token=N1&adult=-1"},
      {"mumayi", "pt=mumayi&uid=U1&token=N1&adult=-1"},
      {"paojiao", "pt=paojiao&token=U1&adult=-1"},
      {"woniu", "pt=woniu&sessionId=U1&userid=N1&adult=-1"},
      {"xiongmaowan", "pt=xiongmaowan&code=U1&adult=-1"},
      {"07073", "pt=07073&username=U1&token=N1&adult=-1"},
      {"le8", "pt=le8&uid=IU&token=IN&adult=-1"},
      {"pengyouwan", "pt=pengyouwan&uid=U1&token=N1&adult=-1"},
      {"moge", "pt=moge&username=U1&token=N1&sign=K1&adult=-1"},
      {"tobrel_appstore", "pt=tobrel_appstore&token=IT&subPt=IC&adult=-1"},
      {"tobrel_ios", "pt=tobrel_ios&token=IT&subPt=IC&adult=-1"},
      {"tobrel_yijie", "pt=tobrel_yijie&token=IT&subPt=IC&adult=-1"},
      {"zhuodong", "pt=zhuodong&uid=U1&token=T1&subPt=CH&adult=-1"},
  };
  for (const auto& row : rows) {
    protocol::LoginWCS req;
    QVLoginRequest::FillAccount(req, row.channel, c, false, "-1");
    EXPECT_EQ(req.ext.value_or(""), row.ext) << row.channel;
    EXPECT_EQ(req.platform, "") << row.channel;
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
