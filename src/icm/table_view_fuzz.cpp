// Hands from the page, read and priced: no input may crash the readers or the
// valuations that index seats by chair.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/json_text.h"
#include "icm/icm_live.h"
#include "strategy/pushfold/pushfold.h"
#include "strategy/pushfold/table_view_json.h"

using namespace vaskel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int chair = data[0] % 12 - 1;
  auto j = parseJson(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!j) return 0;
  auto view = tableViewFromJson(*j);
  if (!view) return 0;
  const std::vector<double> pay = {50, 30, 20};
  if (auto spot = pushSpotFromHand(*view, chair); spot && checkSpot(*spot)) {
    for (double v : {spot->stack, spot->pusherPost, spot->dead})
      if (!std::isfinite(v)) std::abort();
  }
  if (auto c = callShoveIcm(*view, chair, 0.5, pay)) {
    if (!std::isfinite(c->call) || !std::isfinite(c->fold)) std::abort();
  }
  if (auto s = shoveIcm(*view, chair, fullRange(), pay)) {
    if (!std::isfinite(s->push) || !std::isfinite(s->fold)) std::abort();
  }
  return 0;
}
