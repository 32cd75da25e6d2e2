// A table view read from JSON in the shape of a hand record: {seats: [null |
// {name, stack, bet, total, folded, allIn, hole}], button, sbSeat, bbSeat, bb,
// deadAntes, currentBet}. Hole cards are texts ("As Kd") or card numbers.
#pragma once
#include <nlohmann/json.hpp>

#include "core/result.h"
#include "strategy/pushfold/table_view.h"

namespace vaskel {

Result<TableView> tableViewFromJson(const nlohmann::json& j);

}  // namespace vaskel
