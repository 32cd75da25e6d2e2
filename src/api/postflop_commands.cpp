// Adapters for the postflop solution library (src/strategy/postflop/).
// Cards in arguments (flop, hand, card) and in results (board,
// cardsAvailable) are live cards, mapped to and from the stored board's
// suits; node keys are those of the stored board.
#include "api/args.h"
#include "strategy/postflop/postflop_json.h"
#include "strategy/postflop/postflop_library.h"
#include "strategy/postflop/postflop_line.h"
#include "strategy/postflop/postflop_suits.h"

namespace vaskel::api {

namespace {

Json textJson(const Text& t) { return Json{{"fr", t.fr}, {"en", t.en}}; }

// Holds what a command needs from loadFlop. The shared pointer keeps the solution alive while the
// handler works with references into it.
struct Loaded {
  std::shared_ptr<const FlopSolution> solution;
  SuitPerm toStored;  // live suits -> stored suits
  std::string spot;
};

// Turns the spot and flop arguments into a loaded solution and the suit map that goes with it.
// Each step needs the one before: the spot must exist, the flop must have three cards, its
// canonical name must be in the index, and the solution must be readable now.
Result<Loaded> loadFlop(const Json& args) {
  ensurePostflopIndex();
  std::string spot = "6_20_1_btn_bb";
  if (args.contains("spot")) {
    VASKEL_TRY(s, argString(args, "spot"));
    spot = s;
  }
  if (!findPostflopSpot(spot)) return argError("spot", "spot postflop inconnu : " + spot, "unknown postflop spot: " + spot);
  VASKEL_TRY(cards, argCards(args, "flop"));
  if (cards.size() != 3) return argError("flop", "trois cartes attendues", "three cards expected");
  const std::array<Card, 3> live{cards[0], cards[1], cards[2]};
  // The library is searched by canonical name, so the live flop may carry other suits than the
  // stored board.
  const CanonicalFlop canon = canonicalFlop(live);
  if (!flopEntry(spot, canon.name))
    return makeError("flop " + canon.name + " hors de la bibliothèque", "flop " + canon.name + " is not in the library");
  // The index check above has already ruled out flops that the library lacks, so a null here means
  // that an indexed solution cannot be had at the moment. The two cases get different messages.
  auto solution = flopSolutionNow(spot, canon.name);
  if (!solution)
    return makeError("solution de ce flop indisponible (en cours de chargement ou illisible)",
                     "solution for this flop is unavailable (loading or unreadable)");
  // Built against the board of the loaded solution itself, because node keys and combos use that
  // board's suits.
  auto perm = suitMapTo(live, solution->board);
  if (!perm) return makeError("flop non reconnu", "flop not recognized");
  return Loaded{solution, *perm, spot};
}

// Replays a key from the root: digits are actions, "/n/" deals card n.
Result<PostflopLine> lineOfKey(const FlopSolution& s, const std::string& key) {
  PostflopLine line = newLine(s);
  // Traced on "1/12/0": the first character plays action 1, the slashes enclose card 12, which is
  // dealt, and the last character plays action 0. An empty key skips the loop and gives the root
  // line.
  for (size_t i = 0; i < key.size();) {
    // An action is a single character, so "12" means action 1 and then action 2, not action 12.
    if (key[i] >= '0' && key[i] <= '9') {
      const PostflopNode* node = nodeAt(s, line);
      if (!node) return makeError("nœud absent : " + line.key, "no such node: " + line.key);
      VASKEL_TRY(next, play(s, line, *node, key[i] - '0'));
      line = next;
      ++i;
      continue;
    }
    size_t end = key.find('/', i + 1);
    // Rejects a character that is neither digit nor slash, a card number with no closing slash,
    // and an empty one as in "//".
    if (key[i] != '/' || end == std::string::npos || end == i + 1)
      return makeError("clé de nœud invalide", "invalid node key");
    int card = 0;
    for (size_t k = i + 1; k < end; ++k) {
      // Testing card before adding the next digit bounds it however long the number is: at most 51
      // goes in, so at most 51 * 10 + 9 = 519 comes out. "999" is refused at its third digit,
      // while "99" gets through the loop and is left to dealCard.
      if (key[k] < '0' || key[k] > '9' || card > 51) return makeError("clé de nœud invalide", "invalid node key");
      card = card * 10 + (key[k] - '0');
    }
    // The clamp keeps a large number from wrapping into a real card: 300 cast to a one-byte type
    // would become 44.
    VASKEL_TRY(dealt, dealCard(s, line, static_cast<Card>(std::min(card, 255))));
    // dealCard can answer in two ways besides success: an error, passed on by the line above, or
    // an empty value for a card that the solution does not include.
    if (!dealt) return makeError("carte non embarquée : " + std::to_string(card), "card not bundled: " + std::to_string(card));
    line = *dealt;
    i = end + 1;
  }
  return line;
}

// An absent or null key reads as the empty key, which is the root of the tree.
Result<std::string> keyArg(const Json& args) {
  if (!args.contains("key") || args["key"].is_null()) return std::string();
  return argString(args, "key");
}

// Describes a line for the page. Board and available cards are turned back into live suits, but
// the key is left in the stored board's numbering, so a card number inside it may show another
// suit than the same card in board.
Json lineJson(const FlopSolution& s, const PostflopLine& line, const SuitPerm& toStored) {
  const SuitPerm toLive = inversePerm(toStored);
  Json history = Json::array();
  for (const PostflopLineStep& h : line.history)
    history.push_back({{"p", h.p}, {"act", h.act}, {"amount", h.amount}, {"street", h.street}});
  // Stays null as long as the line has not ended.
  Json end = nullptr;
  if (line.end) end = {{"kind", line.end->kind}, {"winner", line.end->winner}, {"allin", line.end->allin}};
  Json available = Json::array();
  // The list is filled only where the line waits for a card; elsewhere it is sent empty.
  if (line.needCard)
    for (Card c : cardsAvailable(s, line)) available.push_back(cardText(mapCard(c, toLive)));
  Json board = Json::array();
  for (Card c : line.board) board.push_back(cardText(mapCard(c, toLive)));
  return Json{{"key", line.key},      {"street", line.street},       {"base", line.base},
              {"bet", line.bet},      {"board", board},              {"end", end},
              {"needCard", line.needCard}, {"history", history},    {"pot", potOf(s, line)},
              {"stacks", {stackBehind(s, line, 0), stackBehind(s, line, 1)}}, {"cardsAvailable", available}};
}

Json nodeJson(const FlopSolution& s, const PostflopLine& line, const PostflopNode& node, bool hands) {
  Json actions = Json::array(), labels = Json::array();
  // actions and labels share the node's action order, so a position in either is the index that
  // the action argument of postflop.play and postflop.grade expects.
  for (int a = 0; a < node.actionCount(); ++a) {
    actions.push_back(postflopActionName(node.actions[a]));
    labels.push_back(textJson(postflopActionLabel(s, line, node, a)));
  }
  Json j{{"key", node.key},     {"player", node.player},  {"street", node.street}, {"actions", actions},
         {"amounts", node.amounts}, {"labels", labels},   {"prob", node.prob},     {"hands", node.handCount()}};
  // The averages need the acting player's range as weights. When the spot has no ranges, aggregate
  // and accuracy are left out of the reply.
  if (auto ranges = spotRanges(s.meta.spot)) {
    const std::vector<float>& w = (*ranges)[node.player];
    j["aggregate"] = aggregateStrategy(node, w);
    j["accuracy"] = nodeAccuracy(node, w);
  }
  if (hands) {
    Json list = Json::array();
    // strat and ev are flat arrays with one row of q values per hand. With q = 3, hand 2 owns
    // slots 6 to 8, which is why the slices run from h * q up to but not including (h + 1) * q.
    const int q = node.actionCount();
    for (int h = 0; h < node.handCount(); ++h) {
      // These cards stay in the stored board's suits, since this function receives no suit map. To
      // match them with live cards, the reader has to apply suitMap from the header.
      const auto [a, b] = comboCardsOf(node.combos[h]);
      list.push_back({{"combo", node.combos[h]},
                      {"cards", cardText(b) + cardText(a)},
                      {"reach", node.reach[h]},
                      {"strat", std::vector<float>(node.strat.begin() + h * q, node.strat.begin() + (h + 1) * q)},
                      {"ev", std::vector<float>(node.ev.begin() + h * q, node.ev.begin() + (h + 1) * q)}});
    }
    j["handList"] = list;
  }
  return j;
}

// The part shared by the node and play replies. storedBoard and suitMap together let the page
// relate node keys and combos to the live cards. clsLabel comes in the current language only,
// unlike the action labels, which carry both.
Json solutionHeader(const Loaded& f) {
  Json stored = Json::array();
  for (Card c : f.solution->board) stored.push_back(cardText(c));
  return Json{{"flop", f.solution->meta.flop}, {"storedBoard", stored}, {"cls", f.solution->meta.cls},
              {"clsLabel", textureClassLabel(f.solution->meta.cls, language())},
              {"exploit", f.solution->meta.exploit}, {"iters", f.solution->meta.iters},
              {"suitMap", std::vector<int>(f.toStored.begin(), f.toStored.end())}};
}

}  // namespace

// The node, play and grade commands keep no position between calls: each loads the flop and
// replays the key from the root. The page moves on by sending back the key it received in line.
void registerPostflopCommands(Registry& r) {
  // The spot table with the installed index ({spots, flops}); "ranges": true adds the flop ranges.
  r.add("postflop.index", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(withRanges, argBool(args, "ranges", false));
    // Must run before postflopIndex(), whose result is dereferenced in the loops below.
    ensurePostflopIndex();
    auto index = postflopIndex();
    Json spots = Json::array();
    for (const PostflopSpot& s : postflopSpots()) {
      Json j{{"id", s.id}, {"n", s.n}, {"S", s.S}, {"A", s.A}, {"key", s.key}, {"last", s.last},
             {"label", textJson(s.label)}, {"oopName", s.oopName}, {"ipName", s.ipName},
             {"pot", s.pot}, {"stack", s.stack},
             {"tree", {{"betFraction", {1.0 / 3, 2.0 / 3, 0.75}}, {"allinThreshold", 0.67},
                       {"turnsKept", kTurnsKept}, {"riversKept", kRiversKept}}}};
      // A spot missing from the installed index is still listed, just without an entry key.
      for (const PostflopSpotEntry& e : index->spots)
        if (e.id == s.id) j["entry"] = spotEntryToJson(e, withRanges);
      spots.push_back(std::move(j));
    }
    Json flops = Json::array();
    for (const PostflopFlopEntry& f : index->flops) {
      Json j = flopEntryToJson(f);
      j["clsLabel"] = textureClassLabel(f.cls, language());
      // Real flops this one stands for, counting suit permutations.
      if (auto cards = parseCards(f.flop); cards && cards->size() == 3)
        j["isoCount"] = suitIsomorphicCount({(*cards)[0], (*cards)[1], (*cards)[2]});
      flops.push_back(std::move(j));
    }
    return Json{{"spots", spots}, {"flops", flops}};
  });

  // One node of a solved flop: {flop, key?, spot?, hands?: bool}.
  r.add("postflop.node", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(f, loadFlop(args));
    VASKEL_TRY(key, keyArg(args));
    VASKEL_TRY(hands, argBool(args, "hands", false));
    VASKEL_TRY(line, lineOfKey(*f.solution, key));
    Json out = solutionHeader(f);
    out["line"] = lineJson(*f.solution, line, f.toStored);
    // There is no node where the line waits for a card or has ended, for instance, and the reply
    // then carries a null node next to a valid line.
    const PostflopNode* node = nodeAt(*f.solution, line);
    out["node"] = node ? nodeJson(*f.solution, line, *node, hands) : Json(nullptr);
    return out;
  });

  // One move along a line: {flop, key?, action: index} or {flop, key?, card}.
  r.add("postflop.play", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(f, loadFlop(args));
    VASKEL_TRY(key, keyArg(args));
    VASKEL_TRY(line, lineOfKey(*f.solution, key));
    PostflopLine next;
    // The presence of card decides the kind of move, so an action sent along with it is ignored.
    if (args.contains("card")) {
      VASKEL_TRY(cards, argCards(args, "card"));
      if (cards.size() != 1) return argError("card", "une carte attendue", "one card expected");
      // The user's card is live and has to be mapped to stored suits first, otherwise another card
      // would be dealt.
      VASKEL_TRY(dealt, dealCard(*f.solution, line, mapCard(cards[0], f.toStored)));
      if (!dealt) return makeError("carte non embarquée pour ce flop", "card not bundled for this flop");
      next = *dealt;
    } else {
      const PostflopNode* node = nodeAt(*f.solution, line);
      // The node has to be known before the action is read, because its action count sets the
      // allowed range: with 3 actions, 0 to 2.
      if (!node) return makeError("aucune décision à ce point de la ligne", "no decision at this point of the line");
      VASKEL_TRY(index, argInt(args, "action", 0, node->actionCount() - 1));
      VASKEL_TRY(played, play(*f.solution, line, *node, index));
      next = played;
    }
    Json out = solutionHeader(f);
    out["line"] = lineJson(*f.solution, next, f.toStored);
    const PostflopNode* node = nodeAt(*f.solution, next);
    // Leaves out the list of hands. Calling postflop.node with the returned key and hands set to
    // true gives it.
    out["node"] = node ? nodeJson(*f.solution, next, *node, false) : Json(nullptr);
    return out;
  });

  // Grades a hand's action at a node: {flop, key?, hand: two live cards, action: index}.
  r.add("postflop.grade", [](const Json& args) -> Result<Json> {
    VASKEL_TRY(f, loadFlop(args));
    VASKEL_TRY(key, keyArg(args));
    VASKEL_TRY(line, lineOfKey(*f.solution, key));
    const PostflopNode* node = nodeAt(*f.solution, line);
    if (!node) return makeError("aucune décision à ce point de la ligne", "no decision at this point of the line");
    VASKEL_TRY(hand, argCards(args, "hand"));
    if (hand.size() != 2) return argError("hand", "deux cartes attendues", "two cards expected");
    VASKEL_TRY(chosen, argInt(args, "action", 0, node->actionCount() - 1));
    // Both cards are mapped to stored suits because the node's combos are in those suits. An empty
    // result means that the hand has no figures at this node, and it is reported as an error
    // instead of being graded.
    auto figures = handFigures(*node, mapCard(hand[0], f.toStored), mapCard(hand[1], f.toStored));
    if (!figures)
      return makeError("à l’équilibre, cette main n’arrive jamais ici", "at equilibrium, this hand never gets here");
    // Grades the chosen index against the figures of this one hand, not against the average
    // strategy of the range.
    PostflopGrade g = gradePostflopAction(*figures, chosen);
    return Json{{"freq", figures->freq},
                {"ev", figures->ev},
                {"best", figures->best},
                {"reach", figures->reach},
                {"chosen", g.chosen},
                {"evLoss", g.evLoss},
                {"correct", g.correct},
                {"severity", g.severity},
                {"chosenLabel", textJson(postflopActionLabel(*f.solution, line, *node, g.chosen))},
                {"bestLabel", textJson(postflopActionLabel(*f.solution, line, *node, g.best))}};
  });
}

}  // namespace vaskel::api
