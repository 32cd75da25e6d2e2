/*
 * Values and solves a shove game in which the first call ends the hand, so a shove's EV is one
 * pass over the callers in order. The one-class EV and the solver share that walk, and callers
 * with equal posts share one range. The solver alternates best responses, calls first and then the
 * push, and measures its reported EVs against the snapped calls. Cached results are immutable and
 * shared, with a mutex around the map but not around the solve.
 */
#include "strategy/pushfold/pushfold.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include <fmt/format.h>

#include "core/equity.h"
#include "core/class_sums.h"

namespace vaskel {

// ---- spots ------------------------------------------------------------------

PushFoldSpot pushFoldSpot(double stack, int position, int players, double ante) {
  PushFoldSpot s;
  s.stack = stack;
  if (position < 0 || players == 2) {
    s.pusherPost = 0.5;
    s.callerPosts = {1};
  } else {
    s.callerPosts.assign(position, 0.0);
    s.callerPosts.push_back(0.5);
    s.callerPosts.push_back(1);
  }
  s.dead = 1.5 + ante;
  return s;
}

Result<PushFoldSpot> pushSpotFromHand(const TableView& hand, int chair) {
  if (!occupied(hand, chair))
    return makeError("push/fold : siège " + std::to_string(chair) + " vide ou absent",
                     "push/fold: seat " + std::to_string(chair) + " is empty or missing");
  // Written as a negation so that a NaN blind is refused too; the divisions below rely on a
  // positive value.
  if (!(hand.bb > 0)) return makeError("push/fold : grosse blinde nulle", "push/fold: the big blind is zero");
  const std::vector<int> order = preflopOrder(hand);
  const SeatView& me = *hand.seats[chair];
  PushFoldSpot s;
  double own = me.stack + me.bet, largest = 0;
  bool after = false;
  for (int c : order) {
    if (c == chair) {
      after = true;
      continue;
    }
    const SeatView& o = *hand.seats[c];
    if (!after || o.folded) continue;
    s.callerPosts.push_back(o.bet / hand.bb);
    largest = std::max(largest, o.stack + o.bet);
  }
  // The shover can lose no more than the largest total behind: 2200 against 3000 at a blind of 100
  // gives 22. With no caller, largest is still 0, so own is used instead.
  s.stack = (s.callerPosts.empty() ? own : std::min(own, largest)) / hand.bb;
  s.pusherPost = me.bet / hand.bb;
  s.dead = potTotal(hand) / hand.bb;
  return s;
}

Status checkSpot(const PushFoldSpot& s) {
  auto finite = [](double v) { return std::isfinite(v); };
  // Finiteness comes first because comparisons with NaN are false, so a NaN post would slip
  // through the range tests below.
  if (!finite(s.stack) || !finite(s.pusherPost) || !finite(s.dead) ||
      !std::all_of(s.callerPosts.begin(), s.callerPosts.end(), finite))
    return makeError("push/fold : montant non numérique", "push/fold: an amount is not a number");
  if (!(s.stack > 0)) return makeError("push/fold : le tapis doit être positif", "push/fold: the stack must be positive");
  if (s.callerPosts.empty() || s.callerPosts.size() > 9)
    return makeError("push/fold : 1 à 9 joueurs derrière", "push/fold: 1 to 9 players behind");
  if (s.pusherPost < 0 || s.dead < 0 ||
      std::any_of(s.callerPosts.begin(), s.callerPosts.end(), [](double p) { return p < 0; }))
    return makeError("push/fold : mise ou pot négatif", "push/fold: a negative post or pot");
  if (s.stack > kMaxPushFoldBB || s.dead > kMaxPushFoldBB)
    return makeError("push/fold : montant au-delà de 1 000 000 BB", "push/fold: an amount above 1,000,000 BB");
  if (s.pusherPost > s.stack ||
      std::any_of(s.callerPosts.begin(), s.callerPosts.end(), [&](double p) { return p > s.stack; }))
    return makeError("push/fold : une mise dépasse le tapis effectif",
                     "push/fold: a post exceeds the effective stack");
  return okStatus();
}

// ---- EVs --------------------------------------------------------------------

namespace {

double potIfCalled(const PushFoldSpot& s, int caller) {
  // Both players end with a full stack in the pot, so their posts, already in dead, are removed
  // first. At 10 BB on the button with the small blind calling: 1.5 - 0 - 0.5 + 20 = 21.
  return s.dead - s.pusherPost - s.callerPosts[caller] + 2 * s.stack;
}

// The shove's EV walk, given each caller's share u and the shover's equity
// against his range.
template <class ShareEq>
double pushEvWalk(const PushFoldSpot& s, ShareEq shareEq) {
  // still is the chance that everyone so far has folded. Heads-up at 10 BB with u = 0.5 and eq =
  // 0.4, the call adds 0.5 * (0.4 * 20 - 9.5) = -0.75 and the fold 0.5 * 1.5 = 0.75, so the shove
  // breaks even.
  double still = 1, ev = 0;
  const double risk = s.stack - s.pusherPost;
  for (int p = 0; p < static_cast<int>(s.callerPosts.size()); ++p) {
    auto [u, eq] = shareEq(p);
    if (u > 0) {
      ev += still * u * (eq * potIfCalled(s, p) - risk);
      still *= 1 - u;
    }
  }
  return ev + still * s.dead;
}

// Distinct post values in order of first appearance, and each caller's group.
struct PostGroups {
  std::vector<int> first;    // first caller of each group
  std::vector<int> groupOf;  // per caller
};

PostGroups postGroups(const PushFoldSpot& s) {
  // Pot and cost depend on the caller only through his post, so one range per distinct post is
  // enough. Posts {0, 0, 0.5, 1} give first {0, 2, 3} and groupOf {0, 0, 1, 2}.
  PostGroups g;
  for (int p = 0; p < static_cast<int>(s.callerPosts.size()); ++p) {
    int found = -1;
    for (int k = 0; k < static_cast<int>(g.first.size()); ++k)
      if (s.callerPosts[g.first[k]] == s.callerPosts[p]) found = k;
    if (found < 0) {
      found = static_cast<int>(g.first.size());
      g.first.push_back(p);
    }
    g.groupOf.push_back(found);
  }
  return g;
}

}  // namespace

double callShare(int cls, const Range& range) {
  // The row counts leave out hands blocked by the holder's cards: AKs against QQ+ faces 3 AA, 3 KK
  // and 6 QQ out of 1225.
  const float* pc = pairCountRow(cls);
  double num = 0;
  for (int l = 0; l < kClassCount; ++l)
    if (range[l] > 0) num += static_cast<double>(range[l]) * pc[l];
  return num / pairTotal(cls);
}

double pushEv(int cls, const PushFoldSpot& spot, const std::vector<Range>& calls) {
  const Range* last = nullptr;
  double u = 0, eq = 0.5;
  return pushEvWalk(spot, [&](int p) {
    const Range& r = calls[p];
    // Neighbouring callers with equal ranges reuse the last share and equity. The 0.5 for an empty
    // range never counts, since the walk skips a share of 0.
    if (!last || (last != &r && r != *last)) {
      u = callShare(cls, r);
      eq = u > 0 ? equityVsRange(cls, r) : 0.5;
    }
    last = &r;
    return std::pair{u, eq};
  });
}

double callEvVsPush(int cls, const PushFoldSpot& spot, int caller, const Range& push) {
  return equityVsRange(cls, push) * potIfCalled(spot, caller) - (spot.stack - spot.callerPosts[caller]);
}

std::vector<Range> bestResponseCalls(const PushFoldSpot& spot, const Range& push) {
  ClassSums sums;
  classSumsOf(push, &sums);
  PostGroups g = postGroups(spot);
  std::vector<Range> byGroup(g.first.size());
  for (size_t k = 0; k < g.first.size(); ++k) {
    const int p = g.first[k];
    const double pot = potIfCalled(spot, p), cost = spot.stack - spot.callerPosts[p];
    for (int c = 0; c < kClassCount; ++c) byGroup[k][c] = equityOf(sums, c) * pot - cost > 0 ? 1.0f : 0.0f;
  }
  std::vector<Range> out;
  for (int grp : g.groupOf) out.push_back(byGroup[grp]);
  return out;
}

double pushEvVsBestResponse(int cls, const PushFoldSpot& spot, const Range& push) {
  return pushEv(cls, spot, bestResponseCalls(spot, push));
}

// ---- solver -----------------------------------------------------------------

void snapRange(Range& r) {
  // Both comparisons are strict: exactly 0.9f and 0.1f stay as they are.
  for (float& w : r) {
    if (w > kSnapHigh) w = 1;
    else if (w < kSnapLow) w = 0;
  }
}

namespace {

// EV of shoving every class; shareEq(group, class) gives a caller group's
// call share and the shover's equity against it.
template <class ShareEq>
void pushEvs(const PushFoldSpot& spot, const PostGroups& g, ShareEq shareEq, std::array<double, kClassCount>& ev) {
  for (int c = 0; c < kClassCount; ++c)
    ev[c] = pushEvWalk(spot, [&](int p) { return shareEq(g.groupOf[p], c); });
}

}  // namespace

PushFoldResult solvePushFold(const PushFoldSpot& spot, int iterations) {
  const PostGroups g = postGroups(spot);
  const int groups = static_cast<int>(g.first.size());
  AveragedRange push(0.5);
  std::vector<AveragedRange> call(groups, AveragedRange(0.2));

  std::array<double, kClassCount> ev;
  ClassSet best;
  for (int k = 0; k < iterations; ++k) {
    // Steps of 1/2, 1/3, 1/4 and so on are those of a running average, in which the starting range
    // weighs as much as each later best response.
    const double m = 1.0 / (k + 2);
    for (int grp = 0; grp < groups; ++grp) {
      const int p = g.first[grp];
      const double pot = potIfCalled(spot, p), cost = spot.stack - spot.callerPosts[p];
      best.clear();
      for (int c = 0; c < kClassCount; ++c)
        if (push.equity(c) * pot - cost > 0) best.add(c);
      call[grp].blend(best, m);
    }
    // The push answers the calls just blended in this iteration, while the calls above answered
    // the push of the previous one.
    pushEvs(spot, g, [&](int grp, int c) { return std::pair{call[grp].share(c), call[grp].equity(c)}; }, ev);
    best.clear();
    for (int c = 0; c < kClassCount; ++c)
      if (ev[c] > 0) best.add(c);
    push.blend(best, m);
  }

  PushFoldResult r;
  r.push = push.range();
  snapRange(r.push);
  std::vector<Range> groupRanges(groups);
  std::vector<ClassSums> finalSums(groups);
  for (int grp = 0; grp < groups; ++grp) {
    groupRanges[grp] = call[grp].range();
    snapRange(groupRanges[grp]);
    // The sums are rebuilt from the snapped range so that evPush matches the calls being returned,
    // not the unsnapped averages.
    classSumsOf(groupRanges[grp], &finalSums[grp]);
  }
  for (int grp : g.groupOf) r.calls.push_back(groupRanges[grp]);
  pushEvs(spot, g,
          [&](int grp, int c) { return std::pair{shareOf(finalSums[grp], c), equityOf(finalSums[grp], c)}; },
          r.evPush);
  return r;
}

double pushFoldExploitability(const PushFoldSpot& spot, const PushFoldResult& r) {
  auto weight = [](int c) { return handClass(c).comboCount() / static_cast<double>(kComboCount); };
  double pusherGain = 0;
  // A class's loss is its best EV, shoving or folding, minus the EV at its actual frequency: an EV
  // of 0.2 shoved at 0.75 gives up 0.2 - 0.15 = 0.05.
  for (int c = 0; c < kClassCount; ++c) pusherGain += weight(c) * (std::max(0.0, r.evPush[c]) - r.push[c] * r.evPush[c]);
  double worst = pusherGain;
  const double reach = rangeWidth(r.push);
  double stillFolded = 1;  // chance that the callers before this one folded
  ClassSums sums;
  classSumsOf(r.push, &sums);
  for (size_t p = 0; p < spot.callerPosts.size(); ++p) {
    const double pot = potIfCalled(spot, static_cast<int>(p)), cost = spot.stack - spot.callerPosts[p];
    double gain = 0;
    for (int c = 0; c < kClassCount; ++c) {
      double e = equityOf(sums, c) * pot - cost;
      gain += weight(c) * (std::max(0.0, e) - r.calls[p][c] * e);
    }
    // A caller's gain counts only when the shove happens and all earlier callers fold; these
    // chances are plain range widths, without card removal.
    worst = std::max(worst, reach * stillFolded * gain);
    stillFolded *= 1 - rangeWidth(r.calls[p]);
  }
  return std::max(0.0, worst);
}

// ---- cache ------------------------------------------------------------------

PushFoldKey pushFoldKey(double stack, int position, int players, double ante) {
  PushFoldKey k;
  // 10.3 doubles to 20.6, rounds to 21 and gives 10.5. Non-finite input is caught first because
  // clamp would not remove a NaN.
  k.stack = std::isfinite(stack) ? std::clamp(std::round(stack * 2) / 2, 1.0, 25.0) : 1.0;
  k.ante = std::isfinite(ante) ? std::max(0.0, std::round(ante * 8) / 8) : 0.0;
  // Heads-up is the small blind's spot; keying it under its own position would
  // let a heads-up request and a nine-handed button request share an entry.
  k.position = players == 2 || position < 0 ? -1 : position;
  k.text = fmt::format("{}|{}|9|{}", k.stack, k.position, k.ante);
  return k;
}

namespace {
struct PushFoldCache {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const PushFoldResult>, std::less<>> entries;
};
PushFoldCache& pushFoldCache() {
  static PushFoldCache c;
  return c;
}
}  // namespace

std::shared_ptr<const PushFoldResult> cachedPushFold(double stack, int position, int players, double ante) {
  PushFoldKey k = pushFoldKey(stack, position, players, ante);
  PushFoldCache& cache = pushFoldCache();
  {
    std::lock_guard lock(cache.mutex);
    auto it = cache.entries.find(k.text);
    if (it != cache.entries.end()) return it->second;
  }
  // Solving the rounded key, not the raw request, makes the entry independent of who asked first.
  // The lock is not held here, so a slow solve blocks no lookup. Heads-up already has position -1,
  // so passing 9 still gives its spot.
  auto solved = std::make_shared<const PushFoldResult>(solvePushFold(pushFoldSpot(k.stack, k.position, 9, k.ante)));
  std::lock_guard lock(cache.mutex);
  // emplace leaves an existing entry alone, so if another thread stored this key meanwhile, its
  // result is returned and this one is dropped.
  return cache.entries.emplace(k.text, std::move(solved)).first->second;
}

size_t pushFoldCacheSize() {
  std::lock_guard lock(pushFoldCache().mutex);
  return pushFoldCache().entries.size();
}

}  // namespace vaskel
