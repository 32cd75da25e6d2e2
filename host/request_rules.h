// What the host lets the page ask of the network and of the web view, kept
// apart from GTK so that every window backend applies the same rules.
#pragma once
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vaskel::host {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// The page's request headers minus those that belong to the connection, not
// to the page: Host (the client names the host it connects to), the
// hop-by-hop headers (Connection and the headers it lists, Keep-Alive,
// Proxy-*, TE, Trailer, Transfer-Encoding, Upgrade) and the framing headers
// the client computes itself (Content-Length, Expect).
HeaderList forwardedHeaders(const HeaderList& fromPage);

// The only page the web view may show: the start page itself, reloaded or
// with a fragment; no other path, query or scheme.
bool isStartPage(const std::string& uri, const std::string& startUri);

// Requests the page registered, by id. Registering one the page never sends
// (or never reads) must not pile up: an unsent request lapses after
// kUnsentLifetimeMs, any request after kSentLifetimeMs, and at most
// kMaxRequests are kept (a new one is refused while that many live).
template <class T>
class RequestTable {
 public:
  static constexpr size_t kMaxRequests = 64;
  static constexpr double kUnsentLifetimeMs = 60000;
  static constexpr double kSentLifetimeMs = 600000;

  // The new id, or none when the table is full of live requests.
  std::optional<long> add(T value, double nowMs) {
    expire(nowMs);
    if (entries_.size() >= kMaxRequests) return std::nullopt;
    const long id = next_++;
    entries_.emplace(id, Entry{std::move(value), nowMs, false});
    return id;
  }
  T* find(long id) {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second.value;
  }
  // A sent request stays until it is read to the end or cancelled.
  void markSent(long id) {
    if (auto it = entries_.find(id); it != entries_.end()) it->second.sent = true;
  }
  void erase(long id) { entries_.erase(id); }
  size_t size() const { return entries_.size(); }
  void expire(double nowMs) {
    for (auto it = entries_.begin(); it != entries_.end();)
      it = nowMs - it->second.registeredAt > (it->second.sent ? kSentLifetimeMs : kUnsentLifetimeMs) ? entries_.erase(it)
                                                                                                   : std::next(it);
  }

 private:
  struct Entry {
    T value;
    double registeredAt;
    bool sent;
  };
  std::map<long, Entry> entries_;
  long next_ = 1;
};

}  // namespace vaskel::host
