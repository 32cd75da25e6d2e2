/*
 * Decides which addresses the host may fetch and which it may hand to another application.
 * urlAllowed parses the requested URL and the feed's URL alike and compares the results, so a URL
 * that does not parse is refused. externalScheme does no parsing and looks only at the text before
 * the first colon.
 */
#include "allow_list.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace vaskel::host {

namespace {

std::string lower(std::string s) {
  // The unsigned char parameter matters: tolower is undefined for negative values.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::optional<std::string> part(CURLU* u, CURLUPart which) {
  char* out = nullptr;
  if (curl_url_get(u, which, &out, 0) != CURLUE_OK || !out) return std::nullopt;
  std::string s(out);
  // curl allocated this string, so curl has to free it.
  curl_free(out);
  return s;
}

}  // namespace

std::optional<UrlParts> parseUrl(const std::string& url) {
  if (url.empty() || url.find_first_of(" \t\r\n") != std::string::npos) return std::nullopt;
  CURLU* u = curl_url();
  if (!u) return std::nullopt;
  std::optional<UrlParts> result;
  // No default scheme: "example.com/feed" is not a URL here.
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    auto scheme = part(u, CURLUPART_SCHEME);
    auto host = part(u, CURLUPART_HOST);
    auto full = part(u, CURLUPART_URL);
    if (scheme && host && full && !host->empty()) result = UrlParts{lower(*scheme), lower(*host), *full};
  }
  curl_url_cleanup(u);
  return result;
}

bool urlAllowed(const std::string& url, const std::string& feedUrl) {
  auto target = parseUrl(url);
  auto feed = parseUrl(feedUrl);
  if (!target || !feed) return false;
  if (target->scheme != "http" && target->scheme != "https") return false;
  if (target->url == feed->url) return true;
  return target->scheme == "https" && target->host == feed->host;
}

bool externalScheme(const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = lower(url.substr(0, colon));
  return scheme == "http" || scheme == "https" || scheme == "mailto" || scheme == "tel";
}

}  // namespace vaskel::host
