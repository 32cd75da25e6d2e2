// Helpers of the command tests: a command run through the JSON surface.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "api/registry.h"

namespace vaskel::api::testing {

// The whole reply, {ok, result} or {ok, error}.
inline Json call(const std::string& cmd, const Json& args) { return Json::parse(dispatch(cmd, args.dump())); }

// The result of a command expected to succeed (a failure is reported).
inline Json ok(const std::string& cmd, const Json& args) {
  Json r = call(cmd, args);
  EXPECT_TRUE(r["ok"].get<bool>()) << cmd << ": " << r.dump();
  return r["result"];
}

}  // namespace vaskel::api::testing
