// The HTTP allow-list of the host's client: the news feed's own URL, and any
// HTTPS URL on the feed's host. URLs are parsed with the same parser the
// client then connects with, so what is checked is what is fetched.
#pragma once
#include <optional>
#include <string>

namespace vaskel::host {

struct UrlParts {
  std::string scheme;  // lower case
  std::string host;    // lower case, as the client will resolve it
  std::string url;     // normalised form
};

std::optional<UrlParts> parseUrl(const std::string& url);

bool urlAllowed(const std::string& url, const std::string& feedUrl);

// Schemes that may be handed to the system browser.
bool externalScheme(const std::string& url);

}  // namespace vaskel::host
