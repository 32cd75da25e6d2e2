/*
 * Filters the headers a page may pass on and recognizes the start page. Filtering takes two
 * passes, because a Connection header may come after a header that it names: the first completes
 * the set of dropped names, the second copies the rest in order.
 */
#include "request_rules.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace vaskel::host {

namespace {

std::string lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the cast to unsigned char
  // first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

}  // namespace

HeaderList forwardedHeaders(const HeaderList& fromPage) {
  std::set<std::string> dropped = {"host", "connection", "keep-alive", "proxy-authenticate", "proxy-authorization",
                                   "proxy-connection", "te", "trailer", "trailers", "transfer-encoding", "upgrade",
                                   "content-length", "expect"};
  // Connection names further headers that end at this hop.
  for (const auto& [name, value] : fromPage) {
    if (lower(trimmed(name)) != "connection") continue;
    size_t start = 0;
    while (start <= value.size()) {
      // The min turns "no comma" into the end of the value, so the last token is handled like the
      // others and the next start ends the loop.
      const size_t comma = std::min(value.find(',', start), value.size());
      if (std::string token = lower(trimmed(value.substr(start, comma - start))); !token.empty()) dropped.insert(token);
      start = comma + 1;
    }
  }
  HeaderList out;
  for (const auto& header : fromPage)
    if (!dropped.count(lower(trimmed(header.first)))) out.push_back(header);
  return out;
}

bool isStartPage(const std::string& uri, const std::string& startUri) {
  if (uri.compare(0, startUri.size(), startUri) != 0) return false;
  // The prefix matched, so a longer uri has a character at this index.
  return uri.size() == startUri.size() || uri[startUri.size()] == '#';
}

}  // namespace vaskel::host
