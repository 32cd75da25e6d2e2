// A command-line session: one JSON request per line, {"cmd": NAME, "args":
// {...}, "id": optional}, one JSON answer per line, as dispatch gives it
// ({"ok":true,"result":...} or {"ok":false,"error":...}) with the request's
// "id" echoed. Everything the commands keep (tournament handles) lives for
// the whole session, so a script can drive a game from one process.
#pragma once
#include <iosfwd>
#include <string>
#include <string_view>

namespace vaskel::api {

// The answer line (no newline) to one request line.
std::string sessionAnswer(std::string_view line);

// Answers every non-blank line of `in` on `out`, flushing each answer, until
// the end of the input. Returns the number of requests that failed.
int runSession(std::istream& in, std::ostream& out);

}  // namespace vaskel::api
