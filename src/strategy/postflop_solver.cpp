// Traversals of the postflop solver: DCFR training, best response,
// evaluation, and the extraction of the stored nodes.
#include "strategy/postflop_solver.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "strategy/postflop_solver_scratch.h"

namespace vaskel {

namespace {

// Regret matching over A actions stored action-major (a * H + h): positive
// parts normalised per hand, uniform where none is positive. Also turns
// strategy sums into the average strategy.
void matchRegrets(const float* R, int A, int H, float* const* sigma, float* norm) {
  for (int h = 0; h < H; ++h) norm[h] = std::max(R[h], 0.0f);
  for (int a = 1; a < A; ++a) {
    const float* r = R + static_cast<size_t>(a) * H;
    for (int h = 0; h < H; ++h) norm[h] += std::max(r[h], 0.0f);
  }
  const float uniform = 1.0f / static_cast<float>(A);
  // A zero left here marks the hands without a positive entry, which get the uniform strategy
  // below. Regrets 3, -1 and 1 sum to 4 and give 0.75, 0 and 0.25.
  for (int h = 0; h < H; ++h) norm[h] = norm[h] > 0 ? 1.0f / norm[h] : 0.0f;
  for (int a = 0; a < A; ++a) {
    const float* r = R + static_cast<size_t>(a) * H;
    float* s = sigma[a];
    for (int h = 0; h < H; ++h) s[h] = norm[h] > 0 ? std::max(r[h], 0.0f) * norm[h] : uniform;
  }
}

bool anyPositive(const float* v, int n) {
  float m = 0;
  for (int i = 0; i < n; ++i) m = std::max(m, v[i]);
  return m > 0;
}

}  // namespace

// Values an all-in called before the river. With four board cards it sums a showdown sweep over
// the stored runouts, whose entries index the hands of this board; with three it uses the equity
// matrix. met is scratch for H floats and is filled only in the flop case.
void PostflopSolver::runoutValues(const PostflopTreeNode& node, const Board& B, int p, const float* oppReach, float* cfv,
                                  float* met) {
  const int o = 1 - p;
  const Hands& mine = B.hands[p];
  const int H = mine.size();
  const float pot = static_cast<float>(node.pot);
  const float inv = static_cast<float>(node.invested[p]);
  std::fill(cfv, cfv + H, 0.0f);
  if (B.count == 4) {
    for (const Runout& r : B.runouts)
      addShowdownValues(r.sorted[p].data(), static_cast<int>(r.sorted[p].size()), r.sorted[o].data(),
                        static_cast<int>(r.sorted[o].size()), oppReach, mine.same.data(), pot, inv, B.chanceScale, cfv);
    return;
  }
  // Flop all-in: the equity matrix gives OOP's share against each IP hand.
  const Hands& theirs = B.hands[o];
  // Rows of the matrix are player 0's hands and columns player 1's. Pairs that share a card must
  // hold zero, since met leaves them out but the row sums do not.
  const int H0 = B.hands[0].size(), H1 = B.hands[1].size();
  foldValues(mine.c1.data(), mine.c2.data(), mine.same.data(), H, theirs.c1.data(), theirs.c2.data(), oppReach,
             theirs.size(), 1.0f, met);
  if (p == 0) {
    for (int h = 0; h < H0; ++h) {
      const float* row = equity_.data() + static_cast<size_t>(h) * H1;
      float acc = 0;
      for (int k = 0; k < H1; ++k) acc += row[k] * oppReach[k];
      cfv[h] = pot * acc - inv * met[h];
    }
  } else {
    // Walks the matrix row by row, in memory order, so cfv first gathers player 0's share against
    // each column hand.
    for (int h = 0; h < H0; ++h) {
      const float r = oppReach[h];
      if (r == 0) continue;
      const float* row = equity_.data() + static_cast<size_t>(h) * H1;
      for (int k = 0; k < H1; ++k) cfv[k] += row[k] * r;
    }
    // Player 1 owns the rest of the pot: pot * (met - share) - inv * met, rearranged. With pot 12,
    // inv 5, met 1 and share 0.4 both forms give 2.2.
    for (int k = 0; k < H1; ++k) cfv[k] = (pot - inv) * met[k] - pot * cfv[k];
  }
}

// Solves one child board per representative card and reuses its values for the cards equivalent to
// it by suit. Hand vectors are re-indexed on the way down through fromParent, and scattered back
// to the parent's indices on the way up.
template <PostflopSolver::Mode M>
void PostflopSolver::chance(int n, int b, int p, const float* oppReach, const float* ownReach, float* cfv, int worker,
                            int depth) {
  const Board& B = boards_[b];
  const int o = 1 - p;
  const int child = tree_.nodes[n].children[0];
  const int H = B.hands[p].size();
  std::fill(cfv, cfv + H, 0.0f);

  auto runRep = [&](int k, int w, float* parentOut) {
    Scratch& s = *scratch_[w];
    const Board& C = boards_[B.reps[k].board];
    float* childOpp = s.at(depth, kSlotChildOpp);
    float* childCfv = s.at(depth, kSlotChildCfv);
    float* childOwn = nullptr;
    const Hands& co = C.hands[o];
    for (int j = 0; j < co.size(); ++j) childOpp[j] = oppReach[co.fromParent[j]];
    const Hands& cp = C.hands[p];
    if constexpr (M == Mode::Extract) {
      childOwn = s.at(depth, kSlotChildOwn);
      for (int j = 0; j < cp.size(); ++j) childOwn[j] = ownReach[cp.fromParent[j]];
    }
    walk<M>(child, B.reps[k].board, p, childOpp, childOwn, childCfv, w, depth + 1);
    // Parent hands that have no counterpart on the child board keep this zero; without the fill
    // they would show values left from an earlier card.
    std::fill(parentOut, parentOut + H, 0.0f);
    for (int j = 0; j < cp.size(); ++j) parentOut[cp.fromParent[j]] = childCfv[j];
  };
  auto addImages = [&](int k, const float* scattered) {
    for (const NextCard& nc : B.reps[k].cards) {
      // An empty map means the card leaves hand indices as they are; otherwise map[h] is the hand
      // whose solved value stands for h under this card.
      if (nc.map[p].empty()) {
        for (int h = 0; h < H; ++h) cfv[h] += scattered[h];
      } else {
        const uint16_t* m = nc.map[p].data();
        for (int h = 0; h < H; ++h) cfv[h] += scattered[m[h]];
      }
    }
  };

  // The first street's deal and the deals below it run their cards on the
  // pool; each loop's results land in buffers of its own (the root's, or
  // those of the worker running the turn), summed in card order afterwards.
  const int reps = static_cast<int>(B.reps.size());
  const bool parallel = pool_->size() > 1 && reps > 1 && (b == 0 || B.parent == 0);
  if (parallel) {
    float* out = b == 0 ? repOut_.data() : scratch_[worker]->deal.data();
    // Results are placed by card k, not by worker, so the sum below runs in a fixed order and its
    // rounding does not depend on scheduling.
    pool_->parallelFor(reps, [&](int k, int w) { runRep(k, w, out + static_cast<size_t>(k) * kScratchStride); });
    for (int k = 0; k < reps; ++k) addImages(k, out + static_cast<size_t>(k) * kScratchStride);
  } else {
    float* temp = scratch_[worker]->at(depth, kSlotTemp);
    for (int k = 0; k < reps; ++k) {
      runRep(k, worker, temp);
      addImages(k, temp);
    }
  }
  for (int h = 0; h < H; ++h) cfv[h] *= B.chanceScale;
}

// Writes to cfv the counterfactual value of each of p's hands against oppReach, which already
// carries the opponent's range weights. Train follows current regrets and updates the tables, Eval
// and Extract play the average strategy, and Best maximises against it. ownReach is read only in
// Extract. Buffers belong to one depth, so a child call at depth + 1 cannot overwrite its
// parent's.
template <PostflopSolver::Mode M>
void PostflopSolver::walk(int n, int b, int p, const float* oppReach, const float* ownReach, float* cfv, int worker,
                          int depth) {
  const PostflopTreeNode& node = tree_.nodes[n];
  const Board& B = boards_[b];
  const int o = 1 - p;
  const Hands& mine = B.hands[p];
  const Hands& theirs = B.hands[o];
  const int Hp = mine.size(), Ho = theirs.size();

  switch (node.kind) {
    case PostflopNodeKind::Fold: {
      // The pot includes p's own chips, so the winner nets pot - invested. If the spot pot is 6
      // and a bet of 2 is folded to, the pot is 8: the bettor gets 6, the folder 0.
      const float payoff = static_cast<float>(node.player == p ? -node.invested[p] : node.pot - node.invested[p]);
      foldValues(mine.c1.data(), mine.c2.data(), mine.same.data(), Hp, theirs.c1.data(), theirs.c2.data(), oppReach,
                 Ho, payoff, cfv);
      return;
    }
    case PostflopNodeKind::Showdown:
      if (B.count == 5) {
        std::fill(cfv, cfv + Hp, 0.0f);
        addShowdownValues(B.sorted[p].data(), Hp, B.sorted[o].data(), Ho, oppReach, mine.same.data(),
                          static_cast<float>(node.pot), static_cast<float>(node.invested[p]), 1.0f, cfv);
      } else {
        runoutValues(node, B, p, oppReach, cfv, scratch_[worker]->at(depth, kSlotNorm));
      }
      return;
    case PostflopNodeKind::Chance:
      chance<M>(n, b, p, oppReach, ownReach, cfv, worker, depth);
      return;
    case PostflopNodeKind::Decision:
      break;
  }

  Scratch& s = *scratch_[worker];
  const int A = node.actionCount;
  const size_t off = B.offset[streetIndex_[n]];
  float* cfvA[3] = {s.at(depth, kSlotCfv), s.at(depth, kSlotCfv + 1), s.at(depth, kSlotCfv + 2)};
  float* reachA[3] = {s.at(depth, kSlotReach), s.at(depth, kSlotReach + 1), s.at(depth, kSlotReach + 2)};
  float* sigma[3] = {s.at(depth, kSlotSigma), s.at(depth, kSlotSigma + 1), s.at(depth, kSlotSigma + 2)};
  float* norm = s.at(depth, kSlotNorm);

  if (node.player == p) {
    const int H = Hp;
    float* R = regret_.data() + off;
    if constexpr (M == Mode::Train) matchRegrets(R, A, H, sigma, norm);
    // Best computes no strategy here, because p's own choice is the maximum over actions below.
    if constexpr (M == Mode::Eval || M == Mode::Extract) matchRegrets(avg_.data() + off, A, H, sigma, norm);
    // Folding and calling into a river showdown meet the same opponent
    // hands: the call's sweep also gives what the fold is worth.
    int fold = -1;
    float* met = nullptr;
    // The fold may come before the call in the action order, so a river fold is only noted in this
    // loop and valued after it.
    for (int a = 0; a < A; ++a) {
      const PostflopTreeNode& next = tree_.nodes[node.children[a]];
      if (next.kind == PostflopNodeKind::Fold && B.count == 5) {
        fold = a;
        continue;
      }
      const float* childOwn = nullptr;
      if constexpr (M == Mode::Extract) {
        for (int h = 0; h < H; ++h) reachA[a][h] = ownReach[h] * sigma[a][h];
        childOwn = reachA[a];
      }
      if (next.kind == PostflopNodeKind::Showdown && B.count == 5) {
        met = s.at(depth, kSlotTemp);
        std::fill(cfvA[a], cfvA[a] + H, 0.0f);
        addShowdownValues(B.sorted[p].data(), H, B.sorted[o].data(), Ho, oppReach, mine.same.data(),
                          static_cast<float>(next.pot), static_cast<float>(next.invested[p]), 1.0f, cfvA[a], met);
        continue;
      }
      walk<M>(node.children[a], b, p, oppReach, childOwn, cfvA[a], worker, depth + 1);
    }
    if (fold >= 0) {
      const PostflopTreeNode& f = tree_.nodes[node.children[fold]];
      const float payoff = static_cast<float>(-f.invested[p]);
      if (met) {
        for (int h = 0; h < H; ++h) cfvA[fold][h] = payoff * met[h];
      } else {
        foldValues(mine.c1.data(), mine.c2.data(), mine.same.data(), H, theirs.c1.data(), theirs.c2.data(), oppReach,
                   Ho, payoff, cfvA[fold]);
      }
    }
    if constexpr (M == Mode::Best) {
      // The maximum is taken hand by hand, since p may pick a different action with every hand.
      std::memcpy(cfv, cfvA[0], sizeof(float) * H);
      for (int a = 1; a < A; ++a)
        for (int h = 0; h < H; ++h) cfv[h] = std::max(cfv[h], cfvA[a][h]);
      return;
    }
    for (int h = 0; h < H; ++h) cfv[h] = sigma[0][h] * cfvA[0][h];
    for (int a = 1; a < A; ++a)
      for (int h = 0; h < H; ++h) cfv[h] += sigma[a][h] * cfvA[a][h];
    if constexpr (M == Mode::Train) {
      const float pos = posScale_, neg = negScale_;
      for (int a = 0; a < A; ++a) {
        float* r = R + static_cast<size_t>(a) * H;
        const float* v = cfvA[a];
        // The old regret is discounted first, by its own sign, and then the gain over the node
        // value is added. With pos and neg at 0.5 and a gain of -1, a regret of 4 becomes 1 and
        // one of -4 becomes -3.
        for (int h = 0; h < H; ++h) r[h] = r[h] * (r[h] > 0 ? pos : neg) + (v[h] - cfv[h]);
      }
    }
    if constexpr (M == Mode::Extract) {
      // Records are created before the traversal starts, so workers running in parallel only look
      // them up and never change the map's structure.
      auto it = records_.find(recordKey(n, b));
      if (it == records_.end()) return;
      Record& rec = it->second;
      // The strategy is already computed, so norm is free to take the opponent mass each hand can
      // meet.
      foldValues(mine.c1.data(), mine.c2.data(), mine.same.data(), H, theirs.c1.data(), theirs.c2.data(), oppReach, Ho,
                 1.0f, norm);
      rec.reach.assign(ownReach, ownReach + H);
      rec.strat.resize(static_cast<size_t>(A) * H);
      rec.ev.resize(static_cast<size_t>(A) * H);
      double mass = 0;
      // Own reach starts at 1 in traverse, so p's range weight has to be multiplied in here; the
      // opponent's is already inside norm.
      for (int h = 0; h < H; ++h) mass += static_cast<double>(mine.weight[h]) * ownReach[h] * norm[h];
      rec.prob = B.pairs > 0 ? mass / B.pairs : 0;
      for (int a = 0; a < A; ++a)
        for (int h = 0; h < H; ++h) {
          rec.strat[static_cast<size_t>(a) * H + h] = sigma[a][h];
          // Dividing by the opponent mass turns a counterfactual value into big blinds per
          // matchup: 3 over a mass of 0.5 is 6. Hands that meet practically nobody get 0 instead
          // of a division by almost zero.
          rec.ev[static_cast<size_t>(a) * H + h] = norm[h] > 1e-12f ? cfvA[a][h] / norm[h] : 0.0f;
        }
    }
    return;
  }

  // The opponent acts: his reach splits over his actions.
  const int H = Ho;
  // The average strategy is updated on the opponent's nodes because oppReach, the weight it needs,
  // is at hand there. A pass for p thus trains p's regrets and the other player's sums.
  if constexpr (M == Mode::Train) {
    matchRegrets(regret_.data() + off, A, H, sigma, norm);
    float* S = avg_.data() + off;
    const float keep = avgScale_;
    for (int a = 0; a < A; ++a) {
      float* sa = S + static_cast<size_t>(a) * H;
      for (int h = 0; h < H; ++h) sa[h] = sa[h] * keep + oppReach[h] * sigma[a][h];
    }
  } else {
    matchRegrets(avg_.data() + off, A, H, sigma, norm);
  }
  std::fill(cfv, cfv + Hp, 0.0f);
  for (int a = 0; a < A; ++a) {
    for (int h = 0; h < H; ++h) reachA[a][h] = oppReach[h] * sigma[a][h];
    // Values are linear in the opponent's reach, so a branch he never takes adds zero. Skipping it
    // also leaves its regrets and sums undiscounted in Train, and its records empty in Extract.
    if (!anyPositive(reachA[a], H)) continue;
    walk<M>(node.children[a], b, p, reachA[a], ownReach, cfvA[0], worker, depth + 1);
    // A plain sum is right: the action probabilities are already inside the reach passed down.
    for (int h = 0; h < Hp; ++h) cfv[h] += cfvA[0][h];
  }
}

// Averages the root values over p's range weights and divides by the root's pairs, giving p's
// expected big blinds, or 0 when no pair is possible.
template <PostflopSolver::Mode M>
double PostflopSolver::traverse(int p) {
  const Board& root = boards_[0];
  const int o = 1 - p;
  std::vector<float> cfv(kScratchStride), own(root.hands[p].size(), 1.0f);
  walk<M>(0, 0, p, root.hands[o].weight.data(), own.data(), cfv.data(), 0, 0);
  double v = 0;
  for (int h = 0; h < root.hands[p].size(); ++h) v += static_cast<double>(root.hands[p].weight[h]) * cfv[h];
  return root.pairs > 0 ? v / root.pairs : 0;
}

void PostflopSolver::run(int k) {
  // Discounted CFR, alpha 1.5, beta 0, gamma 2: before iteration t adds to
  // them, positive regrets are scaled by (t-1)^1.5 / ((t-1)^1.5 + 1), negative
  // ones by 1/2, and strategy sums by ((t-1) / t)^2.
  for (int i = 0; i < k; ++i) {
    ++iter_;
    // The first iteration has t1 = 0, so the positive regret and average scales are 0; the second
    // gets 0.5 and 0.25. iter_ persists, so two calls of run(10) continue like one run(20).
    const double t1 = iter_ - 1;
    const double a = std::pow(t1, 1.5);
    posScale_ = static_cast<float>(a / (a + 1));
    negScale_ = 0.5f;
    avgScale_ = static_cast<float>((t1 / iter_) * (t1 / iter_));
    traverse<Mode::Train>(0);
    // The second pass already plays against the regrets player 0 has just updated, so the two
    // players alternate within an iteration.
    traverse<Mode::Train>(1);
  }
}

std::array<double, 2> PostflopSolver::values() { return {traverse<Mode::Eval>(0), traverse<Mode::Eval>(1)}; }

// The payoffs of both players add up to the starting pot, so two best responses can exceed it only
// by what the strategies give away. With pot 5.5 and best responses of 3.0 and 2.7 the result is
// 0.1 BB per player.
double PostflopSolver::exploitability() {
  return (traverse<Mode::Best>(0) + traverse<Mode::Best>(1) - tree_.cfg.pot) / 2;
}

// ---- extraction ---------------------------------------------------------------

namespace {

// The slashes keep a card number apart from the single-digit action indices around it in a node
// key.
std::string cardKey(Card c) {
  std::string s(1, '/');
  s += std::to_string(c);
  s += '/';
  return s;
}

SuitPerm compose(const SuitPerm& outer, const SuitPerm& inner) {  // outer after inner
  SuitPerm r{};
  for (int s = 0; s < 4; ++s) r[s] = outer[inner[s]];
  return r;
}

}  // namespace

// Works in three steps: reserve a record for each decision node on the requested boards, fill them
// with one Extract traversal per player, then emit them under their real cards. Cards that cannot
// be dealt are skipped.
std::vector<PostflopNode> PostflopSolver::extract(const PostflopExtractRequest& req) {
  records_.clear();
  std::vector<int> wanted{0};
  auto findNext = [&](int b, Card c, int* rep) -> const NextCard* {
    for (size_t k = 0; k < boards_[b].reps.size(); ++k)
      for (const NextCard& nc : boards_[b].reps[k].cards)
        if (nc.card == c) {
          *rep = static_cast<int>(k);
          return &nc;
        }
    return nullptr;
  };
  if (boards_[0].count < 5) {
    for (Card t : req.turns) {
      int k;
      if (boards_[0].count == 3 && findNext(0, t, &k)) wanted.push_back(boards_[0].reps[k].board);
    }
    for (const auto& [t, r] : req.rivers) {
      int turnBoard = 0;
      Card river = r;
      if (boards_[0].count == 3) {
        int k;
        const NextCard* nc = findNext(0, t, &k);
        if (!nc) continue;
        turnBoard = boards_[0].reps[k].board;
        // The river is named alongside the real turn, but the solved board holds the
        // representative turn, so the river must go through the same suit change. perm leads from
        // representative to real, hence the inverse.
        river = mapCard(r, inversePerm(suitPermutations()[nc->perm]));
      }
      int k2;
      if (findNext(turnBoard, river, &k2)) wanted.push_back(boards_[turnBoard].reps[k2].board);
    }
  }
  // Two requested cards can share a representative and list a board twice; emplace then keeps the
  // first record.
  for (int b : wanted)
    for (size_t n = 0; n < tree_.nodes.size(); ++n)
      if (tree_.nodes[n].kind == PostflopNodeKind::Decision && tree_.nodes[n].street == boards_[b].street)
        records_.emplace(recordKey(static_cast<int>(n), b), Record{});
  // Each traversal fills only the nodes where its own player acts, so both are needed.
  traverse<Mode::Extract>(0);
  traverse<Mode::Extract>(1);

  std::vector<PostflopNode> out;
  emit(0, 0, suitPermutations()[0], kNoCard, "", req, out);
  records_.clear();
  return out;
}

// Goes down the tree depth first and appends parents before children. b is the solved board, while
// key and realTurn follow the cards as requested.
void PostflopSolver::emit(int n, int b, const SuitPerm& toRep, Card realTurn, const std::string& key,
                          const PostflopExtractRequest& req, std::vector<PostflopNode>& out) {
  const PostflopTreeNode& node = tree_.nodes[n];
  const Board& B = boards_[b];
  if (node.kind == PostflopNodeKind::Chance) {
    // Cards are named in the real frame; toRep takes them to the solved one.
    auto descend = [&](Card real, Card turn) {
      const Card inRep = mapCard(real, toRep);
      for (const Rep& rep : B.reps)
        for (const NextCard& nc : rep.cards)
          if (nc.card == inRep) {
            // Suits first go through the mapping built so far, then through the one of this deal;
            // the reverse order would name the wrong cards below.
            const SuitPerm next = compose(inversePerm(suitPermutations()[nc.perm]), toRep);
            emit(node.children[0], rep.board, next, turn, key + cardKey(real), req, out);
            return;
          }
    };
    std::vector<Card> cards;
    if (B.count == 3) {
      // The descent starts from req.turns alone, so a river request from the flop appears only if
      // its turn is requested too.
      cards = req.turns;
    } else if (B.count == 4) {
      for (const auto& [t, r] : req.rivers)
        if (boards_[0].count == 4 || t == realTurn) cards.push_back(r);
    }
    std::sort(cards.begin(), cards.end());
    cards.erase(std::unique(cards.begin(), cards.end()), cards.end());
    for (Card c : cards) descend(c, B.count == 3 ? c : realTurn);
    return;
  }
  if (node.kind != PostflopNodeKind::Decision) return;
  auto it = records_.find(recordKey(n, b));
  if (it == records_.end()) return;
  // Returning below drops the whole subtree, since the children are emitted at the end. The root
  // may have zero probability, provided minProb allows it.
  const Record& rec = it->second;
  // A node the opponent never reaches was not visited: nothing to store.
  if (rec.reach.empty() || rec.prob < req.minProb || (rec.prob <= 0 && n != 0)) return;

  PostflopNode pn;
  pn.key = key;
  pn.player = node.player;
  pn.street = node.street;
  const int A = node.actionCount;
  for (int a = 0; a < A; ++a) {
    pn.actions.push_back(node.actions[a]);
    pn.amounts.push_back(node.amounts[a]);
  }
  pn.prob = static_cast<float>(rec.prob);
  const Hands& hands = B.hands[node.player];
  const int H = hands.size();
  const SuitPerm toReal = inversePerm(toRep);
  std::vector<std::pair<uint16_t, int>> present;
  for (int h = 0; h < H; ++h) {
    // Zero reach is dropped even when minReach is 0.
    if (rec.reach[h] <= 0 || rec.reach[h] < req.minReach) continue;
    int real = comboIndex(mapCard(hands.c1[h], toReal), mapCard(hands.c2[h], toReal));
    present.emplace_back(static_cast<uint16_t>(real), h);
  }
  // Renaming suits scrambles the order, so hands are sorted by real combo index, with h kept to
  // find their record entries.
  std::sort(present.begin(), present.end());
  for (const auto& [combo, h] : present) {
    pn.combos.push_back(combo);
    pn.reach.push_back(rec.reach[h]);
    for (int a = 0; a < A; ++a) {
      // The output is grouped by hand, A values per combo, whereas the record is grouped by
      // action.
      pn.strat.push_back(rec.strat[static_cast<size_t>(a) * H + h]);
      pn.ev.push_back(rec.ev[static_cast<size_t>(a) * H + h]);
    }
  }
  out.push_back(std::move(pn));
  for (int a = 0; a < A; ++a) emit(node.children[a], b, toRep, realTurn, key + static_cast<char>('0' + a), req, out);
}

}  // namespace vaskel
