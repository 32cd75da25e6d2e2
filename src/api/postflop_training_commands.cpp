// Adapters for the postflop table training (training/postflop_drill.h). A
// dealt hand lives here under an integer handle; the page keeps the
// generator's state between hands so that a seed replays the same hands. Cards
// in results are numbers in the suits shown on screen.
#include <algorithm>
#include <map>

#include "api/args.h"
#include "api/list_args.h"
#include "core/cards.h"
#include "core/format.h"
#include "strategy/postflop/postflop_json.h"
#include "training/postflop_drill.h"

namespace vaskel::api {

namespace {

std::map<int, PostflopDrillHand>& hands() {
  static std::map<int, PostflopDrillHand> m;
  return m;
}
int nextHandle = 1;
constexpr size_t kHandsKept = 4;

Json shownCards(const PostflopDrillHand& h, const std::vector<Card>& cards) {
  Json out = Json::array();
  for (Card c : cards) out.push_back(mapCard(c, h.display));
  return out;
}

const char* kindOf(PostflopAction a) {
  return a == PostflopAction::Bet || a == PostflopAction::AllIn ? "raise"
         : a == PostflopAction::Check || a == PostflopAction::Call ? "call" : "other";
}

// The table in a state of the hand: `upTo` is a step index (that step's
// state) or the number of steps (the current state).
Json tableJson(const PostflopDrillHand& h, size_t upTo) {
  const FlopSolution& s = *h.solution;
  const bool current = upTo >= h.steps.size();
  const PostflopLine& line = current ? h.line : h.steps[upTo].line;
  const Lang lang = language();
  Json j{{"street", line.street},
         {"board", shownCards(h, line.board)},
         {"pot", potOf(s, line)},
         {"stacks", {stackBehind(s, line, 0), stackBehind(s, line, 1)}},
         {"bets", {line.bet[0], line.bet[1]}},
         {"lastActions", {seatLastAction(h, upTo, 0), seatLastAction(h, upTo, 1)}},
         {"situation", postflopSituation(h, upTo)}};
  const PostflopNode* node = current ? heroNode(h) : nodeAt(s, line);
  if (node && node->player == h.heroSide) {
    j["question"] = postflopQuestion(h, line);
    Json actions = Json::array();
    for (int a = 0; a < node->actionCount(); ++a)
      actions.push_back({{"label", postflopActionLabel(s, line, *node, a).current()}, {"kind", kindOf(node->actions[a])}});
    j["actions"] = actions;
    const std::vector<float>& start = (*h.ranges)[h.heroSide];
    const ClassShares cs = classSharesAt(*node, start, [&] {
      CardMask m = 0;
      for (Card c : line.board) m |= cardBit(c);
      return m;
    }());
    j["range"] = {{"aggressive", cs.aggressive}, {"passive", cs.passive}, {"weightHere", cs.weightHere}};
    j["share"] = aggregateStrategy(*node, start);
    j["accuracy"] = nodeAccuracy(*node, start);
    j["prob"] = node->prob;
  }
  (void)lang;
  return j;
}

Json handJson(int handle, const PostflopDrillHand& h) {
  const FlopSolution& s = *h.solution;
  const Lang lang = language();
  int graded = 0;
  double lost = 0;
  for (const PostflopDrillStep& st : h.steps)
    if (st.grade) {
      ++graded;
      if (!st.grade->correct) lost += st.grade->evLoss;
    }
  Json over = nullptr;
  if (h.over) over = {{"reason", h.over->reason}, {"text", h.over->text}};
  const bool oppFolded = h.line.end && h.line.end->kind == "fold" && h.line.end->winner == h.heroSide;
  Json j{{"handle", handle},
         {"spot", s.meta.spot},
         {"spotLabel", s.spot ? s.spot->label.current() : s.meta.spot},
         {"positions", {positionName(h, 0), positionName(h, 1)}},
         {"flop", s.meta.flop},
         {"cls", s.meta.cls},
         {"clsLabel", textureClassLabel(s.meta.cls, lang)},
         {"heroSide", h.heroSide},
         {"hero", shownCards(h, {h.hero[0], h.hero[1]})},
         {"opp", shownCards(h, {h.opp[0], h.opp[1]})},
         {"heroClass", classOf(h.hero[0], h.hero[1])},
         {"heroClassName", handClass(classOf(h.hero[0], h.hero[1])).name},
         {"oppClassName", handClass(classOf(h.opp[0], h.opp[1])).name},
         {"oppFolded", oppFolded},
         {"suitMap", std::vector<int>(h.display.begin(), h.display.end())},
         {"over", over},
         {"graded", graded},
         {"evLost", lost},
         {"steps", h.steps.size()},
         {"table", tableJson(h, h.steps.size())}};
  return j;
}

// The hero's last decision with its correction.
Json decisionJson(const PostflopDrillHand& h) {
  size_t i = h.steps.size();
  while (i-- > 0 && !h.steps[i].hero) {
  }
  const PostflopDrillStep& st = h.steps[i];
  Json j{{"table", tableJson(h, i)}, {"chosen", st.chosen}, {"advice", nullptr}, {"grade", nullptr}};
  if (st.advice)
    j["advice"] = {{"freq", st.advice->freq}, {"ev", st.advice->ev}, {"best", st.advice->best}, {"reach", st.advice->reach}};
  if (st.grade)
    j["grade"] = {{"evLoss", st.grade->evLoss}, {"correct", st.grade->correct}, {"severity", st.grade->severity},
                  {"best", st.grade->best}};
  return j;
}

Result<PostflopDrillHand*> handArg(const Json& args) {
  VASKEL_TRY(handle, argInt(args, "handle", 1, 1 << 30));
  auto it = hands().find(handle);
  if (it == hands().end()) return argError("handle", "main inconnue", "unknown hand");
  return &it->second;
}

}  // namespace

void registerPostflopTrainingCommands(Registry& r) {
  // A new hand: {state | seed, side: 0 | 1 | -1, classes?: [texture class],
  // exclude?: [flop]} (exclude: flops whose file the page could not load).
  // {status: "none"} when no solved flop matches or its file failed;
  // {status: "loading", flop} while the file loads (ask again with the same
  // state once the library changes); {status: "ok", hand, state}.
  r.add("postflopTraining.deal", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(rng, argRng(args));
    VASKEL_TRY(side, argInt(args, "side", -1, 1, -1));
    VASKEL_TRY(classes, argTexts(args, "classes"));
    VASKEL_TRY(exclude, argTexts(args, "exclude"));
    ensurePostflopIndex();
    std::vector<PostflopFlopEntry> flops;
    for (const PostflopFlopEntry& f : postflopFlops())
      if (std::find(exclude.begin(), exclude.end(), f.flop) == exclude.end()) flops.push_back(f);
    const int k = drawPostflopFlop(flops, classes, rng);
    if (k < 0) return Json{{"status", "none"}};
    const PostflopFlopEntry& f = flops[k];
    auto solution = flopSolutionNow(f.spot, f.flop);
    if (!solution) {
      if (flopLoadState(f.spot, f.flop) == FlopLoad::Failed) return Json{{"status", "none"}, {"flop", f.flop}};
      return Json{{"status", "loading"}, {"flop", f.flop}};
    }
    auto ranges = spotRanges(f.spot);
    if (!ranges) return Json{{"status", "none"}, {"flop", f.flop}};
    VASKEL_TRY(hand, dealPostflopHand(solution, ranges, side, rng));
    const RngState after = hand.rng.state();
    const int handle = nextHandle++;
    auto& m = hands();
    while (m.size() >= kHandsKept) m.erase(m.begin());
    const auto it = m.emplace(handle, std::move(hand)).first;
    // The next hand starts from the stream after this one's draws.
    return Json{{"status", "ok"}, {"hand", handJson(handle, it->second)}, {"state", stateJson(after)}};
  });

  // The hero's decision: {handle, action} → {grade | null, decision, hand}.
  r.add("postflopTraining.answer", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(hand, handArg(args));
    VASKEL_TRY(action, argInt(args, "action", 0, 63));
    VASKEL_TRY(grade, answerPostflopHand(*hand, action));
    (void)grade;
    const int handle = args["handle"].get<int>();
    return Json{{"decision", decisionJson(*hand)}, {"hand", handJson(handle, *hand)}};
  });

  r.add("postflopTraining.close", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(handle, argInt(args, "handle", 1, 1 << 30));
    hands().erase(handle);
    return Json{{"closed", true}};
  });
}

}  // namespace vaskel::api
