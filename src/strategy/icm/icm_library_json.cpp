#include <nlohmann/json.hpp>

#include "strategy/icm/icm_library.h"

namespace vaskel {

Result<std::vector<std::string>> parseIcmIndex(const std::vector<uint8_t>& bytes) {
  Error bad = makeError("icm/index.json illisible", "icm/index.json unreadable");
  nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (j.is_discarded() || !j.is_array()) return bad;
  std::vector<std::string> out;
  for (const auto& item : j) {
    if (!item.is_string()) return bad;
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace vaskel
