#include <nlohmann/json.hpp>

#include "core/json_text.h"
#include "strategy/icm/icm_library.h"

namespace vaskel {

Result<std::vector<std::string>> parseIcmIndex(const std::vector<uint8_t>& bytes) {
  Error bad = makeError("icm/index.json illisible", "icm/index.json unreadable");
  auto parsed = parseJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!parsed || !parsed->is_array()) return bad;
  const nlohmann::json& j = *parsed;
  // The shipped index lists 160 short names; a longer list or name is a
  // damaged file.
  if (j.size() > 4096) return bad;
  std::vector<std::string> out;
  for (const auto& item : j) {
    if (!item.is_string() || item.get_ref<const std::string&>().size() > 64) return bad;
    out.push_back(item.get<std::string>());
  }
  return out;
}

}  // namespace vaskel
