// The learning path's explanation blocks as the page reads them, for the
// question and the lesson commands.
#pragma once
#include <nlohmann/json.hpp>

#include "coach/verdict_json.h"
#include "training/learn_explain.h"

namespace vaskel::api {

inline nlohmann::json blockJson(const ExplainBlock& b) {
  nlohmann::json lines = nlohmann::json::array();
  for (const Text& l : b.lines) lines.push_back(textToJson(l));
  return nlohmann::json{{"title", textToJson(b.title)}, {"lines", lines}};
}

}  // namespace vaskel::api
