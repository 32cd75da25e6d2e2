#include "strategy/postflop/postflop_build.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/rng.h"
#include "strategy/postflop/postflop_solver.h"
#include "strategy/postflop/postflop_suits.h"

namespace vaskel {

std::vector<std::array<Card, 3>> libraryFlops() {
  std::vector<std::array<Card, 3>> canonical;
  for (int a = 0; a < kDeckSize; ++a)
    for (int b = a + 1; b < kDeckSize; ++b)
      for (int c = b + 1; c < kDeckSize; ++c) {
        CanonicalFlop f = canonicalFlop({static_cast<Card>(a), static_cast<Card>(b), static_cast<Card>(c)});
        canonical.push_back(f.cards);
      }
  std::sort(canonical.begin(), canonical.end());
  canonical.erase(std::unique(canonical.begin(), canonical.end()), canonical.end());
  const std::array<Card, 3> forced = canonicalFlop({48, 36, 16}).cards;  // AsJs6s
  Rng rng(20);
  std::vector<std::array<Card, 3>> out;
  for (const auto& [cls, count] : textureClassCounts()) {
    std::vector<std::array<Card, 3>> pool;
    for (const auto& f : canonical)
      if (flopTextureClass(f) == cls && f != forced) pool.push_back(f);
    rng.shuffle(pool);
    int taken = 0;
    if (flopTextureClass(forced) == cls) out.push_back(forced), ++taken;
    for (size_t i = 0; taken < count && i < pool.size(); ++i, ++taken) out.push_back(pool[i]);
  }
  return out;
}

void keptCards(const std::array<Card, 3>& flop, std::vector<Card>& turns, std::vector<std::pair<Card, Card>>& rivers) {
  uint32_t seed = 2166136261u;  // FNV-1a of the flop's name
  for (char ch : flopName(flop)) seed = (seed ^ static_cast<uint8_t>(ch)) * 16777619u;
  Rng rng(seed);
  CardMask board = cardBit(flop[0]) | cardBit(flop[1]) | cardBit(flop[2]);
  std::vector<Card> deck;
  for (int c = 0; c < kDeckSize; ++c)
    if (!(board & cardBit(static_cast<Card>(c)))) deck.push_back(static_cast<Card>(c));
  rng.shuffle(deck);
  turns.assign(deck.begin(), deck.begin() + kTurnsKept);
  rivers.clear();
  for (Card t : turns) {
    std::vector<Card> rest;
    for (Card c : deck)
      if (c != t) rest.push_back(c);
    rng.shuffle(rest);
    for (int i = 0; i < kRiversKept; ++i) rivers.emplace_back(t, rest[i]);
  }
}

Result<FlopSolveResult> solveFlop(const PostflopSpot& spot, const std::array<Card, 3>& flop,
                                  const std::array<std::vector<float>, 2>& w, const FlopSolveOptions& opt) {
  const auto start = std::chrono::steady_clock::now();
  auto seconds = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
  PostflopSolverConfig cfg;
  cfg.tree = postflopTreeConfig(spot);
  cfg.board.assign(flop.begin(), flop.end());
  cfg.weights = w;
  cfg.threads = opt.threads;
  cfg.suitIsomorphism = opt.suitIsomorphism;
  cfg.compactSums = opt.compactSums;
  auto made = PostflopSolver::create(cfg);
  if (!made) return made.error();
  PostflopSolver& solver = **made;

  // A check costs about one iteration, so checks aim at where the target
  // will be crossed. Exploitability falls roughly as C / t^k: k comes from
  // the last two checks (1 until there are two), the next check is 3% past
  // the predicted crossing (from one iteration to the next the figure moves
  // by a few percent either way, so aiming at the crossing itself wastes
  // checks), at least t / 25 and at most t iterations later (early slopes are
  // unreliable, so the run at most doubles between checks). While the
  // figure is still over 1.5 times the target, the slope tends to steepen
  // before the crossing, so a long extrapolation overshoots: the check then
  // goes 80% of the way to the predicted crossing, and the next, short one
  // from there.
  double pct = 100;
  int step = opt.checkEvery;
  int lastT = 0;
  double lastPct = 0;
  while (solver.iterations() < opt.maxIterations) {
    solver.run(std::min(step, opt.maxIterations - solver.iterations()));
    pct = 100 * solver.exploitability() / solver.pot();
    if (opt.progress) opt.progress(solver.iterations(), pct, seconds());
    if (pct <= opt.targetPct) break;
    const int t = solver.iterations();
    double k = 1;
    if (lastT > 0 && lastPct > pct) k = std::clamp(std::log(lastPct / pct) / std::log(static_cast<double>(t) / lastT), 0.5, 4.0);
    const double predicted = opt.targetPct > 0 ? t * std::pow(pct / opt.targetPct, 1 / k) : 2.0 * t;
    const double aim = pct > 1.5 * opt.targetPct ? t + 0.8 * (predicted - t) : 1.03 * predicted;
    step = std::clamp(static_cast<int>(std::ceil(aim - t)), std::max(1, t / 25), t);
    lastT = t;
    lastPct = pct;
  }
  FlopSolveResult out;
  out.seconds = seconds();
  out.solverBytes = solver.memoryBytes();
  out.boards = solver.boardCounts();

  FlopSolution& s = out.solution;
  s.spot = &spot;
  s.board = flop;
  const CardMask board = cardBit(flop[0]) | cardBit(flop[1]) | cardBit(flop[2]);
  for (int p = 0; p < 2; ++p)
    for (int k = 0; k < kComboCount; ++k) {
      const auto [a, b] = comboCardsOf(k);
      if (w[p][k] > 0 && !(board & (cardBit(a) | cardBit(b)))) s.hands[p].push_back(static_cast<uint16_t>(k));
    }
  PostflopExtractRequest req;
  keptCards(flop, req.turns, req.rivers);
  req.minLineReach = opt.minLineReach;
  req.minReach = opt.minReach;
  s.nodes = solver.extract(req);
  s.index();

  PostflopFlopEntry& m = s.meta;
  m.spot = spot.id;
  m.flop = flopName(flop);
  m.cls = flopTextureClass(flop);
  m.iters = solver.iterations();
  m.exploit = pct;
  m.pot = spot.pot;
  m.stack = spot.stack;
  m.valueOOP = solver.values()[0];
  m.nodes = static_cast<int>(s.nodes.size());
  for (Card t : req.turns) m.turns.push_back(t);
  for (const auto& [t, r] : req.rivers) m.rivers.emplace_back(t, r);
  return out;
}

}  // namespace vaskel
