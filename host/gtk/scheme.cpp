/*
 * Answers web view requests for the app scheme out of the asset store. Registration allocates one
 * state object with the store pointer and the callback, and WebKit hands it back with each
 * request. A request's path is decoded, normalized, looked up and read, and ends in a 200 with the
 * bytes or a 404. On both outcomes the callback runs before the response is finished.
 */
#include "scheme.h"

#include <libsoup/soup.h>

#include <memory>

namespace vaskel::host {

namespace {

struct SchemeState {
  const AssetStore* store;
  std::function<void(const std::string&, int)> onServed;
};

// Borrows body: the stream takes its own reference, so the caller still drops the one it holds. A
// null body gives an empty stream of length 0.
void respond(WebKitURISchemeRequest* request, int status, const char* reason, GBytes* body, const char* type) {
  GInputStream* stream = body ? g_memory_input_stream_new_from_bytes(body) : g_memory_input_stream_new();
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, body ? static_cast<gint64>(g_bytes_get_size(body)) : 0);
  webkit_uri_scheme_response_set_status(response, status, reason);
  webkit_uri_scheme_response_set_content_type(response, type);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", type);
  soup_message_headers_append(headers, "Cache-Control", "no-store");
  soup_message_headers_append(headers, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

void onRequest(WebKitURISchemeRequest* request, gpointer data) {
  auto* state = static_cast<SchemeState*>(data);
  const char* rawPath = webkit_uri_scheme_request_get_path(request);
  // Unescaping comes before normalizing, so that "%2e%2e" is seen as a ".." segment. A malformed
  // escape yields null, which goes on as an empty string.
  char* decoded = g_uri_unescape_string(rawPath ? rawPath : "", nullptr);
  std::string path = normalizeAssetPath(decoded ? decoded : "");
  g_free(decoded);
  std::optional<std::vector<uint8_t>> bytes;
  if (!path.empty())
    if (auto entry = state->store->find(path)) bytes = AssetStore::read(*entry);
  if (!bytes) {
    // Never an empty success: the page treats any non-success as missing.
    state->onServed(path.empty() ? (rawPath ? rawPath : "") : path, 404);
    respond(request, 404, "Not Found", nullptr, "text/plain");
    return;
  }
  // The vector moves to the heap so that the GBytes can use its buffer without a copy; the free
  // function deletes it with the last reference, possibly after this function has returned.
  auto* owned = new std::vector<uint8_t>(std::move(*bytes));
  GBytes* body = g_bytes_new_with_free_func(owned->data(), owned->size(),
                                            [](gpointer p) { delete static_cast<std::vector<uint8_t>*>(p); }, owned);
  state->onServed(path, 200);
  respond(request, 200, "OK", body, contentTypeFor(path));
  g_bytes_unref(body);
}

}  // namespace

void registerAppScheme(WebKitWebContext* context, const AssetStore* store,
                       std::function<void(const std::string&, int)> onServed) {
  auto* state = new SchemeState{store, std::move(onServed)};  // lives as long as the context
  webkit_web_context_register_uri_scheme(context, kScheme, onRequest, state, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, kScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kScheme);
}

}  // namespace vaskel::host
