// The command surface: named commands taking and returning JSON. The same
// registry answers the native CLI and the page (through core.wasm).
// Only src/api/ includes nlohmann/json; domain code never sees it.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.h"

namespace vaskel::api {

using Json = nlohmann::json;
using Command = std::function<Result<Json>(const Json& args)>;

class Registry {
 public:
  void add(const std::string& name, Command command);
  const Command* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, Command, std::less<>> commands_;
};

// Every command of every area.
const Registry& registry();

// Runs a command: {"ok":true,"result":...} or {"ok":false,"error":{message,fr,en}}.
// Never throws; malformed JSON and unknown commands are errors like any other.
std::string dispatch(std::string_view command, std::string_view argsJson);
Json dispatchJson(std::string_view command, const Json& args);

// Area registration, one per src/api/<area>_commands.cpp.
void registerCoreCommands(Registry& r);
void registerEngineCommands(Registry& r);
void registerStrategyCommands(Registry& r);
void registerIcmCommands(Registry& r);
void registerBotsCommands(Registry& r);
void registerCoachCommands(Registry& r);
void registerCoachViewCommands(Registry& r);
void registerTournamentCommands(Registry& r);
void registerTournamentEngineCommands(Registry& r);
void registerSolverCommands(Registry& r);
void registerIcmLibCommands(Registry& r);
void registerIcmTabCommands(Registry& r);
void registerPostflopCommands(Registry& r);
void registerPostflopTrainingCommands(Registry& r);
void registerSixCommands(Registry& r);
void registerSimulatorCommands(Registry& r);
void registerSetupCommands(Registry& r);
void registerArticlesCommands(Registry& r);
void registerDrillCommands(Registry& r);
void registerMathsCommands(Registry& r);
void registerSheetsCommands(Registry& r);
void registerRangePanelCommands(Registry& r);
void registerRangesCommands(Registry& r);
void registerPreflopDrillCommands(Registry& r);
void registerLearnCommands(Registry& r);
void registerLeaksCommands(Registry& r);

}  // namespace vaskel::api
