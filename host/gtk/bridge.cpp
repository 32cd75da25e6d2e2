/*
 * Carries out the commands the page posts: HTTP requests, the feed's URL and opening links
 * outside. An HTTP exchange takes several commands: fetch checks the URL and files a Pending under
 * a number, fetch_send runs it on a thread of its own, and fetch_read_body hands out the body in
 * pieces. A cancel command may end it earlier. The worker passes its result to onCompleted through
 * the main loop, so gBridge and the fields of a Pending are read and written on the main thread;
 * only the cancelled flag is shared with the worker.
 */
#include "bridge.h"

#include <gio/gdesktopappinfo.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "allow_list.h"
#include "http_client.h"
#include "request_rules.h"

namespace vaskel::host {

namespace {

constexpr size_t kBodyChunk = 256 * 1024;

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  return out + "\"";
}

std::string headersJson(const Headers& headers) {
  std::string out = "[";
  for (size_t i = 0; i < headers.size(); ++i) {
    out += i ? ",[" : "[";
    out += jsonString(headers[i].first);
    out += ',';
    out += jsonString(headers[i].second);
    out += ']';
  }
  return out + "]";
}

// Replies are built as JSON text and turned into a value of the page's context.
void replyJson(WebKitScriptMessageReply* reply, JSCContext* context, const std::string& json) {
  JSCValue* value = jsc_value_new_from_json(context, json.c_str());
  webkit_script_message_reply_return_value(reply, value);
  g_object_unref(value);
}

void replyOk(WebKitScriptMessageReply* reply, JSCContext* ctx, const std::string& resultJson) {
  replyJson(reply, ctx, "{\"ok\":true,\"result\":" + resultJson + "}");
}

void replyError(WebKitScriptMessageReply* reply, JSCContext* ctx, const std::string& message) {
  replyJson(reply, ctx, "{\"ok\":false,\"error\":" + jsonString(message) + "}");
}

std::optional<std::string> stringProp(JSCValue* obj, const char* name) {
  if (!obj || !jsc_value_is_object(obj)) return std::nullopt;
  JSCValue* v = jsc_value_object_get_property(obj, name);
  std::optional<std::string> out;
  // A missing property arrives as an undefined value, so this test covers absent and wrongly typed
  // ones alike.
  if (jsc_value_is_string(v)) {
    char* s = jsc_value_to_string(v);
    out = s;
    g_free(s);
  }
  g_object_unref(v);
  return out;
}

JSCValue* objectProp(JSCValue* obj, const char* name) {  // new reference or null
  if (!obj || !jsc_value_is_object(obj)) return nullptr;
  JSCValue* v = jsc_value_object_get_property(obj, name);
  if (jsc_value_is_object(v)) return v;
  g_object_unref(v);
  return nullptr;
}

std::optional<long> intProp(JSCValue* obj, const char* name) {
  if (!obj || !jsc_value_is_object(obj)) return std::nullopt;
  JSCValue* v = jsc_value_object_get_property(obj, name);
  std::optional<long> out;
  // Numbers from the page are doubles; a fraction is cut off, so 3.9 reads as 3.
  if (jsc_value_is_number(v)) out = static_cast<long>(jsc_value_to_double(v));
  g_object_unref(v);
  return out;
}

Headers headerPairs(JSCValue* list) {
  Headers out;
  if (!list || !jsc_value_is_array(list)) return out;
  JSCValue* lengthValue = jsc_value_object_get_property(list, "length");
  int length = jsc_value_to_int32(lengthValue);
  g_object_unref(lengthValue);
  // Takes at most 200 pairs from the page and skips those that are not two strings.
  for (int i = 0; i < length && i < 200; ++i) {
    JSCValue* pair = jsc_value_object_get_property_at_index(list, i);
    JSCValue* k = jsc_value_object_get_property_at_index(pair, 0);
    JSCValue* v = jsc_value_object_get_property_at_index(pair, 1);
    if (jsc_value_is_string(k) && jsc_value_is_string(v)) {
      char* ks = jsc_value_to_string(k);
      char* vs = jsc_value_to_string(v);
      out.emplace_back(ks, vs);
      g_free(ks);
      g_free(vs);
    }
    g_object_unref(v);
    g_object_unref(k);
    g_object_unref(pair);
  }
  return out;
}

// One request, from fetch until its body is read or it is dropped. It is shared because the table,
// the worker and the queued completion can each outlast the others. sendReply and context are set
// and cleared together, and while set they are owned references.
struct Pending {
  HttpRequest request;
  std::shared_ptr<std::atomic<bool>> cancelled = std::make_shared<std::atomic<bool>>(false);
  bool sent = false;
  bool done = false;
  HttpResponse response;
  size_t bodyOffset = 0;
  WebKitScriptMessageReply* sendReply = nullptr;  // waiting for the response head
  JSCContext* context = nullptr;
};

struct Bridge {
  BridgeSettings settings;
  RequestTable<std::shared_ptr<Pending>> pending;
};

double nowMs() { return static_cast<double>(g_get_monotonic_time()) / 1000.0; }

Bridge* gBridge = nullptr;

// Answers the waiting fetch_send with the response head or the error, then releases the reply.
// Clearing the pointers makes a second call do nothing, as when a cancel has answered and the
// worker's completion still arrives.
void finishSend(Pending& p) {
  if (!p.sendReply) return;
  if (!p.response.ok) {
    replyError(p.sendReply, p.context, p.response.error);
  } else {
    replyOk(p.sendReply, p.context,
            "{\"status\":" + std::to_string(p.response.status) + ",\"statusText\":" + jsonString(p.response.statusText) +
                ",\"url\":" + jsonString(p.response.url) + ",\"headers\":" + headersJson(p.response.headers) + "}");
  }
  webkit_script_message_reply_unref(p.sendReply);
  g_object_unref(p.context);
  p.sendReply = nullptr;
  p.context = nullptr;
}

struct Completion {
  long rid;
  std::shared_ptr<Pending> pending;
  HttpResponse response;
};

gboolean onCompleted(gpointer data) {
  std::unique_ptr<Completion> c(static_cast<Completion*>(data));
  c->pending->response = std::move(c->response);
  c->pending->done = true;
  std::shared_ptr<Pending>* open = gBridge->pending.find(c->rid);
  // The number alone does not show that the entry is still this request, so the pointers are
  // compared too. A cancelled request has already left the table.
  bool stillOpen = open && *open == c->pending;
  if (!c->pending->response.ok && stillOpen) {
    finishSend(*c->pending);
    // A failed request has no body to read, so its entry goes at once; a successful one stays for
    // fetch_read_body.
    gBridge->pending.erase(c->rid);
  } else {
    finishSend(*c->pending);
  }
  return G_SOURCE_REMOVE;
}

void handle(const std::string& cmd, JSCValue* args, WebKitScriptMessageReply* reply, JSCContext* ctx) {
  Bridge& b = *gBridge;
  if (cmd == "plugin:http|fetch") {
    JSCValue* config = objectProp(args, "clientConfig");
    HttpRequest req;
    // A missing config or url becomes an empty URL, which urlAllowed refuses.
    req.url = stringProp(config, "url").value_or("");
    req.method = stringProp(config, "method").value_or("GET");
    JSCValue* headers = objectProp(config, "headers");
    req.headers = forwardedHeaders(headerPairs(headers));
    if (headers) g_object_unref(headers);
    if (auto data = stringProp(config, "data")) {
      req.body = *data;
      req.hasBody = true;
    }
    if (config) g_object_unref(config);
    // Checked before anything is sent: nothing leaves the machine for a refused URL.
    if (!urlAllowed(req.url, b.settings.feedUrl)) return replyError(reply, ctx, "URL not allowed: " + req.url);
    auto p = std::make_shared<Pending>();
    p->request = std::move(req);
    std::optional<long> rid = b.pending.add(p, nowMs());
    if (!rid) return replyError(reply, ctx, "too many requests at once");
    return replyOk(reply, ctx, std::to_string(*rid));
  }
  if (cmd == "plugin:http|fetch_send" || cmd == "plugin:http|fetch_read_body" || cmd == "plugin:http|fetch_cancel" ||
      cmd == "plugin:http|fetch_cancel_body") {
    long rid = intProp(args, "rid").value_or(-1);
    // Comes before the lookup, so that a number dropped here is answered as unknown.
    b.pending.expire(nowMs());
    std::shared_ptr<Pending>* found = b.pending.find(rid);
    if (!found) return replyError(reply, ctx, "no such request");
    // Holds its own share of the request, which stays valid after the entry is erased below.
    auto p = *found;
    if (cmd == "plugin:http|fetch_cancel" || cmd == "plugin:http|fetch_cancel_body") {
      // The worker notices the flag at its next progress callback. A waiting fetch_send is
      // answered right here instead of when the worker stops.
      p->cancelled->store(true);
      if (p->sendReply) {
        p->response.ok = false;
        p->response.error = "cancelled";
        finishSend(*p);
      }
      b.pending.erase(rid);
      return replyOk(reply, ctx, "null");
    }
    if (cmd == "plugin:http|fetch_send") {
      if (p->sent) return replyError(reply, ctx, "request already sent");
      p->sent = true;
      b.pending.markSent(rid);
      // The answer is sent after this function has returned, so the reply and its context need
      // references of their own until finishSend releases them.
      p->sendReply = webkit_script_message_reply_ref(reply);
      p->context = JSC_CONTEXT(g_object_ref(ctx));
      // The request and the flag's pointer are copied here on the main thread, so the worker does
      // not read the fields of p. g_idle_add brings the result back to the main loop, where the
      // reply can be used.
      std::thread([rid, p, request = p->request, cancelled = p->cancelled] {
        auto* c = new Completion{rid, p, performRequest(request, *cancelled)};
        g_idle_add(onCompleted, c);
      }).detach();
      return;
    }
    // fetch_read_body: the body in chunks, then done.
    if (!p->done || !p->response.ok) return replyError(reply, ctx, "no response to read");
    // A body of 600000 bytes goes out as 262144, 262144 and 75712. An empty body gives one reply
    // with no data and done set.
    size_t n = std::min(kBodyChunk, p->response.body.size() - p->bodyOffset);
    gchar* b64 = g_base64_encode(reinterpret_cast<const guchar*>(p->response.body.data() + p->bodyOffset), n);
    p->bodyOffset += n;
    bool done = p->bodyOffset >= p->response.body.size();
    std::string json = std::string("{\"data\":\"") + b64 + "\",\"done\":" + (done ? "true" : "false") + "}";
    g_free(b64);
    // After the last piece the number is free, and another read is answered with "no such
    // request".
    if (done) b.pending.erase(rid);
    return replyOk(reply, ctx, json);
  }
  if (cmd == "plugin:news|feed") return replyOk(reply, ctx, "{\"url\":" + jsonString(b.settings.feedUrl) + "}");
  if (cmd == "plugin:opener|open_url") {
    std::string error;
    if (!openExternal(stringProp(args, "url").value_or(""), stringProp(args, "with").value_or(""), &error))
      return replyError(reply, ctx, error);
    return replyOk(reply, ctx, "null");
  }
  replyError(reply, ctx, "unknown host command: " + cmd);
}

gboolean onMessage(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply, gpointer) {
  JSCContext* ctx = jsc_value_get_context(message);
  auto cmd = stringProp(message, "cmd");
  if (!cmd) {
    replyError(reply, ctx, "expected {cmd, args}");
    return TRUE;
  }
  JSCValue* args = objectProp(message, "args");
  handle(*cmd, args, reply, ctx);
  if (args) g_object_unref(args);
  // TRUE tells WebKit that the reply is taken care of, even when fetch_send has only kept it for
  // later.
  return TRUE;
}

}  // namespace

// Requires a non-null error, which the failure paths write to without a test.
bool openExternal(const std::string& url, const std::string& with, std::string* error) {
  if (!externalScheme(url)) {
    *error = "only http, https, mailto and tel links open outside";
    return false;
  }
  GError* err = nullptr;
  if (!with.empty()) {
    // Only an installed application, named by its desktop id; never a command line.
    std::string id = with.size() > 8 && with.compare(with.size() - 8, 8, ".desktop") == 0 ? with : with + ".desktop";
    GDesktopAppInfo* app = g_desktop_app_info_new(id.c_str());
    if (!app) {
      *error = "no installed application " + with;
      return false;
    }
    // A list of one element on the stack: the call only reads it, so there is nothing to free.
    GList uris{const_cast<char*>(url.c_str()), nullptr, nullptr};
    bool ok = g_app_info_launch_uris(G_APP_INFO(app), &uris, nullptr, &err);
    g_object_unref(app);
    if (!ok) {
      *error = err ? err->message : "launch failed";
      g_clear_error(&err);
    }
    return ok;
  }
  if (g_app_info_launch_default_for_uri(url.c_str(), nullptr, &err)) return true;
  // Cleared because the next call needs a null error to report into.
  g_clear_error(&err);
  // The URL is passed as one argument without a shell, so no character in it has a special
  // meaning.
  const char* argv[] = {"xdg-open", url.c_str(), nullptr};
  if (g_spawn_async(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_SEARCH_PATH, nullptr, nullptr, nullptr, &err))
    return true;
  *error = err ? err->message : "no browser found";
  g_clear_error(&err);
  return false;
}

void installBridge(WebKitUserContentManager* manager, BridgeSettings settings) {
  // A later call replaces the settings but keeps the table and its open requests.
  if (!gBridge) gBridge = new Bridge;  // lives for the whole run
  gBridge->settings = std::move(settings);
  // Connected before the name is registered, so no message can arrive without a listener.
  g_signal_connect(manager, "script-message-with-reply-received::vaskel", G_CALLBACK(onMessage), nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager, "vaskel", nullptr);
}

}  // namespace vaskel::host
