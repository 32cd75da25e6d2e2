/*
 * Writes configurations, seats, lock profiles and exploit entries as text, and parses
 * configuration names, key segments and profile ids back. Configuration names tie the parts
 * together: configName writes them, parseConfigName accepts the same shape, and the shipped list
 * is generated through the same writers. Parsing looks at the form of the text, while the limits
 * on player count and depth are applied later, when solutionTree builds the tree. A refusal is
 * returned as an error value with French and English text. Nothing here keeps mutable shared
 * state.
 */
#include "strategy/preflop/six_names.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <regex>

#include <fmt/format.h>

namespace vaskel {

namespace {

// Shortest text that reads back as the same double: 20.0 gives "20", 2.5 gives "2.5".
std::string number(double x) { return fmt::format("{}", x); }

Error unknownConfig(std::string_view name) {
  return makeError(fmt::format("configuration inconnue : {}", name), fmt::format("unknown configuration: {}", name));
}

}  // namespace

// Prefix letters are appended in the fixed order m, q, u, so equal configurations give equal
// names. With all three set, n = 3 and S = 30, the name starts "mqu-3_30_1_".
std::string configName(const SolutionConfig& cfg) {
  std::string prefix;
  if (cfg.multi) prefix += 'm';
  if (cfg.maxWay == 4) prefix += 'q';
  if (!cfg.stacks.empty()) prefix += 'u';
  std::string out = prefix.empty() ? "" : prefix + "-";
  out += fmt::format("{}_{}_{}", cfg.n, number(cfg.S), cfg.A);
  if (!cfg.stacks.empty()) {
    out += '_';
    for (size_t i = 0; i < cfg.stacks.size(); ++i) {
      if (i) out += '-';
      out += number(cfg.stacks[i]);
    }
  }
  return out;
}

Result<SolutionConfig> parseConfigName(std::string_view name) {
  // Groups: 1 the prefix letters, 2 the player count, 3 the depth with optional decimals, 4 the
  // single ante digit, 5 the stack list.
  static const std::regex pattern(R"(^(?:([mqu]+)-)?(\d+)_(\d+(?:\.\d+)?)_(\d)(?:_([\d.-]+))?$)");
  std::cmatch m;
  const std::string text(name.substr(0, 200));
  if (name.size() > 200 || !std::regex_match(text.c_str(), m, pattern)) return unknownConfig(name);
  SolutionConfig cfg;
  const std::string prefix = m[1].str();
  cfg.multi = prefix.find('m') != std::string::npos;
  cfg.maxWay = prefix.find('q') != std::string::npos ? 4 : 3;
  const bool uneven = prefix.find('u') != std::string::npos;
  if (m[2].length() > 2) return unknownConfig(name);
  cfg.n = std::atoi(m[2].str().c_str());
  cfg.S = std::strtod(m[3].str().c_str(), nullptr);
  cfg.A = m[4].str()[0] - '0';
  // The letter u and the stack list must come together: "u-6_40_1" and "6_20_1_40-40" are both
  // refused.
  if (m[5].matched != uneven) return unknownConfig(name);
  if (uneven) {
    const std::string list = m[5].str();
    size_t start = 0;
    // The bound is inclusive so that a trailing dash yields one last empty item, which is refused
    // below. For "40-" the second round starts at 3, equal to the size.
    while (start <= list.size()) {
      size_t end = list.find('-', start);
      if (end == std::string::npos) end = list.size();
      const std::string item = list.substr(start, end - start);
      char* stop = nullptr;
      const double v = std::strtod(item.c_str(), &stop);
      // strtod stops at the first character it cannot use, so "1.2.3" leaves ".3" behind and is
      // refused; a stack of zero is refused too.
      if (item.empty() || *stop != '\0' || !(v > 0)) return unknownConfig(name);
      cfg.stacks.push_back(v);
      start = end + 1;
    }
  }
  return cfg;
}

std::string plainConfigName(int n, double S, int A) { return fmt::format("{}_{}_{}", n, number(S), A); }

SolutionConfig plainConfig(int n, double S, int A) {
  SolutionConfig c;
  c.n = n;
  c.S = S;
  c.A = A;
  return c;
}

Result<PreflopTree> solutionTree(const SolutionConfig& cfg) {
  // Written as a negated comparison so that a NaN depth also fails.
  if (cfg.n < 2 || cfg.n > kMaxSeats || !(cfg.S > 0) || cfg.S > 10000)
    return makeError(fmt::format("configuration hors limites : {}", configName(cfg)),
                     fmt::format("configuration out of range: {}", configName(cfg)));
  for (double s : cfg.stacks)
    if (!(s > 0) || s > 10000)
      return makeError(fmt::format("configuration hors limites : {}", configName(cfg)),
                       fmt::format("configuration out of range: {}", configName(cfg)));
  return buildPreflopTree(cfg.n, cfg.S, cfg.A, cfg.treeOptions());
}

Result<KeyStep> parseKeySegment(std::string_view segment) {
  static const std::regex pattern(R"(^(\d)([fklcrj])([\d,]*)$)");
  std::cmatch m;
  const std::string text(segment.substr(0, 40));
  if (segment.size() > 40 || !std::regex_match(text.c_str(), m, pattern))
    return makeError(fmt::format("segment de clé invalide : {}", segment), fmt::format("invalid key segment: {}", segment));
  KeyStep step;
  step.p = m[1].str()[0] - '0';
  static const std::string letters = "fklcrj";
  // The position in the string is cast to the enum, so the letters must stay in the order of the
  // Action enumerators. "3r2,5" gives seat 3, index 4 (Raise) and size 2.5.
  step.a = static_cast<Action>(letters.find(m[2].str()[0]));
  if (m[3].length() > 0) {
    std::string num = m[3].str();
    // Keys use a decimal comma because the full stop separates segments; strtod needs the point.
    std::replace(num.begin(), num.end(), ',', '.');
    step.size = std::strtod(num.c_str(), nullptr);
  }
  return step;
}

std::string sixPositionName(int n, int seat) {
  static const char* const six[] = {"UTG", "HJ", "CO", "BTN", "SB", "BB"};
  // Smaller tables use the end of the list: with n = 5, seat 0 is six[1], "HJ"; with n = 2 the
  // seats are "SB" and "BB".
  if (n >= 2 && n <= 6 && seat >= 0 && seat < n) return six[6 - n + seat];
  return fmt::format("J{}", seat + 1);
}

std::vector<std::string> shippedSixNames() {
  std::vector<std::string> out;
  for (int n = 2; n <= 6; ++n)
    for (double S : kSixDepths)
      for (int A = 0; A <= 1; ++A) out.push_back(plainConfigName(n, S, A));
  for (int n = 2; n <= 6; ++n)
    for (double S : kSixDepths) {
      // Drops two depths for five players and four for six, leaving 95 - 6 = 89 two-size names.
      if ((n == 5 && S > 60) || (n == 6 && S > 40)) continue;
      SolutionConfig c;
      c.n = n;
      c.S = S;
      c.multi = true;
      out.push_back(configName(c));
    }
  for (auto [n, S] : {std::pair{4, 40}, {5, 20}, {5, 40}, {6, 20}, {6, 40}}) {
    SolutionConfig c;
    c.n = n;
    c.S = S;
    c.maxWay = 4;
    out.push_back(configName(c));
  }
  for (double shortStack : {12.0, 20.0})
    for (int seat = 0; seat < 6; ++seat) {
      SolutionConfig c;
      c.n = 6;
      c.S = 40;
      c.stacks.assign(6, 40);
      // One short seat at a time, the others at 40: the first name is
      // "u-6_40_1_12-40-40-40-40-40".
      c.stacks[seat] = shortStack;
      out.push_back(configName(c));
    }
  return out;
}

const char* lockProfileId(LockProfile p) {
  switch (p) {
    case LockProfile::Serre: return "serre";
    case LockProfile::Large: return "large";
    case LockProfile::No3bet: return "no3bet";
    case LockProfile::Station: return "station";
  }
  return "?";
}

std::optional<LockProfile> lockProfileFromId(std::string_view id) {
  for (LockProfile p : kLockProfiles)
    if (id == lockProfileId(p)) return p;
  return std::nullopt;
}

Text lockProfileLabel(LockProfile p) {
  switch (p) {
    case LockProfile::Serre: return {"Trop serré", "Too tight"};
    case LockProfile::Large: return {"Trop large", "Too loose"};
    case LockProfile::No3bet: return {"Ne 3-bet jamais", "Never 3-bets"};
    case LockProfile::Station: return {"Paye trop", "Calls too much"};
  }
  return {"?", "?"};
}

std::string exploitId(int n, double S, int A, int V, LockProfile prof) {
  return fmt::format("{}_{}_{}_{}_{}", n, number(S), A, V, lockProfileId(prof));
}

std::vector<ExploitEntry> shippedExploitEntries() {
  std::vector<ExploitEntry> out;
  for (int n = 2; n <= 6; ++n)
    for (double S : {20.0, 40.0, 100.0})
      for (int V = 0; V < n; ++V)
        for (LockProfile p : kLockProfiles) {
          // Seat 0 gets two profiles and every other seat four. Over n = 2 to 6 that is 20 × 4 - 5
          // × 2 = 70 entries per depth, 210 for the three depths.
          if (V == 0 && (p == LockProfile::No3bet || p == LockProfile::Station)) continue;
          ExploitEntry e;
          e.id = exploitId(n, S, 1, V, p);
          e.n = n;
          e.S = S;
          e.A = 1;
          e.V = V;
          e.prof = p;
          out.push_back(std::move(e));
        }
  return out;
}

}  // namespace vaskel
