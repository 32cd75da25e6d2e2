/*
 * Runs named commands and wraps each outcome as {ok, result} or {ok, error}. The text entry points
 * parse their arguments in runText, while dispatchJson goes straight to run, which finds the
 * command in a registry built on first use. Raw texts travel through a thread-local pointer set
 * for the length of the call, so textField and putText reach them though a command receives only
 * its JSON arguments.
 */
#include "api/registry.h"

#include "api/args.h"
#include "api/raw_texts.h"
#include "core/json_text.h"

#include <stdexcept>

namespace vaskel::api {

// Two areas claiming one name would silently shadow each other's command.
void Registry::add(const std::string& name, Command command) {
  // emplace keeps the first entry and returns false on a duplicate name, which becomes the throw.
  if (!commands_.emplace(name, std::move(command)).second) throw std::logic_error("command registered twice: " + name);
}

// The pointer refers to the map's own entry, so it is valid only as long as the registry; null
// means an unknown name.
const Command* Registry::find(std::string_view name) const {
  auto it = commands_.find(name);
  return it == commands_.end() ? nullptr : &it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, cmd] : commands_) out.push_back(name);
  return out;
}

const Registry& registry() {
  // Static initialization runs this once even with several threads calling, and the result is
  // const afterwards. An area whose register function is not called here has no reachable
  // commands.
  static const Registry r = [] {
    Registry reg;
    registerCoreCommands(reg);
    registerEngineCommands(reg);
    registerStrategyCommands(reg);
    registerIcmCommands(reg);
    registerBotsCommands(reg);
    registerCoachCommands(reg);
    registerCoachViewCommands(reg);
    registerRangePanelCommands(reg);
    registerTournamentCommands(reg);
    registerTournamentEngineCommands(reg);
    registerSolverCommands(reg);
    registerIcmLibCommands(reg);
    registerIcmTabCommands(reg);
    registerPostflopCommands(reg);
    registerPostflopTrainingCommands(reg);
    registerSixCommands(reg);
    registerSimulatorCommands(reg);
    registerSetupCommands(reg);
    registerArticlesCommands(reg);
    registerDrillCommands(reg);
    registerMathsCommands(reg);
    registerSheetsCommands(reg);
    registerRangesCommands(reg);
    registerPreflopDrillCommands(reg);
    registerLearnDemoCommands(reg);
    registerLearnCommands(reg);
    registerLeaksCommands(reg);
    registerLearnQuestionCommands(reg);
    return reg;
  }();
  return r;
}

namespace {
Json failure(const Error& e) { return Json{{"ok", false}, {"error", errorJson(e)}}; }
}  // namespace

namespace {

// The raw texts of the command running on this thread, if its caller gave any.
thread_local RawTexts* currentTexts = nullptr;

// Restoring the saved pointer, rather than null, lets a command dispatch another and still find
// its own texts afterwards, even when the inner call throws.
struct TextsScope {
  explicit TextsScope(RawTexts* t) : saved(currentTexts) { currentTexts = t; }
  ~TextsScope() { currentTexts = saved; }
  RawTexts* saved;
};

Json run(std::string_view command, const Json& args) {
  const Command* cmd = registry().find(command);
  if (!cmd) {
    // Echoes at most 60 bytes of the name; a character cut in half there is replaced when runText
    // dumps the reply.
    std::string name(command.substr(0, 60));
    return failure(makeError("commande inconnue : " + name, "unknown command: " + name));
  }
  try {
    Result<Json> r = (*cmd)(args);
    if (!r) return failure(r.error());
    return Json{{"ok", true}, {"result", std::move(*r)}};
  } catch (const std::exception& e) {
    // A command that throws is a fault of ours, not of the caller; it is still
    // reported as a failure rather than taking the page down.
    return failure(makeError(std::string("erreur interne : ") + e.what(), std::string("internal error: ") + e.what()));
  } catch (...) {
    return failure(makeError("erreur interne", "internal error"));
  }
}

std::string runText(std::string_view command, std::string_view argsJson, RawTexts* texts) {
  Json args;
  // Empty text means no arguments, so commands still receive an object they can search.
  if (argsJson.empty()) {
    args = Json::object();
  } else {
    auto parsed = parseJson(argsJson);
    if (!parsed) {
      // Text within the depth limit gets a fixed message; deeper nesting gets the parser's own
      // reason.
      if (jsonDepth(argsJson) <= kMaxJsonDepth)
        return failure(makeError("arguments JSON illisibles", "arguments are not valid JSON")).dump();
      const Text& why = parsed.error().text;
      return failure(makeError("arguments : " + why.fr, "arguments: " + why.en)).dump();
    }
    args = std::move(*parsed);
  }
  TextsScope scope(texts);
  // Invalid UTF-8 in a string cannot be dumped strictly; replace it.
  return run(command, args).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

Json dispatchJson(std::string_view command, const Json& args) {
  // Hides an outer command's raw texts: otherwise a nested command would read them ahead of its
  // own arguments and put its large texts in the outer reply.
  TextsScope scope(nullptr);
  return run(command, args);
}

std::string dispatch(std::string_view command, std::string_view argsJson) {
  return runText(command, argsJson, nullptr);
}

std::string dispatchWithTexts(std::string_view command, std::string_view argsJson, RawTexts& texts) {
  // Clears what an earlier call left, so a reused RawTexts holds no stale reply even if parsing
  // fails.
  texts.out.clear();
  return runText(command, argsJson, &texts);
}

std::optional<std::string_view> textField(const Json& args, const char* field) {
  if (currentTexts) {
    if (auto it = currentTexts->in.find(std::string_view(field)); it != currentTexts->in.end()) return it->second;
  }
  // find gives end() on a Json that is not an object, so such arguments read as absent.
  auto it = args.find(field);
  if (it == args.end() || !it->is_string()) return std::nullopt;
  return std::string_view(it->get_ref<const std::string&>());
}

std::string_view textArg(const Json& args, const char* field) { return textField(args, field).value_or(""); }

// Lets a command refuse a wrong type that textArg would hide: a field holding 5 gives false here
// but an empty text there.
bool isTextOrAbsent(const Json& args, const char* field) {
  if (textField(args, field)) return true;
  auto it = args.find(field);
  return it == args.end() || it->is_null();
}

void putText(Json& out, const char* field, std::string text) {
  if (currentTexts)
    currentTexts->out[field] = std::move(text);
  else
    out[field] = std::move(text);
}

}  // namespace vaskel::api
