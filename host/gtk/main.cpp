// Vaskel Poker's desktop host: one window holding a web view that shows the
// page from the app:// asset store. The page does everything else; the host
// adds the bridge (allow-listed HTTP, open-URL) and keeps the page on app://.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "allow_list.h"
#include "asset_store.h"
#include "bridge.h"
#include "request_rules.h"
#include "embedded_store.h"
#include "scheme.h"

namespace vaskel::host {
namespace {

constexpr const char* kTitle = "Vaskel Poker";
// Also names the data and cache directories, so a new value would leave the page's saved data
// behind in the old ones.
constexpr const char* kAppId = "com.vaskelpoker.app";
constexpr const char* kVersion = "1.2.0";
constexpr int kWidth = 1440, kHeight = 900, kMinWidth = 1024, kMinHeight = 640;
// The news feed (RSS over HTTPS); VASKEL_NEWS_FEED_URL replaces it.
constexpr const char* kDefaultFeedUrl = "https://www.pokernews.com/rss.php";

// Links with target "_blank" (or held Ctrl/Shift) to the web or mail/phone go
// to the system's browser; the page's own handlers run first and may keep them.
constexpr const char* kClickRule = R"js(
addEventListener('click', (e) => {
  if (e.defaultPrevented || e.button !== 0 || e.metaKey || e.altKey) return;
  const start = e.target instanceof Element ? e.target : e.target && e.target.parentElement;
  const a = start && start.closest('a');
  if (!a || !a.hasAttribute('href')) return;
  const base = document.querySelector('base');
  const target = a.getAttribute('target') || (base && base.getAttribute('target')) || '';
  if (target !== '_blank' && !e.ctrlKey && !e.shiftKey) return;
  let url;
  try { url = new URL(a.href, location.href); } catch (_) { return; }
  if (!['http:', 'https:', 'mailto:', 'tel:'].includes(url.protocol)) return;
  e.preventDefault();
  window.webkit.messageHandlers.vaskel.postMessage({ cmd: 'plugin:opener|open_url', args: { url: url.href } });
});
)js";

// Self-test (VASKEL_HOST_SELFTEST=report.json): run by host/test.sh under Xvfb.
constexpr const char* kSelfTest = R"js(
const root = () => document.getElementById('root');
const t0 = performance.now();
while (!(root() && root().dataset.ready) && performance.now() - t0 < 20000) await new Promise((r) => setTimeout(r, 10));
const out = { readyAtEpochMs: Date.now(), ready: !!(root() && root().dataset.ready === '1'), lang: document.documentElement.lang,
  engine: root() ? root().dataset.engine || null : null,
  rootShownMs: (performance.getEntriesByName('vaskel:root-shown')[0] || {}).startTime ?? null,
  text: root() ? root().innerText.slice(0, 400) : '' };
out.previousToken = localStorage.getItem('vaskel.selftest.token');
localStorage.setItem('vaskel.selftest.token', token);
const call = (cmd, args) => window.webkit.messageHandlers.vaskel.postMessage({ cmd, args });
out.feedSetting = await call('plugin:news|feed', {});
out.refused = await call('plugin:http|fetch', { clientConfig: { method: 'GET', url: refusedUrl, headers: [] } });
if (allowedUrl) {
  const rid = await call('plugin:http|fetch', { clientConfig: { method: 'GET', url: allowedUrl, headers: [] } });
  const head = rid.ok ? await call('plugin:http|fetch_send', { rid: rid.result }) : rid;
  let body = '';
  if (head.ok) for (;;) { const part = await call('plugin:http|fetch_read_body', { rid: rid.result }); if (!part.ok) break;
    body += atob(part.result.data); if (part.result.done) break; }
  out.allowed = { head, body };
}
out.unknownAsset = (await fetch('icm/never_computed.bin')).status;
out.popup = window.open('https://popup.invalid/') === null ? 'refused' : 'opened';
location.assign('https://elsewhere.invalid/');
await new Promise((r) => setTimeout(r, 500));
out.locationAfterNavigation = location.href;
return JSON.stringify(out);
)js";

// State shared by the GTK callbacks, which are connected without user data. startUs and
// committedUs are monotonic and serve for durations; startEpochUs is wall-clock time, comparable
// with the page's Date.now(). committedUs stays 0 until the first page commits. served is filled
// only in a self-test.
struct App {
  GtkWidget* window = nullptr;
  WebKitWebView* view = nullptr;
  std::optional<AssetStore> store;
  gint64 startUs = 0;
  gint64 startEpochUs = 0;
  gint64 committedUs = 0;
  std::vector<std::pair<std::string, int>> served;
  std::string selfTestReport;
};

App gApp;

// The fallback stands in only for an unset variable; one that is set but empty gives an empty
// string.
std::string env(const char* name, const char* fallback = "") {
  const char* v = std::getenv(name);
  return v ? v : fallback;
}

// For failures before the main loop runs. As it does not return, run can use what it has just
// checked, such as the store, without another test.
[[noreturn]] void startFailure(const std::string& cause) {
  std::fprintf(stderr, "erreur au lancement de Vaskel Poker: %s\n", cause.c_str());
  std::exit(1);
}

// Puts a backslash before quotes and backslashes and drops control characters altogether, so a
// line break between a and b leaves "ab".
std::string jsonEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (static_cast<unsigned char>(c) < 0x20) continue;
    out += c;
  }
  return out;
}

// FALSE leaves the decision to WebKit's default, as for response decisions; TRUE means it has been
// settled here.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION)
    return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  std::string uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The type counts as well as the address: the start page asked for in a new window is not let
  // through.
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isStartPage(uri, kStartUri))
    return FALSE;  // the app's own page (its assets are loads, not navigations)
  // Everything else leaves the web view: a click on a web link opens the
  // system browser, anything else is refused.
  webkit_policy_decision_ignore(decision);
  std::string error;
  // The tests run left to right, so openExternal is reached only for a permitted scheme and a
  // user's own action. The self-test's location.assign has no click behind it and is dropped
  // without a browser opening.
  if (externalScheme(uri) && webkit_navigation_action_is_user_gesture(action) && !openExternal(uri, "", &error))
    std::fprintf(stderr, "vaskel-poker: cannot open %s: %s\n", uri.c_str(), error.c_str());
  return TRUE;
}

// The system's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) as tags the
// page reads from navigator.language: "fr_FR.UTF-8" → "fr-FR".
void setPreferredLanguages(WebKitWebContext* context) {
  std::vector<std::string> tags;
  for (const gchar* const* n = g_get_language_names(); *n; ++n) {
    std::string name = *n;
    // GLib lists each language in several forms. For fr_FR.UTF-8 those with an encoding are
    // skipped, fr_FR and fr remain, and the page gets fr-FR and fr.
    if (name == "C" || name == "POSIX" || name.find_first_of(".@") != std::string::npos) continue;
    for (char& c : name)
      if (c == '_') c = '-';
    tags.push_back(name);
  }
  // With nothing but C or POSIX, WebKit keeps its own default.
  if (tags.empty()) return;
  std::vector<const gchar*> list;
  // Done only once tags is complete: list points into its strings, which a growing vector could
  // move.
  for (const auto& t : tags) list.push_back(t.c_str());
  list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context, list.data());
}

// Returning no view makes window.open give the page null, which the self-test reports as
// "refused".
GtkWidget* onCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) { return nullptr; }  // no second window

void quitSoon() {
  // Gives the web view's storage a moment to reach the disk before exit.
  g_timeout_add(1500, [](gpointer) -> gboolean {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }, nullptr);
}

// Last step of the self-test. It quits whether or not the picture succeeded, so the run ends
// either way; the picture is saved only when VASKEL_SELFTEST_SHOT names a file.
void onSnapshot(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  std::string shot = env("VASKEL_SELFTEST_SHOT");
  if (surface && !shot.empty()) cairo_surface_write_to_png(surface, shot.c_str());
  if (surface) cairo_surface_destroy(surface);
  if (error) {
    std::fprintf(stderr, "vaskel-poker: snapshot failed: %s\n", error->message);
    g_error_free(error);
  }
  quitSoon();
}

// Joins the page's findings with the host's own timings and served paths into one report. The file
// is closed before the snapshot is requested, so a failed snapshot does not cost the report.
void onSelfTestDone(GObject* source, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value = webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  gint64 doneUs = g_get_monotonic_time();
  std::string page = "null";
  std::string pageError;
  if (value && jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    // The script returns JSON text, which goes into the report without quotes and so becomes an
    // object there. If the script fails, page stays null and pageError holds the message.
    page = s;
    g_free(s);
  } else if (error) {
    pageError = error->message;
  }
  if (value) g_object_unref(value);
  if (error) g_error_free(error);
  std::string served = "[";
  for (size_t i = 0; i < gApp.served.size(); ++i) {
    served += i ? ",[\"" : "[\"";
    served += jsonEscape(gApp.served[i].first);
    served += "\",";
    served += std::to_string(gApp.served[i].second);
    served += ']';
  }
  served += "]";
  std::ofstream out(gApp.selfTestReport);
  // Durations are divided by 1000.0 and keep their fraction, 1500 microseconds giving 1.5; the
  // epoch time is cut to whole milliseconds.
  out << "{\"page\":" << page << ",\"pageError\":\"" << jsonEscape(pageError) << "\",\"served\":" << served
      << ",\"startToCommitMs\":" << (gApp.committedUs - gApp.startUs) / 1000.0
      << ",\"startToReportMs\":" << (doneUs - gApp.startUs) / 1000.0
      << ",\"startEpochMs\":" << gApp.startEpochUs / 1000 << ",\"version\":\"" << kVersion << "\"}\n";
  out.close();
  webkit_web_view_get_snapshot(gApp.view, WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
                               onSnapshot, nullptr);
}

void onLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  // Only the first commit is recorded, so a later load does not change the start-up time.
  if (event == WEBKIT_LOAD_COMMITTED && !gApp.committedUs) gApp.committedUs = g_get_monotonic_time();
  if (event != WEBKIT_LOAD_FINISHED || gApp.selfTestReport.empty()) return;
  // Another finished load must not start the test a second time.
  static bool started = false;
  if (started) return;
  started = true;
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  // The keys become variables inside the script, so they must match the names kSelfTest uses.
  g_variant_dict_insert(&args, "token", "s", env("VASKEL_SELFTEST_TOKEN", "none").c_str());
  g_variant_dict_insert(&args, "refusedUrl", "s", env("VASKEL_SELFTEST_REFUSED_URL", "https://refused.invalid/").c_str());
  g_variant_dict_insert(&args, "allowedUrl", "s", env("VASKEL_SELFTEST_ALLOWED_URL").c_str());
  webkit_web_view_call_async_javascript_function(view, kSelfTest, -1, g_variant_dict_end(&args), nullptr, nullptr,
                                                 nullptr, onSelfTestDone, nullptr);
}

// Closing the window: the page saves on "pagehide", which a closing web view
// does not always deliver, so it is sent first; the window goes shortly after.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer) {
  // The first request hides the window and returns TRUE, which keeps the view alive while the page
  // saves. A second one returns FALSE, so GTK destroys the window and the program quits at once.
  static bool closing = false;
  if (closing) return FALSE;
  closing = true;
  // quitSoon is called from the completion callback, so its delay starts only after the event has
  // been dispatched.
  webkit_web_view_evaluate_javascript(gApp.view, "dispatchEvent(new PageTransitionEvent('pagehide'))", -1, nullptr,
                                      nullptr, nullptr,
                                      [](GObject*, GAsyncResult*, gpointer) { quitSoon(); }, nullptr);
  gtk_widget_hide(gApp.window);
  return TRUE;
}

// Starts the host in an order that matters: the scheme, the bridge and the click script are in
// place before the view exists, the signals are connected before the page loads, and the main loop
// comes last.
int run(int argc, char** argv) {
  gApp.startUs = g_get_monotonic_time();
  gApp.startEpochUs = g_get_real_time();
  // Handled before GTK starts, so both options work without a display. Other arguments are passed
  // over here and go to GTK.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--version") {
      std::printf("%s %s\n", kTitle, kVersion);
      return 0;
    }
    if (a == "--help") {
      std::printf("usage: vaskel-poker [--version]\n");
      return 0;
    }
  }
  // Set before GTK starts, so that its windows are identified by this name and not by the
  // executable's.
  g_set_prgname(kAppId);
  g_set_application_name(kTitle);
  if (!gtk_init_check(&argc, &argv)) startFailure("no display (gtk_init failed)");

  std::string storeError;
  // The store points into the executable's own bytes, which last as long as the process, so
  // nothing is copied.
  gApp.store = AssetStore::open(embeddedStoreData(), embeddedStoreSize(), &storeError);
  if (!gApp.store) startFailure("asset store: " + storeError);
  // Stops with a clear message here instead of showing a window with no page in it.
  if (!gApp.store->find("/index.html")) startFailure("asset store has no index.html (build the page first)");
  gApp.selfTestReport = env("VASKEL_HOST_SELFTEST");

  // The page's local store lives in the per-user data directory.
  std::string dataDir = std::string(g_get_user_data_dir()) + "/" + kAppId;
  std::string cacheDir = std::string(g_get_user_cache_dir()) + "/" + kAppId;
  WebKitWebsiteDataManager* data = webkit_website_data_manager_new("base-data-directory", dataDir.c_str(),
                                                                   "base-cache-directory", cacheDir.c_str(), nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  setPreferredLanguages(context);
  // The scheme handler receives the address of the store inside gApp, so the store must not be
  // replaced afterwards. Paths are recorded only in a self-test; otherwise the list would grow
  // throughout the run.
  registerAppScheme(context, &*gApp.store, [](const std::string& path, int status) {
    if (!gApp.selfTestReport.empty()) gApp.served.emplace_back(path, status);
  });

  WebKitUserContentManager* content = webkit_user_content_manager_new();
  // If the variable is set but empty, there is no feed URL to compare with and urlAllowed refuses
  // every fetch.
  installBridge(content, {env("VASKEL_NEWS_FEED_URL", kDefaultFeedUrl)});
  WebKitUserScript* click = webkit_user_script_new(kClickRule, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, click);
  webkit_user_script_unref(click);

  // The context and the content manager can be given to a view only when it is created, hence the
  // direct g_object_new.
  gApp.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager",
                                           content, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(gApp.view);
  // Any value that is not empty turns this on, even "0".
  webkit_settings_set_enable_developer_extras(settings, !env("VASKEL_DEVTOOLS").empty());
  webkit_settings_set_enable_write_console_messages_to_stdout(settings, !env("VASKEL_HOST_CONSOLE").empty() ||
                                                                            !gApp.selfTestReport.empty());
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  // Connected before the load below, so that the first navigation is already judged and its commit
  // timed.
  g_signal_connect(gApp.view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(gApp.view, "create", G_CALLBACK(onCreate), nullptr);
  g_signal_connect(gApp.view, "load-changed", G_CALLBACK(onLoadChanged), nullptr);

  gApp.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(gApp.window), kTitle);
  gtk_window_set_default_size(GTK_WINDOW(gApp.window), kWidth, kHeight);
  GdkGeometry hints{};
  hints.min_width = kMinWidth;
  hints.min_height = kMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(gApp.window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(gApp.window), GTK_WIDGET(gApp.view));
  g_signal_connect(gApp.window, "delete-event", G_CALLBACK(onDelete), nullptr);
  // Reached when onDelete lets a second close request through; the usual way out is quitSoon.
  g_signal_connect(gApp.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);

  webkit_web_view_load_uri(gApp.view, kStartUri);
  gtk_widget_show_all(gApp.window);
  gtk_main();
  return 0;
}

}  // namespace
}  // namespace vaskel::host

int main(int argc, char** argv) { return vaskel::host::run(argc, argv); }
