// Large stored texts (the decision log, the leak hands) handed to a command
// beside its JSON arguments, and given back beside its JSON reply, so that
// megabytes of text are neither escaped into JSON nor parsed out of it.
//
// A caller that passes texts this way owns their bytes for the length of the
// call; the command reads a text argument with textArg, which looks among the
// raw texts first and then in the JSON, so callers that put the text in the
// JSON (the native CLI, tests, fuzzers) get the same answer. A command puts a
// large text in its reply with putText: beside the reply when the caller
// takes texts that way, else as a string field of the reply.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "api/registry.h"

namespace vaskel::api {

struct RawTexts {
  std::map<std::string, std::string_view, std::less<>> in;  // name → UTF-8 bytes, not owned
  std::map<std::string, std::string, std::less<>> out;      // filled by the command
};

// Runs a command with `texts` as its raw texts: `texts.out` receives the
// reply's large texts, which the reply JSON then leaves out.
std::string dispatchWithTexts(std::string_view command, std::string_view argsJson, RawTexts& texts);

// The text argument `field`: a raw text when one was given, else the JSON
// string field, else nullopt (absent, or present but not a string). The view
// lives as long as the call's arguments.
std::optional<std::string_view> textField(const Json& args, const char* field);
// The same with "" for anything that is not a text.
std::string_view textArg(const Json& args, const char* field);
// True when `field` is absent, null, a string or a raw text.
bool isTextOrAbsent(const Json& args, const char* field);

// Puts a large text in the reply `out` under `field` (see above).
void putText(Json& out, const char* field, std::string text);

}  // namespace vaskel::api
