// How much of the hero's play the coach grades: default tournaments of every
// quick-game preset, several seeds each, played headless through
// tournament.simulate with the hero on the reference strategy. Every preflop
// verdict is counted as graded (by its source) or under the reason it was not;
// final-table decisions are also counted by the ICM step that judged them, or
// the reason the ICM solution library stood aside. Postflop, the hero's
// decisions in hands that followed the solved line (BTN opens, BB calls,
// six-max at 20 BB) are counted the same way, over the presets and a
// six-player 21 BB big-blind-ante final table that deals that spot often.
//
//   vaskel-coverage-report [SEEDS [SPOT_SEEDS]]   (default 3 seeds per preset;
//   SPOT_SEEDS, default SEEDS, for the six-player final table)
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "api/registry.h"
#include "coach/postflop_coach.h"
#include "coach/icm_library_coach.h"
#include "coach/preflop_coach.h"
#include "coach/tournament_coach.h"
#include "strategy/preflop/live_hand_of.h"
#include "core/text.h"
#include "progress.h"

using namespace vaskel;

namespace {

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// A reason without its figures: the tolerance or the rule that stopped the grade.
std::string category(const VerdictRecord& v) {
  if (v.evaluated) return "graded (" + v.source + ")";
  const std::string& r = v.reason;
  struct Prefix {
    const char* text;
    const char* name;
  };
  static const Prefix kPrefixes[] = {
      {"Outside coverage: raise size", "raise size beyond 15% of the tree's"},
      {"Outside coverage: effective stack", "depth beyond 10% of the grid"},
      {"Outside coverage: actual stacks", "uneven stacks beyond 10%"},
      {"Outside coverage: actual ante", "ante beyond 0.15 BB"},
      {"Outside coverage: push/fold table", "push/fold chart coverage"},
      {"Action outside the push/fold model", "raise below a shove in push/fold"},
      {"Estimated opponent range", "shove call off the chart"},
      {"Players are still to act behind", "shove call with players behind"},
  };
  if (startsWith(r, "Outside coverage: effective stack")) {
    // "... solution computed for {S} BB ...": which gap of the grid.
    const std::string key = "solution computed for ";
    const size_t at = r.find(key);
    std::string grid = at == std::string::npos ? "?" : r.substr(at + key.size(), r.find(" BB", at + key.size()) - at - key.size());
    return "depth beyond 10% of the grid (nearest grid point " + grid + " BB)";
  }
  for (const Prefix& p : kPrefixes)
    if (startsWith(r, p.text)) return p.name;
  if (startsWith(r, "Spot outside the scope") || startsWith(r, "Multiway spot"))
    return "heuristic only: squeeze, 4-bet or multiway";
  const std::string tree = "Spot outside the solver tree (";
  if (startsWith(r, tree.c_str())) {
    std::string why = r.substr(tree.size());
    return "off the stored trees: " + why.substr(0, why.find(')'));
  }
  if (r.find("does not exist in the solver tree") != std::string::npos) return "action missing from the node";
  return "other: " + r.substr(0, 60);
}

// A postflop reason without its cards and figures.
std::string postflopCategory(const VerdictRecord& v) {
  if (v.evaluated) return v.exact ? "graded (exact spot)" : "graded (approximated depth)";
  std::string r = v.reason;
  const std::string lead = "Not covered: ";
  if (startsWith(r, lead.c_str())) r = r.substr(lead.size());
  struct Key {
    const char* text;
    const char* name;
  };
  static const Key kKeys[] = {
      {"is not in the library", "flop not in the library"},
      {"not bundled", "turn or river not kept in the flop file"},
      {"bet of ", "bet size outside the tree"},
      {"effective stack on the flop", "depth beyond 0.5 BB of the solution's"},
      {"never happens at equilibrium", "line never reached at equilibrium"},
      {"never gets here", "hand never reaches the node at equilibrium"},
      {"action order differs", "action order differs from the tree"},
      {"action missing from the tree", "action missing from the tree"},
      {"unexpected action sequence", "unexpected action sequence"},
      {"is loading", "flop file still loading"},
      {"could not be read", "flop file unreadable"},
  };
  for (const Key& k : kKeys)
    if (r.find(k.text) != std::string::npos) return k.name;
  return "other: " + r.substr(0, 60);
}

// At a final table: which ICM source judged, or why the library did not.
std::string icmCategory(const VerdictRecord& v) {
  if (v.evaluated && v.kind == "icm") return "ICM library";
  const std::string head = "ICM solution not used: ";
  for (const std::string& d : v.details) {
    if (!startsWith(d, head.c_str())) continue;
    std::string why = d.substr(head.size(), d.find("; ICM push/fold:") - head.size());
    if (why.find("does not exist in this spot's ICM tree") != std::string::npos) return "library: action missing from the ICM tree";
    // Without its figures.
    if (startsWith(why, "actual raise to")) why = "raise size beyond 15% of the ICM tree's";
    why = why.substr(0, why.find(" ("));
    return "library: " + why + (v.evaluated ? " (chip verdict)" : " (not graded)");
  }
  return "library: not tried";
}

struct Tally {
  long decisions = 0;
  std::map<std::string, long> by;
};

}  // namespace

int main(int argc, char** argv) {
  const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  const int spotSeeds = argc > 2 ? std::max(1, std::atoi(argv[2])) : seeds;
  setLanguage(Lang::En);
  struct Preset {
    const char* id;
    api::Json cfg;
  };
  const std::vector<Preset> presets = {
      {"daily", {{"fieldSize", 300}, {"buyin", 10}, {"startBB", 100}, {"levelMinutes", 8}, {"structure", "standard"},
                 {"antes", "bb"}, {"seatsPerTable", 9}}},
      {"turbo", {{"fieldSize", 300}, {"buyin", 20}, {"startBB", 75}, {"levelMinutes", 5}, {"structure", "turbo"},
                 {"antes", "bb"}, {"seatsPerTable", 9}}},
      {"sng", {{"fieldSize", 9}, {"buyin", 10}, {"startBB", 75}, {"levelMinutes", 4}, {"structure", "turbo"},
               {"antes", "bb"}, {"seatsPerTable", 9}}},
      {"hu", {{"fieldSize", 2}, {"buyin", 10}, {"startBB", 50}, {"levelMinutes", 3}, {"structure", "turbo"},
              {"antes", "none"}, {"seatsPerTable", 6}}},
      {"six21", {{"fieldSize", 6}, {"buyin", 10}, {"startBB", 21}, {"levelMinutes", 60}, {"structure", "standard"},
                 {"antes", "bb"}, {"anteFromLevel", 1}, {"seatsPerTable", 6}}},
  };
  std::map<std::string, Tally> perPreset, finalTable;
  Tally all, allFinal, spot, postflopAll;
  std::string current;
  setCoachHook([&](const CoachRequest& req) {
    auto v = judgeHeroDecision(req);
    if (v && req.hand && req.hand->street == Street::Preflop) {
      const std::string c = category(*v);
      for (Tally* t : {&perPreset[current], &all}) {
        ++t->decisions;
        ++t->by[c];
      }
      if (!req.icmPayouts.empty()) {
        // A live verdict names no library reason: the library is asked again.
        std::string f = icmCategory(*v);
        if (v->kind == "icmLive") {
          const HandState& h = *req.hand;
          const SeatState& me = h.seat(req.seat);
          IcmVerdictResult lib =
              icmLibraryJudge(liveHandOf(h), req.seat, classOf(me.hole[0], me.hole[1]), actionFamily(h, req.action),
                              takenLabel(h, req.action), req.icmPayouts, static_cast<double>(h.bb), req.coach);
          VerdictRecord why;
          why.details.push_back("ICM solution not used: " + lib.reason.en + "; ICM push/fold: judged.");
          f = icmCategory(why);
          f = "live ICM push/fold; " + f.substr(0, f.rfind(" (not graded)"));
        }
        for (Tally* t : {&finalTable[current], &allFinal}) {
          ++t->decisions;
          ++t->by[f];
        }
      }
    } else if (v && req.hand) {
      const std::string c = postflopCategory(*v);
      auto m = postflopSpotFor(*req.hand);
      const bool inSpot = m.match && (m.match->oopSeat == req.seat || m.match->ipSeat == req.seat);
      ++postflopAll.decisions;
      ++postflopAll.by[inSpot ? c : "not in the solved spot"];
      if (inSpot) {
        ++spot.decisions;
        ++spot.by[c];
      }
    }
    return v;
  });
  tools::Progress progress("coverage");
  auto seedsOf = [&](const Preset& p) { return std::string(p.id) == "six21" ? spotSeeds : seeds; };
  long done = 0, total = 0;
  for (const Preset& p : presets) total += seedsOf(p);
  for (const Preset& p : presets) {
    current = p.id;
    for (int seed = 1; seed <= seedsOf(p); ++seed) {
      api::Json args{{"cfg", p.cfg}, {"seed", seed}, {"hero", "reference"}};
      api::Json r = api::dispatchJson("tournament.simulate", args);
      if (!r["ok"].get<bool>()) {
        std::fprintf(stderr, "\n%s seed %d: %s\n", p.id, seed, r["error"].dump().c_str());
        return 1;
      }
      const api::Json& res = r["result"];
      std::fprintf(stderr, "\n%s seed %d: %d hands, %s, %.0f ms\n", p.id, seed, res["hands"].get<int>(),
                   res["phase"].get<std::string>().c_str(), res["elapsedMs"].get<double>());
      progress.update(++done, total);
    }
  }
  setCoachHook(nullptr);
  auto print = [](const std::string& name, const Tally& t, const char* street = "preflop") {
    std::printf("\n%s: %ld hero %s decisions\n", name.c_str(), t.decisions, street);
    std::vector<std::pair<long, std::string>> rows;
    for (const auto& [k, n] : t.by) rows.emplace_back(n, k);
    std::sort(rows.rbegin(), rows.rend());
    for (const auto& [n, k] : rows)
      std::printf("  %6.1f%%  %6ld  %s\n", t.decisions ? 100.0 * n / t.decisions : 0.0, n, k.c_str());
  };
  for (const Preset& p : presets) print(p.id, perPreset[p.id]);
  print("all presets", all);
  for (const Preset& p : presets)
    if (finalTable[p.id].decisions) print(std::string(p.id) + " at the final table", finalTable[p.id]);
  print("all presets at the final table", allFinal);
  print("every preset", postflopAll, "postflop");
  print("in the solved spot (BTN opens, BB calls, 6-max 20 BB)", spot, "postflop");
  return 0;
}
