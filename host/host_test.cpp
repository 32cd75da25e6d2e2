/*
 * Pins down the host's rules that need no window: the packed store, asset path resolution, the URL
 * allow list, header filtering, the start page check and the table of registered requests. Each
 * test builds its own input and shares nothing with the others. Time is passed to the request
 * table as a plain number, so expiry is checked without waiting.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "allow_list.h"
#include "asset_store.h"
#include "request_rules.h"

namespace vaskel::host {
namespace {

std::vector<uint8_t> bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(AssetStore, ServesEveryPathAndStoresSharedContentOnce) {
  std::string big(100000, 'x');
  // The file using these bytes sets the third StoreFile field to true, and it is the one blob that
  // plainBlobs counts below.
  std::string deflated(30000, 'z');  // stands for a compressed stream: kept byte for byte
  std::vector<StoreFile> files = {
      {"/index.html", bytes("<!doctype html>")},
      {"/icm/6_10_eq_a.bin", bytes(big)},
      {"/icm/6_10_eq_b.bin", bytes(big)},
      {"/six/index.json", bytes("[\"4_20_1\"]")},
      {"/empty.json", {}},
      {"/postflop/x.bin", bytes(deflated), true},
  };
  PackStats stats;
  auto packed = packStore(files, 5, &stats);
  EXPECT_EQ(stats.entries, 6u);
  // Six paths but five blobs: the two /icm files have equal content and share one, while the empty
  // file still counts as a blob of its own.
  EXPECT_EQ(stats.blobs, 5u);
  EXPECT_EQ(stats.plainBlobs, 1u);
  // The 30000 bytes kept as they are cannot shrink, so they are taken out before the one-fiftieth
  // bound is applied and then added back whole.
  EXPECT_LT(stats.storeBytes, (stats.rawBytes - deflated.size()) / 50 + deflated.size());
  EXPECT_NE(std::search(packed.begin(), packed.end(), deflated.begin(), deflated.end()), packed.end());

  std::string error;
  auto store = AssetStore::open(packed.data(), packed.size(), &error);
  ASSERT_TRUE(store) << error;
  for (const auto& f : files) {
    auto e = store->find(f.path);
    ASSERT_TRUE(e) << f.path;
    auto raw = AssetStore::read(*e);
    ASSERT_TRUE(raw) << f.path;
    EXPECT_EQ(*raw, f.bytes) << f.path;
  }
  EXPECT_FALSE(store->find("/icm/6_10_eq_c.bin"));
  // "/six" is only the leading part of a stored path, so this shows that find matches whole paths
  // and not directories.
  EXPECT_FALSE(store->find("/six"));
  EXPECT_FALSE(store->find(""));
}

TEST(AssetStore, RejectsBrokenStores) {
  auto packed = packStore({{"/a.json", bytes("{\"a\":1}")}}, 5);
  std::string error;
  EXPECT_FALSE(AssetStore::open(packed.data(), 10, &error));
  // Tries prefixes of the store from length 0 up. Each must either be refused by open or, once
  // opened, still find the path and then fail in read, so a short store is reported at one of two
  // places.
  for (size_t cut = 0; cut < packed.size() - 1; ++cut) {
    auto store = AssetStore::open(packed.data(), cut, &error);
    if (store) {  // a cut inside the blob bytes opens, but never reads back wrong bytes
      auto e = store->find("/a.json");
      ASSERT_TRUE(e);
      EXPECT_FALSE(AssetStore::read(*e));
    }
  }
  auto bad = packed;
  // One changed byte at the very start is enough for open to refuse the store, though its length
  // is right.
  bad[0] = 'X';
  EXPECT_FALSE(AssetStore::open(bad.data(), bad.size(), &error));
  // A repeated path throws even though both files have the same empty content: sharing applies to
  // content, not to names.
  EXPECT_THROW(packStore({{"/a", {}}, {"/a", {}}}, 5), std::runtime_error);
}

TEST(AssetPaths, ResolveAgainstThePageAndNeverClimbOut) {
  struct Case { const char* in; const char* out; };
  // In "/six/./x/../index.json" the "." drops out and ".." removes "x", leaving "/six/index.json".
  // A path that climbs above the root, or has no segment at all, gives an empty string, which the
  // scheme handler answers with 404.
  for (auto c : std::initializer_list<Case>{{"six/index.json", "/six/index.json"},
                                            {"/six/index.json", "/six/index.json"},
                                            {"/six/./x/../index.json", "/six/index.json"},
                                            {"//six//x/index.json", "/six/x/index.json"},
                                            {"/../etc/passwd", ""},
                                            {"/", ""}})
    EXPECT_EQ(normalizeAssetPath(c.in), c.out) << c.in;
  EXPECT_STREQ(contentTypeFor("/core.wasm"), "application/wasm");
  EXPECT_STREQ(contentTypeFor("/six/index.json"), "application/json");
  EXPECT_STREQ(contentTypeFor("/assets/a.js"), "text/javascript; charset=utf-8");
  EXPECT_STREQ(contentTypeFor("/preflop.bin"), "application/octet-stream");
}

TEST(AllowList, OnlyTheFeedAndHttpsOnItsHost) {
  const std::string feed = "https://news.example.com/rss/poker.xml";
  struct Case { const char* url; bool ok; };
  // The second case shows that the host is compared without regard to case and that other paths on
  // it are allowed over HTTPS. The parent domain, a longer host that merely starts with the
  // feed's, and a feed host found only in the query are all refused.
  for (auto c : std::initializer_list<Case>{
           {"https://news.example.com/rss/poker.xml", true},
           {"https://NEWS.example.com/other/page", true},
           {"http://news.example.com/rss/poker.xml", false},   // not the feed's URL, not HTTPS
           {"https://example.com/rss/poker.xml", false},
           {"https://news.example.com.evil.org/x", false},
           {"https://news.example.com@evil.org/x", false},    // userinfo trick: the host is evil.org
           {"https://evil.org/?u=https://news.example.com", false},
           {"ftp://news.example.com/x", false},
           {"file:///etc/passwd", false},
           {"news.example.com/rss/poker.xml", false},
           {"", false},
           {"https://news.example.com/a b", false}})
    EXPECT_EQ(urlAllowed(c.url, feed), c.ok) << c.url;
  // A plain-HTTP feed URL is allowed as itself only.
  EXPECT_TRUE(urlAllowed("http://127.0.0.1:9/feed.xml", "http://127.0.0.1:9/feed.xml"));
  EXPECT_FALSE(urlAllowed("http://127.0.0.1:9/other", "http://127.0.0.1:9/feed.xml"));
  // The port counts as part of the URL: 10 instead of 9 is enough to refuse it.
  EXPECT_FALSE(urlAllowed("http://127.0.0.1:10/feed.xml", "http://127.0.0.1:9/feed.xml"));
  // With no feed set there is no host to match, so even an HTTPS URL is refused.
  EXPECT_FALSE(urlAllowed("https://x.org/", ""));
}

TEST(AllowList, ExternalSchemes) {
  for (const char* ok : {"https://a.org", "HTTP://a.org", "mailto:a@b.org", "tel:+331"}) EXPECT_TRUE(externalScheme(ok)) << ok;
  for (const char* no : {"app://localhost/index.html", "file:///etc", "javascript:alert(1)", "about:blank", "noscheme"})
    EXPECT_FALSE(externalScheme(no)) << no;
}

TEST(RequestRules, PageHeadersThatBelongToTheConnectionAreDropped) {
  // " host " checks that names are trimmed and lowered before the comparison. X-Secret is on no
  // fixed list and goes only because Connection names it.
  const HeaderList page = {{"Accept", "application/rss+xml"}, {"Host", "evil.example"},    {" host ", "x"},
                           {"Connection", "keep-alive, X-Secret"}, {"X-Secret", "1"},    {"Keep-Alive", "5"},
                           {"Transfer-Encoding", "chunked"},       {"Proxy-Authorization", "a"},
                           {"Upgrade", "h2c"},                     {"TE", "trailers"},   {"Content-Length", "3"},
                           {"If-None-Match", "\"abc\""}};
  const HeaderList kept = {{"Accept", "application/rss+xml"}, {"If-None-Match", "\"abc\""}};
  // The lists are vectors, so this also checks that the surviving headers keep the page's order.
  EXPECT_EQ(forwardedHeaders(page), kept);
}

TEST(RequestRules, TheWebViewShowsOnlyTheStartPage) {
  const std::string start = "app://localhost/index.html";
  const struct {
    const char* uri;
    bool ok;
  } cases[] = {
      {"app://localhost/index.html", true},   {"app://localhost/index.html#/lobby", true},
      {"app://localhost/index.htmlx", false}, {"app://localhost/index.html?x=1", false},
      {"app://localhost/other.html", false},  {"app://evil/index.html", false},
      {"https://example.com/", false},        {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isStartPage(c.uri, start), c.ok) << c.uri;
}

TEST(RequestRules, RegisteredRequestsAreCappedAndLapse) {
  using Table = RequestTable<int>;
  Table t;
  double now = 0;
  for (size_t i = 0; i < Table::kMaxRequests; ++i) ASSERT_TRUE(t.add(static_cast<int>(i), now));
  EXPECT_FALSE(t.add(-1, now));  // full of live requests
  EXPECT_EQ(t.size(), Table::kMaxRequests);
  // Ids start at 1, so this marks the first request added, the one holding the value 0.
  t.markSent(1);
  now += Table::kUnsentLifetimeMs + 1;
  // At 60001 ms the 63 unsent requests are past their 60000 ms and the sent one is not. add
  // expires before it counts, so there is room again and two entries remain.
  auto fresh = t.add(7, now);  // the unsent ones lapsed, the sent one stays
  ASSERT_TRUE(fresh);
  EXPECT_EQ(t.size(), 2u);
  ASSERT_NE(t.find(1), nullptr);
  EXPECT_EQ(*t.find(*fresh), 7);
  // The clock is now at 660001 ms. The sent request is 660001 ms old, over its 600000 limit; the
  // fresh one is 600000 ms old and was never sent, so its limit is 60000. Both go.
  now += Table::kSentLifetimeMs;
  t.expire(now);
  EXPECT_EQ(t.size(), 0u);
}

}  // namespace
}  // namespace vaskel::host
