/*
 * Checks the ICM strategy code from configuration names and trees through solution files, terminal
 * values and the solver to the caching library. Many expected values come from identities, such as
 * changes that sum to zero or a single prize being linear in chips; others come from solution
 * files read through the asset store. The solver tests share one order table. The library tests
 * work on process-wide state and count notifications cumulatively, so the order of their calls
 * matters and each one unsubscribes and resets the index at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/assets.h"
#include "core/deflate.h"
#include "icm/icm.h"
#include "strategy/icm/icm_terminal.h"
#include "strategy/icm/icm_library.h"
#include "strategy/icm/icm_solver.h"

namespace vaskel {
namespace {

// A name is players, depth, profile. "g" doubles the stack of the seat that follows (30 becomes
// 60), "c" halves it (10 becomes 5), and "eq" leaves all stacks equal with seat -1.
TEST(IcmConfigName, ParsesPlayersDepthAndProfile) {
  struct Case {
    const char* name;
    int n;
    IcmProfileKind kind;
    int seat;
    std::vector<double> stacks;
  };
  const Case cases[] = {
      {"5_30_g3", 5, IcmProfileKind::Big, 3, {30, 30, 30, 60, 30}},  // seat 3 of five is the SB
      {"4_10_c3", 4, IcmProfileKind::Short, 3, {10, 10, 10, 5}},
      {"6_10_eq", 6, IcmProfileKind::Eq, -1, {10, 10, 10, 10, 10, 10}},
  };
  for (const Case& c : cases) {
    auto cfg = parseIcmConfigName(c.name);
    ASSERT_TRUE(cfg.ok()) << c.name;
    EXPECT_EQ(cfg->n, c.n);
    EXPECT_EQ(cfg->profile.kind, c.kind);
    EXPECT_EQ(cfg->profile.seat, c.seat);
    EXPECT_EQ(cfg->stacks, c.stacks);
    EXPECT_EQ(cfg->ante, 1);
  }
  EXPECT_EQ(icmSeatName(5, 3).en, "SB");
  EXPECT_EQ(icmSeatName(5, 2).en, "BTN");
  // At eight players this seat has no position name: index 2 gives number 3, counted from one.
  EXPECT_EQ(icmSeatName(8, 2).fr, "J3");
  EXPECT_EQ(icmSeatName(8, 2).en, "P3");
  // Among these are an unlisted player count, an unlisted depth, seat 3 at a table whose seats are
  // 0 to 2, an unknown profile letter, and a file stem that still carries its mode suffix.
  for (const char* bad : {"7_10_eq", "3_12_eq", "3_10_g3", "3_10_x1", "3_10_eq_c", ""}) {
    auto cfg = parseIcmConfigName(bad);
    // Stops the test on a success, since error() is read next.
    ASSERT_FALSE(cfg.ok()) << bad;
    EXPECT_NE(cfg.error().text.en.find("unknown ICM configuration"), std::string::npos);
  }
  const auto cfg = *parseIcmConfigName("5_30_g3");
  EXPECT_EQ(icmConfigText(cfg).en, "5 players, big stack in the SB: HJ 30 · CO 30 · BTN 30 · SB 60 · BB 30 BB");
  // Half of 15 also checks the French decimal comma.
  EXPECT_EQ(icmConfigText(*parseIcmConfigName("4_15_c0")).fr,
            "4 joueurs, petit tapis au CO : CO 7,5 · BTN 15 · SB 15 · BB 15 BB");
}

// A table of n players has 2n + 1 profiles: equal, n big stacks and n short stacks. Over four
// depths that makes 28, 36, 44 and 52 names for 3 to 6 players, 160 in all.
TEST(IcmIndex, HoldsTheHundredSixtyNamesInOrder) {
  const auto& names = icmIndexNames();
  ASSERT_EQ(names.size(), 160u);
  int per[7] = {};
  for (const std::string& n : names) ++per[parseIcmConfigName(n)->n];
  EXPECT_EQ(per[3], 28);
  EXPECT_EQ(per[4], 36);
  EXPECT_EQ(per[5], 44);
  EXPECT_EQ(per[6], 52);
  EXPECT_EQ(names[0], "3_10_eq");
  // Within a depth, the equal profile comes first, then the big stacks by seat, then the short
  // ones. With three players the first short stack is therefore entry 4.
  EXPECT_EQ(names[1], "3_10_g0");
  EXPECT_EQ(names[4], "3_10_c0");
  EXPECT_EQ(names.back(), "6_30_c5");
}

// The files are raw deflate data, while readIcmImage takes the inflated image. A missing or
// damaged file gives an empty vector, which the caller must check.
std::vector<uint8_t> inflatedFile(const std::string& path) {
  AssetBytes file = findAsset(path);
  if (!file) return {};
  auto image = inflateRaw(*file);
  return image ? *image : std::vector<uint8_t>{};
}

TEST(IcmSolutionFile, BothThreeHandedFilesParseToTheirLastByte) {
  const IcmConfig cfg = *parseIcmConfigName("3_10_eq");
  for (IcmMode mode : {IcmMode::Chip, IcmMode::Icm}) {
    const std::string path = std::string("icm/3_10_eq_") + icmModeName(mode) + ".bin";
    const std::vector<uint8_t> image = inflatedFile(path);
    ASSERT_FALSE(image.empty()) << path;
    IcmTree tree = *buildIcmTree(cfg.stacks, 1);
    ASSERT_EQ(tree.nodes.size(), 24u);
    auto sol = readIcmImage(cfg, mode, tree, image.data(), image.size());
    ASSERT_TRUE(sol.ok()) << sol.error().text.en;
    uint32_t records;
    // The image opens with its record count. memcpy avoids reading a 32-bit value through a byte
    // pointer.
    std::memcpy(&records, image.data(), 4);
    EXPECT_EQ(sol->strat.size(), records);
    // Can be below the 24 nodes of the tree, because nodes reached less often than kIcmStoreReach
    // are not stored.
    EXPECT_LE(records, 24u);
    // No decision comes before the root, so it is always reached.
    EXPECT_EQ(sol->reach.at(0), 1.0f);
    EXPECT_EQ(sol->tree.nodes[0].actions.size(), 3u);  // fold, raise 2, all-in 10
    for (const auto& [id, strat] : sol->strat) {
      EXPECT_GE(sol->reach.at(id), kIcmStoreReach);
      const size_t q = sol->tree.nodes[id].actions.size();
      for (int c = 0; c < kClassCount; ++c) {
        double sum = 0;
        for (size_t a = 0; a < q; ++a) sum += strat[a * kClassCount + c];
        // Frequencies are stored in steps of 1/200 = 0.005, so a rounded column may miss 1 by one
        // step.
        EXPECT_NEAR(sum, 1.0, 0.0051);
      }
    }
    double total = 0;
    for (float v : sol->values) total += v;
    // Chips and the pool are only moved around; the ante is the BB's own.
    EXPECT_NEAR(total, 0.0, 0.01);
    // One byte more or less is not a file of this tree.
    std::vector<uint8_t> longer = image;
    longer.push_back(0);
    EXPECT_FALSE(readIcmImage(cfg, mode, tree, longer.data(), longer.size()).ok());
    EXPECT_FALSE(readIcmImage(cfg, mode, tree, image.data(), image.size() - 1).ok());
  }
}

// A hand-made image: one record at the root.
std::vector<uint8_t> rootImage(uint32_t records, uint8_t q, uint8_t first, uint8_t second) {
  // Layout: record count, iterations, six floats, then the record with its node id, action count,
  // three floats, one frequency byte per action and class, and one two-byte EV per action and
  // class. The count is written as given, though exactly one record follows, which lets a test
  // state a wrong one.
  std::vector<uint8_t> out;
  auto u32 = [&](uint32_t v) {
    // Low byte first, whatever the host's byte order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  auto f32 = [&](float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    u32(b);
  };
  u32(records);
  u32(7);
  for (int i = 0; i < 6; ++i) f32(0.25f);
  u32(0);
  out.push_back(q);
  f32(1);
  f32(0);
  f32(0);
  // Actions from the third on get frequency 0.
  for (int a = 0; a < q; ++a)
    for (int c = 0; c < kClassCount; ++c) out.push_back(a == 0 ? first : a == 1 ? second : 0);
  // Chip EVs: folding the first decision costs nothing; the other actions 1 BB.
  for (int i = 0; i < q * kClassCount; ++i) {
    // The first kClassCount entries belong to action 0, the fold. Each EV is written low byte
    // first, so the high byte is the 0 pushed next.
    out.push_back(i < kClassCount ? 0 : 200);  // 200 x 0.005 = 1
    out.push_back(0);
  }
  return out;
}

TEST(IcmSolutionFile, ReadsBytesOverTwoHundredWithoutRenormalising) {
  const IcmConfig cfg = *parseIcmConfigName("3_10_eq");
  const IcmTree tree = *buildIcmTree(cfg.stacks, 1);
  // Bytes 200 and 100 mean 1.0 and 0.5. They add up to 1.5 on purpose: a reader that rescaled each
  // column would return 0.67 and 0.33.
  const std::vector<uint8_t> image = rootImage(1, 3, 200, 100);
  auto sol = readIcmImage(cfg, IcmMode::Chip, tree, image.data(), image.size());
  ASSERT_TRUE(sol.ok()) << sol.error().text.en;
  EXPECT_EQ(sol->iters, 7u);
  EXPECT_FLOAT_EQ(sol->strat.at(0)[5], 1.0f);
  EXPECT_FLOAT_EQ(sol->strat.at(0)[kClassCount + 5], 0.5f);
  EXPECT_FLOAT_EQ(sol->ev.at(0)[0], 0.0f);
  EXPECT_FLOAT_EQ(sol->ev.at(0)[kClassCount], 1.0f);

  // The first image claims 25 records for a tree of 24 nodes; the second gives the root four
  // actions where the tree has three.
  for (const auto& bad : {rootImage(25, 3, 200, 0), rootImage(1, 4, 200, 0)}) {
    auto r = readIcmImage(cfg, IcmMode::Chip, tree, bad.data(), bad.size());
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().text.en, "ICM solution 3_10_eq: incompatible tree");
    EXPECT_EQ(r.error().text.fr, "solution ICM 3_10_eq : arbre incompatible");
  }
}

TEST(IcmClosest, ExactAndNearestConfigurations) {
  std::vector<IcmConfig> configs;
  for (const std::string& n : icmIndexNames()) configs.push_back(*parseIcmConfigName(n));
  auto exact = closestIcmConfigIn(configs, {10, 10, 10});
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->cfg.id, "3_10_eq");
  EXPECT_TRUE(exact->exact);
  EXPECT_NEAR(exact->dist, 0, 1e-12);
  EXPECT_EQ(exact->note.en, "stacks identical to the computed configuration");

  // One stack is above 10 and one below, so gaps that cancelled out would show. The short big
  // blind of 3_10_c2 is farther: |ln(9 / 5)| is about 0.59, against 0.11 for 9 to 10.
  auto near = closestIcmConfigIn(configs, {12, 10, 9});
  ASSERT_TRUE(near);
  EXPECT_EQ(near->cfg.D, 10);
  EXPECT_EQ(near->cfg.id, "3_10_eq");
  EXPECT_FALSE(near->exact);
  // The gap of 9 to 10 enters as ln(10 / 9), its absolute value, and the middle stack adds
  // nothing.
  EXPECT_NEAR(near->dist, (std::exp((std::log(1.2) + std::log(10 / 9.0)) / 3) - 1) * 100, 1e-9);
  EXPECT_EQ(near->note.en,
            "closest computed configuration (3 players, equal stacks: BTN 10 · SB 10 · BB 10 BB), average gap 10% per "
            "stack: no interpolation");
  EXPECT_EQ(near->scale, 1);

  // The list has no table of two or seven players, and another player count is never used instead.
  EXPECT_FALSE(closestIcmConfigIn(configs, {10, 10}));
  EXPECT_FALSE(closestIcmConfigIn(configs, std::vector<double>(7, 10.0)));
}

TEST(IcmNodes, WalkDescribeLabelAndMatch) {
  const IcmTree tree = *buildIcmTree({10, 10, 10}, 1);
  const DecisionNode& root = tree.nodes[0];
  EXPECT_EQ(describeIcmNode(tree, root).en, "BTN: nobody has raised");
  EXPECT_EQ(describeIcmNode(tree, root).fr, "BTN : personne n’a relancé");
  EXPECT_EQ(icmActionLabel(root, 1).en, "Raise 2");
  EXPECT_EQ(icmActionLabel(root, 2).fr, "Tapis 10");

  // In a key "j" stands for all-in, so this is the small blind's decision after the button moved
  // in.
  const DecisionNode& sbVsJam = tree.nodes[tree.byKey.at("0j.")];
  EXPECT_EQ(describeIcmNode(tree, sbVsJam).en, "BTN all-in 10 → SB");
  const DecisionNode& bbVsSb = tree.nodes[tree.byKey.at("0f.1r.")];
  EXPECT_EQ(describeIcmNode(tree, bbVsSb).en, "SB raise 3 → BB");
  const IcmWalk w = walkIcmKey(tree, bbVsSb);
  ASSERT_EQ(w.steps.size(), 2u);
  EXPECT_EQ(w.nodes[0], 0);
  // The key carries no size, so 3 can only have come from the tree.
  EXPECT_EQ(w.steps[1].size, 3);

  const DecisionNode& sb = tree.nodes[tree.byKey.at("0f.")];
  struct Case {
    const DecisionNode* node;
    const char* live;
    double to;
    bool allIn;
    Action want;
  };
  // The second case sits right on the limit: 6 is 0.6 times the all-in of 10. The small blind's
  // call of 1 must find the limp, as nobody has raised.
  const Case cases[] = {
      {&root, "raise", 2.5, false, Action::Raise}, {&root, "raise", 6, false, Action::Allin},
      {&root, "bet", 3, true, Action::Allin},      {&root, "fold", 0, false, Action::Fold},
      {&sb, "call", 1, false, Action::Limp},       {&sbVsJam, "call", 10, false, Action::Call},
  };
  for (const Case& c : cases) {
    const int i = matchIcmAction(*c.node, c.live, c.to, c.allIn);
    // Must hold before i is used as an index below.
    ASSERT_GE(i, 0) << c.live;
    EXPECT_EQ(c.node->actions[i], c.want) << c.live << " " << c.to;
  }
  // The button, first to act, can only fold, raise or move in, so neither word has a counterpart.
  EXPECT_EQ(matchIcmAction(root, "call", 1, false), -1);
  EXPECT_EQ(matchIcmAction(root, "check", 0, false), -1);
  EXPECT_EQ(matchIcmAction(sbVsJam, "raise", 20, true), -1);  // covered: fold or call only
}

TEST(IcmTerminalValue, ConservesChipsAndThePool) {
  // Uneven stacks make terminals where the players cannot all win the same amount. The total is 20
  // + 10 + 5 + 10 = 45.
  const IcmTree tree = *buildIcmTree({20, 10, 5, 10}, 1);
  const std::vector<double> pay = firstReferencePayouts(4);
  for (const IcmTerminal& t : tree.terms) {
    const auto chip = terminalValueChange(tree, t, ValueMode::Chip, pay);
    const auto icm = terminalValueChange(tree, t, ValueMode::Icm, pay);
    // With a single prize, each chip is worth the same share of the pool of 1000, hence the factor
    // 1000 / 45 below.
    const auto wta = terminalValueChange(tree, t, ValueMode::Icm, {1.0});
    ASSERT_EQ(chip.size(), t.finals.size());
    for (size_t k = 0; k < chip.size(); ++k) {
      double c = 0, i = 0;
      for (int s = 0; s < 4; ++s) {
        c += chip[k][s];
        i += icm[k][s];
        EXPECT_NEAR(wta[k][s], chip[k][s] * 1000 / 45, 1e-9);  // winner takes all is linear in chips
      }
      // Chips only change hands and the prize pool is fixed, so what one seat gains the others
      // lose.
      EXPECT_NEAR(c, 0, 1e-9);
      EXPECT_NEAR(i, 0, 1e-9);
    }
  }
}

// Computed on first use and then shared, so the tests that need it do not each pay for it.
std::shared_ptr<const ThreeWayOrderTable> smallTable() {
  static const auto table = ThreeWayOrderTable::compute(1, 8);
  return table;
}

// Summed over all orders, an entry is the share of combination triples that can be dealt without
// two hands using the same card.
TEST(ThreeWayOrderTable, CountsDealsAndFollowsSeats) {
  const auto& t = *smallTable();
  const int aa = classByName("AA"), kk = classByName("KK"), ako = classByName("AKo"), t9s = classByName("T9s");
  auto total = [&](int x, int y, int z) {
    double s = 0;
    for (int o = 0; o < kOrderCount; ++o) s += t.at(x, y, z, o);
    return s;
  };
  // There are 6 x 6 x 6 = 216 triples; each first AA leaves one second AA, so 6 x 1 x 6 = 36
  // remain.
  EXPECT_NEAR(total(aa, aa, kk), 36.0 / 216, 1e-6);  // the second AA takes the two other aces
  EXPECT_EQ(total(aa, aa, aa), 0);
  // KK leaves two kings, which form 8 hands with the four aces; 2 of them are suited.
  EXPECT_NEAR(total(kk, t9s, ako), (6.0 * 4 * 6) / (6 * 4 * 12), 1e-6);  // beside KK, 6 of the 12 AKo
  // Exchanging two seats exchanges them in every order.
  for (int o = 0; o < kOrderCount; ++o) {
    // Must follow the numbering of orderIndex, since o indexes both this list and the table.
    static const int orders[kOrderCount][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    int swapped[3];
    // Renames seat 0 to 1 and 1 to 0 and leaves 2: the order {0, 2, 1} becomes {1, 2, 0}.
    for (int k = 0; k < 3; ++k) swapped[k] = orders[o][k] == 0 ? 1 : orders[o][k] == 1 ? 0 : 2;
    EXPECT_EQ(t.at(ako, t9s, kk, o), t.at(t9s, ako, kk, orderIndex(swapped[0], swapped[1], swapped[2])));
  }
}

// With one prize, ICM values are chip values times 1000 / 30. A constant factor changes no
// decision, so after equal iterations both solvers must hold the same strategies and reaches.
TEST(IcmSolver, WinnerTakesAllEqualsChips) {
  const IcmTree tree = *buildIcmTree({10, 10, 10}, 1);
  IcmSolver chip(tree, ValueMode::Chip, {}, smallTable());
  IcmSolver wta(tree, ValueMode::Icm, {1.0}, smallTable());
  chip.run(150);
  wta.run(150);
  const std::vector<double> vc = chip.evaluate(), vw = wta.evaluate();
  for (int s = 0; s < 3; ++s) EXPECT_NEAR(vw[s], vc[s] * 1000 / 30, 1e-6);
  std::vector<double> a(3 * kClassCount), b(3 * kClassCount);
  for (const DecisionNode& d : tree.nodes) {
    const size_t cells = d.actions.size() * kClassCount;
    // The number of actions differs from node to node, and avgStrategy writes one value per action
    // and class.
    a.resize(cells);
    b.resize(cells);
    chip.avgStrategy(d.id, a.data());
    wta.avgStrategy(d.id, b.data());
    for (size_t i = 0; i < cells; ++i) ASSERT_NEAR(a[i], b[i], 1e-6) << "node " << d.key;
    EXPECT_NEAR(chip.reach(d.id), wta.reach(d.id), 1e-9);
  }
  // And it converges: exploitability falls with iterations.
  const auto before = chip.exploitability();
  chip.run(300);
  const auto after = chip.exploitability();
  // Every seat must improve, not just the sum.
  for (int s = 0; s < 3; ++s) EXPECT_LT(after[s], before[s]);
}

TEST(IcmSolver, EncodedSolutionReadsBack) {
  const IcmConfig cfg = *parseIcmConfigName("3_10_c2");
  IcmSolver solver(*buildIcmTree(cfg.stacks, 1), ValueMode::Icm, firstReferencePayouts(3), smallTable());
  solver.run(100);
  // The three numbers are arbitrary exploitability values that only have to come back unchanged.
  const std::vector<uint8_t> image = encodeIcmSolution(solver, {1, 2, 3});
  const std::vector<uint8_t> packed = *deflateRaw(image.data(), image.size(), 9);
  // Takes the packed form, unlike readIcmImage, so this covers compression as well as the layout.
  auto sol = parseIcmSolution(cfg, IcmMode::Icm, packed);
  ASSERT_TRUE(sol.ok()) << sol.error().text.en;
  EXPECT_EQ(sol->iters, 100u);
  EXPECT_EQ(sol->exploit, (std::vector<float>{1, 2, 3}));
  // Room for up to eight actions; only the first strat.size() values are compared.
  std::vector<double> avg(8 * kClassCount);
  for (const auto& [id, strat] : sol->strat) {
    EXPECT_GE(solver.reach(id), kIcmStoreReach);
    solver.avgStrategy(id, avg.data());
    for (size_t i = 0; i < strat.size(); ++i) ASSERT_NEAR(strat[i], avg[i], 0.0051);
    // EVs are stored in steps of 0.005, so rounding to the nearest is off by at most 0.0025.
    for (size_t i = 0; i < strat.size(); ++i) ASSERT_NEAR(sol->ev.at(id)[i], solver.evs(id)[i], 0.0026);
  }
  for (const DecisionNode& d : solver.tree().nodes)
    EXPECT_EQ(sol->strat.count(d.id) == 1, solver.reach(d.id) >= kIcmStoreReach);
}

TEST(IcmLibrary, CachesLoadsAndTellsListeners) {
  int told = 0;
  auto off = onIcmChanged([&] { ++told; });
  setIcmIndex({"3_10_eq", "6_30_eq", "nonsense"}, "icm/");
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(hasIcmSolutions());
  EXPECT_EQ(icmConfigs().size(), 2u);
  auto c = icmSolutionNow("3_10_eq", IcmMode::Chip);
  ASSERT_TRUE(c);
  // In direct file mode the load finishes and tells the listeners before the call returns.
  EXPECT_EQ(told, 2);
  EXPECT_EQ(icmSolutionNow("3_10_eq", IcmMode::Chip), c);  // cached, no second load
  EXPECT_EQ(told, 2);
  EXPECT_FALSE(icmSolutionNow("4_10_eq", IcmMode::Chip));  // not in the index: never read
  EXPECT_EQ(told, 2);
  auto i = icmSolutionNow("3_10_eq", IcmMode::Icm);
  ASSERT_TRUE(i);
  EXPECT_EQ(told, 3);
  auto cmp = icmVsChip(*i, *c, 0, classByName("AA"));
  ASSERT_TRUE(cmp);
  EXPECT_EQ(cmp->icm.size(), 3u);
  EXPECT_GE(cmp->shift, 0);
  EXPECT_LE(cmp->shift, 1.0001);
  EXPECT_EQ(i->tree.nodes[0].actions[cmp->bestIcm], Action::Allin);
  const std::vector<float> reach = icmReachRange(*c, c->tree.nodes[c->tree.byKey.at("0j.")], 0);
  // The all-in is action 2 at the root and the button's only decision on this path, so its reach
  // is that single frequency.
  EXPECT_FLOAT_EQ(reach[classByName("AA")], c->strat.at(0)[2 * kClassCount + classByName("AA")]);
  for (int node = 0; node < 24; ++node)
    if (!c->strat.count(node)) {
      // A node missing from either solution cannot be compared.
      EXPECT_FALSE(icmVsChip(*i, *c, node, 0));
    }

  // A file that cannot be read is cached as none.
  setIcmIndex({"6_30_eq"}, "nowhere/");
  EXPECT_FALSE(icmSolutionNow("6_30_eq", IcmMode::Chip));
  // Two more calls: one for the new index, one for the failed load.
  EXPECT_EQ(told, 5);
  EXPECT_FALSE(icmSolutionNow("6_30_eq", IcmMode::Chip));
  EXPECT_EQ(told, 5);
  // The page's installed index replaces the one in use and tells the listeners.
  const std::string index = R"(["4_10_c3","bogus"])";
  // Reaches the library through the store's own asset listener, without a call to setIcmIndex.
  installAsset("icm/index.json", std::vector<uint8_t>(index.begin(), index.end()));
  EXPECT_EQ(told, 6);
  ASSERT_EQ(icmConfigs().size(), 1u);
  EXPECT_EQ(icmConfigs()[0].stacks, (std::vector<double>{10, 10, 10, 5}));
  // The listener refers to the local counter, and the store outlives this test.
  off();
  resetIcmIndex();
}

}  // namespace
}  // namespace vaskel

namespace vaskel {
namespace {

TEST(IcmLibrary, PageModeAsksOnceAndLoadsOnInstall) {
  // Read while direct file mode is still on. The bytes are installed later under another base, so
  // the load can only be completed by that install.
  AssetBytes file = findAsset("icm/3_10_eq_c.bin");
  ASSERT_TRUE(file);
  std::vector<std::string> asked;
  // Only records the path and installs nothing, so the load stays pending until the test delivers
  // the file.
  setAssetRequester([&](const std::string& path) { asked.push_back(path); });
  setDirectFileMode(false);
  int told = 0;
  auto off = onIcmChanged([&] { ++told; });
  setIcmIndex({"3_10_eq"}, "pagetest/");
  EXPECT_FALSE(icmSolutionNow("3_10_eq", IcmMode::Chip));
  EXPECT_TRUE(icmSolutionLoading("3_10_eq", IcmMode::Chip));
  EXPECT_FALSE(icmSolutionNow("3_10_eq", IcmMode::Chip));  // one load in flight
  EXPECT_EQ(asked, (std::vector<std::string>{"pagetest/3_10_eq_c.bin"}));
  // The asset listener parses the file and notifies within this call, so the next lines need no
  // waiting.
  installAsset("pagetest/3_10_eq_c.bin", *file);
  EXPECT_EQ(told, 2);  // the index, then the file
  EXPECT_FALSE(icmSolutionLoading("3_10_eq", IcmMode::Chip));
  auto sol = icmSolutionNow("3_10_eq", IcmMode::Chip);
  ASSERT_TRUE(sol);
  EXPECT_EQ(sol->iters, 1300u);
  // A damaged file arrives: cached as none, listeners told once.
  EXPECT_FALSE(icmSolutionNow("3_10_eq", IcmMode::Icm));
  installAsset("pagetest/3_10_eq_i.bin", std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(told, 3);
  EXPECT_FALSE(icmSolutionNow("3_10_eq", IcmMode::Icm));
  // One request per file: the failed one was answered from the cache and not asked for again.
  EXPECT_EQ(asked.size(), 2u);
  off();
  setDirectFileMode(true);
  // The requester holds a reference to the local list, so it must be replaced before the test
  // returns.
  setAssetRequester({});
  resetIcmIndex();
}

}  // namespace
}  // namespace vaskel
