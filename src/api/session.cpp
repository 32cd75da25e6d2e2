/*
 * Turns request lines into answer lines: each line is parsed without exceptions, its shape is
 * checked, and a well-formed request goes to dispatchJson. The single-line and stream entry points
 * share one helper that builds the answer and one that writes it as text. The stream loop keeps
 * the answer as Json so that it can count failures from "ok".
 */
#include "api/session.h"

#include <istream>
#include <ostream>

#include "api/args.h"
#include "api/registry.h"

namespace vaskel::api {

namespace {

Json failure(const char* fr, const char* en) { return Json{{"ok", false}, {"error", errorJson(makeError(fr, en))}}; }

bool blank(std::string_view line) { return line.find_first_not_of(" \t\r") == std::string_view::npos; }

Json answerJson(std::string_view line) {
  Json answer;
  Json request = Json::parse(line, nullptr, /*allow_exceptions=*/false);
  if (request.is_discarded() || !request.is_object()) {
    answer = failure("requête illisible : un objet JSON par ligne attendu, {\"cmd\": …, \"args\": …}",
                     "unreadable request: expected one JSON object per line, {\"cmd\": …, \"args\": …}");
  } else if (!request.contains("cmd") || !request["cmd"].is_string()) {
    answer = failure("requête sans « cmd » : le nom de la commande est attendu",
                     "request without \"cmd\": the command's name is expected");
  } else {
    // A missing or null "args" becomes an empty object; any other value is passed on as it is.
    const Json args = request.contains("args") && !request["args"].is_null() ? request["args"] : Json::object();
    answer = dispatchJson(request["cmd"].get<std::string>(), args);
  }
  // Also reached after a failure, so a request without "cmd" still gets its id back; unparsable
  // text has none to echo.
  if (request.is_object() && request.contains("id")) answer["id"] = request["id"];
  return answer;
}

// Invalid UTF-8 in a string cannot be dumped strictly; it is replaced.
std::string dumped(const Json& answer) { return answer.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

std::string sessionAnswer(std::string_view line) { return dumped(answerJson(line)); }

int runSession(std::istream& in, std::ostream& out) {
  int failed = 0;
  std::string line;
  while (std::getline(in, line)) {
    if (blank(line)) continue;
    const Json answer = answerJson(line);
    if (!answer["ok"].get<bool>()) ++failed;
    out << dumped(answer) << '\n' << std::flush;
  }
  return failed;
}

}  // namespace vaskel::api
