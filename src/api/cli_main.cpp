// vaskel-core CMD 'JSON': runs one command of the registry and prints its
// result (pretty JSON). Exit status 1 with the error on stderr on failure.
// vaskel-core --session (or -): one request per line on standard input, one
// answer per line (api/session.h), handles kept until the input ends.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "api/registry.h"
#include "api/session.h"
#include "core/text.h"

int main(int argc, char** argv) {
  using vaskel::api::Json;
  if (argc < 2 || !std::strcmp(argv[1], "--help")) {
    std::fprintf(stderr, "usage: vaskel-core [--lang fr|en] COMMAND ['JSON arguments' | -]\n"
                         "       vaskel-core [--lang fr|en] --session   one {\"cmd\":…,\"args\":…} per line on\n"
                         "                                 standard input, one answer per line\n"
                         "       vaskel-core commands   lists every command\n");
    return argc < 2 ? 2 : 0;
  }
  int i = 1;
  if (!std::strcmp(argv[i], "--lang") && i + 1 < argc) {
    vaskel::setLanguage(std::strcmp(argv[i + 1], "en") == 0 ? vaskel::Lang::En : vaskel::Lang::Fr);
    i += 2;
  }
  if (i >= argc) return 2;
  if (!std::strcmp(argv[i], "--session") || !std::strcmp(argv[i], "-")) {
    std::ios::sync_with_stdio(false);
    vaskel::api::runSession(std::cin, std::cout);
    return 0;
  }
  std::string cmd = argv[i];
  std::string args = i + 1 < argc ? argv[i + 1] : "{}";
  if (args == "-") args.assign(std::istreambuf_iterator<char>(std::cin), {});
  Json out = Json::parse(vaskel::api::dispatch(cmd, args));
  if (out["ok"].get<bool>()) {
    std::cout << out["result"].dump(2) << "\n";
    return 0;
  }
  const Json& e = out["error"];
  std::cerr << e["fr"].get<std::string>() << "\n" << e["en"].get<std::string>() << "\n";
  return 1;
}
