/*
 * Builds the bots that sit at a table and the figures shown about them. makeOpponent draws a full
 * persona from the buy-in's tier shares through drawPersona, then, when the mix names styles,
 * picks one and lets applyStyle overwrite the style numbers. The same constant tables serve these
 * draws and the strength rating of a table. Randomness comes from the Rng passed in and is
 * consumed in code order, so adding, dropping or moving a draw changes what a seed produces from
 * there on. updateTilt works separately, on state kept per chair between hands.
 */
#include "bots/persona.h"

#include <algorithm>
#include <cctype>

namespace vaskel {

bool Persona::hasLeak(std::string_view key) const {
  return std::find(leaks.begin(), leaks.end(), key) != leaks.end();
}

// The table is built on first use and lives until exit, so pointers from findLeak stay valid.
// drawPersona shuffles the keys starting from this order, so moving a row changes the leaks a seed
// deals out.
const std::array<LeakInfo, 10>& leakTable() {
  static const std::array<LeakInfo, 10> t = {{
      {"overfold3b", "sur-fold face aux 3-bets", "overfolds to 3-bets"},
      {"neverRiverBluff", "ne bluffe jamais la river", "never bluffs the river"},
      {"sbTooLoose", "joue trop de mains en SB", "plays too many hands from the SB"},
      {"bbOverfold", "défend trop peu sa grosse blinde", "defends the big blind too little"},
      {"callingStation", "paye beaucoup trop postflop", "calls far too much postflop"},
      {"tooTightEP", "trop serré en début de parole", "too tight in early position"},
      {"shortStackPassive", "trop passif à tapis court", "too passive when short-stacked"},
      {"overShoveCall", "paye les tapis trop large", "calls shoves too wide"},
      {"bigBetStrong", "grosse mise = grosse main", "big bet = big hand"},
      {"tiltProne", "part en tilt après un bad beat", "tilts after a bad beat"},
  }};
  return t;
}

const LeakInfo* findLeak(std::string_view key) {
  for (const LeakInfo& l : leakTable())
    if (key == l.key) return &l;
  return nullptr;
}

const std::array<StyleInfo, 5>& styleTable() {
  static const std::array<StyleInfo, 5> t = {{
      {"reg", {"Régulier", "Regular"}, "Reg",
       {"Joue la référence du solveur sans fuite, respecte l’ICM.",
        "Plays the solver reference with no leaks, respects ICM."},
       0.85},
      {"nit", {"Serré", "Tight"}, "Nit",
       {"Peu de mains, sur-fold face aux relances, prudent en ICM.",
        "Few hands, overfolds to raises, cautious under ICM."},
       0.55},
      {"station", {"Large passif", "Loose passive"}, "Station",
       {"Paye trop, relance peu, paye les tapis trop large.", "Calls too much, rarely raises, calls shoves too wide."},
       0.25},
      {"lag", {"Large agressif", "Loose aggressive"}, "LAG",
       {"Ouvre et 3-bet beaucoup, vole les blindes, défend large.",
        "Opens and 3-bets a lot, steals the blinds, defends wide."},
       0.6},
      {"maniac", {"Agressif extrême", "Hyper-aggressive"}, "Maniac",
       {"Relance et bluffe sans arrêt, ignore l’ICM.", "Raises and bluffs nonstop, ignores ICM."}, 0.2},
  }};
  return t;
}

const StyleInfo* findStyle(std::string_view key) {
  for (const StyleInfo& s : styleTable())
    if (key == s.key) return &s;
  return nullptr;
}

const std::vector<TableMix>& tableMixes() {
  // Weights within a non-empty mix sum to 1, which pickStyle relies on for its walk. After
  // "unique-" the id must be a style key, because pickStyle and tableStrength cut it out of the
  // id.
  static const std::vector<TableMix> t = {
      {"mixte",
       {"Mixte", "Mixed"},
       {"Le mélange habituel de ce buy-in : quelques faibles, des compétents, des solides.",
        "The usual mix at this buy-in: a few weak players, some competent ones, some strong ones."},
       {}},
      {"serree",
       {"Table serrée", "Tight table"},
       {"Surtout des joueurs serrés et des réguliers : on vole, on ne paye pas.",
        "Mostly tight players and regulars: steal, don't pay off."},
       {{"nit", 0.6}, {"reg", 0.4}}},
      {"large",
       {"Table large", "Loose table"},
       {"Surtout des joueurs qui payent trop : on value, on bluffe peu.",
        "Mostly players who call too much: value bet, bluff little."},
       {{"station", 0.6}, {"lag", 0.2}, {"reg", 0.2}}},
      {"agressive",
       {"Table agressive", "Aggressive table"},
       {"Relances et 3-bets en rafale : défendre et piéger.", "Raises and 3-bets in bursts: defend and trap."},
       {{"lag", 0.5}, {"maniac", 0.3}, {"reg", 0.2}}},
      {"gto",
       {"Réguliers", "Regulars"},
       {"Que des réguliers sans fuite : l’adversaire le plus dur.", "Only leak-free regulars: the toughest opposition."},
       {{"reg", 1.0}}},
      {"unique-nit",
       {"Que des serrés", "Tight only"},
       {"Un seul profil imposé : Serré.", "A single profile for everyone: Tight."},
       {{"nit", 1.0}}},
      {"unique-station",
       {"Que des larges passifs", "Loose passive only"},
       {"Un seul profil imposé : Large passif.", "A single profile for everyone: Loose passive."},
       {{"station", 1.0}}},
      {"unique-lag",
       {"Que des larges agressifs", "Loose aggressive only"},
       {"Un seul profil imposé : Large agressif.", "A single profile for everyone: Loose aggressive."},
       {{"lag", 1.0}}},
      {"unique-maniac",
       {"Que des maniacs", "Maniacs only"},
       {"Un seul profil imposé : Agressif extrême.", "A single profile for everyone: Hyper-aggressive."},
       {{"maniac", 1.0}}},
  };
  return t;
}

const TableMix* findMix(std::string_view id) {
  for (const TableMix& m : tableMixes())
    if (id == m.id) return &m;
  return nullptr;
}

Text mixLabel(std::string_view id) {
  const TableMix* m = findMix(id);
  return m ? m->label : Text{"Mixte", "Mixed"};
}

// Upper bounds are inclusive: a buy-in of 10 still falls in the second row. Each row sums to 1, as
// drawPersona gives strong whatever the other two leave.
TierShares tierMix(double buyIn) {
  if (buyIn <= 2) return {0.5, 0.4, 0.1};
  if (buyIn <= 10) return {0.25, 0.55, 0.2};
  if (buyIn <= 50) return {0.15, 0.5, 0.35};
  return {0.05, 0.35, 0.6};
}

Persona heroPersona(const std::string& heroName) {
  Persona p;
  p.id = "hero";
  p.name = heroName;
  p.country = "FR";
  p.tier = kTierStrong;
  p.vpip = 1;
  p.aggression = 0.5;
  p.threeBet = 1;
  p.bluff = 1;
  p.defence = 0;
  p.stealWidth = 1;
  p.adapt = 0;
  p.tiltSens = 0;
  p.icm = 1;
  p.sizingTell = 0;
  p.timingTell = 0;
  p.speed = 1;
  p.chat = 0;
  p.limpSB = 0;
  return p;
}

namespace {

const std::vector<std::string> kSyllables = {
    "Mar", "Lou", "Kes", "Nor", "Ond", "Sab", "Cor", "Mer", "Bru", "Fal", "Gar", "Hel", "Isa", "Jor",
    "Kal", "Lin", "Mor", "Nil", "Oli", "Pau", "Rag", "Sol", "Tib", "Val", "Wil", "Yan", "Zep", "Ari",
    "Bas", "Cyr", "Dag", "Ele", "Fen", "Gus", "Hug", "Ivo", "Jul", "Lor", "Mat", "Noa"};
const std::vector<std::string> kEndings = {"lu",  "trel", "dine", "ine", "tin", "mer", "gan",  "ric",
                                           "vin", "dor",  "seth", "nar", "lia", "mo",  "zak",  "bert",
                                           "ny",  "sko",  "ven",  "as",  "el",  "ka",  "ron",  "dy"};
const std::vector<std::string> kNicknames = {
    "lagon",    "brume",   "renard", "quille", "falaise",  "mistral", "granit",   "corail",  "harpon",   "ardoise",
    "fjord",    "nordic",  "riverrat", "shovebot", "tilted", "grinder", "fishy",  "donkey",  "acehigh",  "nutz",
    "callme",   "luckbox", "bluffy", "deepstack", "minraise", "hero",  "sharkfin", "icmking", "flopzilla"};
const std::vector<std::string> kCountries = {"FR", "BE", "CA", "DE", "GB", "ES", "IT", "NL", "SE", "BR",
                                             "PT", "CH", "AT", "FI", "PL", "RO", "IE", "NO", "DK", "MX"};
const std::vector<std::string> kLetters = {"R", "B", "K", "M", "T", "V"};

struct Dist {
  double mean, sd, lo, hi;
};

// Values past a bound are set to it instead of drawn again, so each parameter costs exactly one
// call to normal.
double drawClamped(Rng& rng, const Dist& d) { return std::clamp(rng.normal(d.mean, d.sd), d.lo, d.hi); }

}  // namespace

std::string botName(Rng& rng) {
  double x = rng.next();
  if (x < 0.35) {
    // The first pick has its own statement because C++ does not fix which operand of + is
    // evaluated first; two picks in one expression could swap and give another name for the same
    // seed.
    std::string s = rng.pick(kSyllables);
    return s + rng.pick(kEndings);
  }
  if (x < 0.6) {
    std::string s = rng.pick(kSyllables);
    s += rng.pick(kEndings);
    if (rng.chance(0.5)) s += "_";
    return s + std::to_string(rng.integer(99));
  }
  if (x < 0.85) {
    std::string s = rng.pick(kNicknames);
    if (rng.chance(0.6)) s += std::to_string(rng.integer(999));
    return s;
  }
  std::string s = rng.pick(kSyllables);
  return s + "." + rng.pick(kLetters);
}

// Turns leak keys into shifts of the style numbers. Run it once per persona, because the sums and
// factors pile up on a second pass. sizingTell and tiltSens are raised to at least 0.8 and not
// lowered, and limpSB stops at 0.9. shortStackPassive and overShoveCall have no case, so they
// change no number and are visible only as keys. defence can leave -1..1 here; drawPersona clamps
// it afterwards.
void applyLeaks(Persona& p) {
  for (const std::string& leak : p.leaks) {
    if (leak == "overfold3b") p.defence -= 0.3;
    else if (leak == "neverRiverBluff") p.bluff *= 0.8;
    else if (leak == "sbTooLoose") p.limpSB = std::min(0.9, p.limpSB + 0.2);
    else if (leak == "bbOverfold") p.defence -= 0.2;
    else if (leak == "callingStation") p.defence += 0.4;
    else if (leak == "tooTightEP") p.vpip *= 0.9;
    else if (leak == "bigBetStrong") p.sizingTell = std::max(p.sizingTell, 0.8);
    else if (leak == "tiltProne") p.tiltSens = std::max(p.tiltSens, 0.8);
  }
}

Persona drawPersona(Rng& rng, double buyIn, const std::string& id) {
  TierShares mix = tierMix(buyIn);
  double x = rng.next();
  // One x is compared with running sums. At a buy-in of 1, below 0.5 is weak, below 0.9 competent,
  // the rest strong.
  enum { Weak, Competent, Strong } tier = x < mix.weak ? Weak : x < mix.weak + mix.competent ? Competent : Strong;
  bool loose = tier == Weak ? rng.chance(0.7) : false;
  bool micro = buyIn <= 2;

  Persona p;
  p.id = id;
  p.tier = tier == Weak ? kTierWeak : tier == Competent ? kTierCompetent : kTierStrong;
  p.name = botName(rng);
  p.country = rng.pick(kCountries);
  // Rows in the order of the record; columns strong, competent, weak.
  auto by = [&](Dist strong, Dist competent, Dist weak) {
    return drawClamped(rng, tier == Strong ? strong : tier == Competent ? competent : weak);
  };
  p.vpip = by({1, 0.08, 0.85, 1.2}, {1, 0.15, 0.7, 1.4}, loose ? Dist{1.7, 0.3, 1.2, 2.4} : Dist{0.6, 0.1, 0.45, 0.8});
  p.aggression = by({0.72, 0.08, 0.5, 0.95}, {0.55, 0.12, 0.25, 0.85}, {micro ? 0.25 : 0.35, 0.15, 0.05, 0.9});
  p.threeBet = by({1.05, 0.15, 0.7, 1.5}, {0.85, 0.2, 0.4, 1.4}, {0.5, 0.25, 0.2, 1.6});
  p.bluff = by({1, 0.12, 0.7, 1.3}, {0.85, 0.2, 0.4, 1.3}, {micro ? 0.45 : 0.7, 0.3, 0.2, 1.5});
  p.defence = by({0, 0.12, -0.3, 0.3}, {0, 0.25, -0.6, 0.6}, {loose ? 0.5 : -0.4, 0.25, -1, 1});
  p.stealWidth = by({1.05, 0.08, 0.9, 1.25}, {0.95, 0.12, 0.7, 1.25}, {0.8, 0.2, 0.4, 1.3});
  p.adapt = by({0.7, 0.15, 0.3, 1}, {0.35, 0.15, 0, 0.8}, {0.05, 0.05, 0, 0.2});
  p.tiltSens = by({0.15, 0.1, 0, 0.5}, {0.35, 0.15, 0, 0.8}, {0.6, 0.2, 0.1, 1});
  p.icm = by({0.8, 0.12, 0.4, 1}, {0.5, 0.15, 0.1, 0.9}, {0.15, 0.1, 0, 0.4});
  p.sizingTell = by({0.1, 0.08, 0, 0.4}, {0.3, 0.15, 0, 0.8}, {0.65, 0.2, 0.2, 1});
  p.timingTell = by({0.1, 0.08, 0, 0.4}, {0.3, 0.15, 0, 0.8}, {0.6, 0.2, 0.1, 1});
  p.speed = by({0.9, 0.2, 0.5, 1.5}, {1, 0.25, 0.5, 1.6}, {1.1, 0.3, 0.5, 2});
  p.chat = by({0.15, 0.1, 0, 0.5}, {0.3, 0.15, 0, 0.8}, {0.5, 0.2, 0, 1});
  p.limpSB = by({0.35, 0.15, 0, 0.7}, {0.4, 0.2, 0, 0.8}, {0.6, 0.15, 0.2, 0.9});

  int k = tier == Weak ? 2 : tier == Competent ? 1 + (rng.chance(0.4) ? 1 : 0) : (rng.chance(0.4) ? 1 : 0);
  std::vector<std::string> all;
  for (const LeakInfo& l : leakTable()) all.emplace_back(l.key);
  // Shuffling the whole list and keeping the first k gives distinct leaks. It runs even when k is
  // 0.
  rng.shuffle(all);
  p.leaks.assign(all.begin(), all.begin() + k);
  applyLeaks(p);
  p.defence = std::clamp(p.defence, -1.0, 1.0);
  return p;
}

// Keeps id, name, country, speed and chat of the drawn persona and replaces the tier, the leaks
// and the other numbers. The leaks of a style are set without applyLeaks: the numbers beside them
// are final, and applying the keys would shift defence or vpip a second time.
Persona applyStyle(const Persona& base, std::string_view style, Rng& rng) {
  Persona p = base;
  p.leaks.clear();
  auto jitter = [&](double mean, double sd) { return mean + rng.normal(0, sd); };
  if (style == "reg") {
    p.tier = kTierStrong;
    p.vpip = 1;
    p.aggression = 0.72;
    p.threeBet = 1;
    p.bluff = 1;
    p.defence = 0;
    p.stealWidth = 1;
    p.adapt = 0.5;
    p.tiltSens = 0.1;
    p.icm = 1;
    p.sizingTell = 0.05;
    p.timingTell = 0.05;
    // The one number here that still depends on the draw: the drawn value is kept, up to 0.5.
    p.limpSB = std::min(0.5, base.limpSB);
  } else if (style == "nit") {
    p.tier = kTierCompetent;
    p.vpip = jitter(0.62, 0.05);
    p.aggression = jitter(0.45, 0.05);
    p.threeBet = jitter(0.5, 0.08);
    p.bluff = jitter(0.5, 0.08);
    p.defence = -0.45;
    p.stealWidth = jitter(0.75, 0.05);
    p.adapt = 0.2;
    p.tiltSens = 0.2;
    p.icm = 0.95;
    p.sizingTell = 0.5;
    p.timingTell = 0.3;
    p.limpSB = 0.2;
    p.leaks = {"overfold3b", "tooTightEP"};
  } else if (style == "station") {
    p.tier = kTierWeak;
    p.vpip = jitter(1.8, 0.15);
    p.aggression = jitter(0.25, 0.05);
    p.threeBet = jitter(0.5, 0.1);
    p.bluff = jitter(0.5, 0.1);
    p.defence = 0.65;
    p.stealWidth = jitter(0.9, 0.05);
    p.adapt = 0;
    p.tiltSens = 0.6;
    p.icm = 0.15;
    p.sizingTell = 0.7;
    p.timingTell = 0.6;
    p.limpSB = 0.7;
    p.leaks = {"callingStation", "overShoveCall"};
  } else if (style == "lag") {
    p.tier = kTierCompetent;
    p.vpip = jitter(1.35, 0.08);
    p.aggression = jitter(0.85, 0.04);
    p.threeBet = jitter(1.6, 0.15);
    p.bluff = jitter(1.3, 0.1);
    p.defence = 0.2;
    p.stealWidth = jitter(1.25, 0.04);
    p.adapt = 0.4;
    p.tiltSens = 0.35;
    p.icm = 0.5;
    p.sizingTell = 0.2;
    p.timingTell = 0.2;
    p.limpSB = 0.1;
  } else if (style == "maniac") {
    p.tier = kTierWeak;
    p.vpip = jitter(2, 0.15);
    p.aggression = jitter(0.95, 0.02);
    p.threeBet = 2;
    p.bluff = 1.5;
    p.defence = 0.5;
    p.stealWidth = 1.3;
    p.adapt = 0;
    p.tiltSens = 0.8;
    p.icm = 0.1;
    p.sizingTell = 0.3;
    p.timingTell = 0.5;
    p.limpSB = 0.05;
    p.leaks = {"overShoveCall", "tiltProne"};
  } else {
    // Returns base and not p, whose leaks are already cleared.
    return base;  // unknown style: the persona stays as drawn
  }
  return p;
}

std::string pickStyle(std::string_view mix, Rng& rng) {
  // A single-style mix costs no draw. 7 is the length of the prefix, and the rest is returned
  // without being looked up in styleTable.
  if (mix.rfind("unique-", 0) == 0) return std::string(mix.substr(7));
  const TableMix* m = findMix(mix);
  if (!m || m->styles.empty()) return "reg";
  // The weights are taken off x one by one until it reaches zero or less. For "large", x = 0.7
  // leaves 0.1 after station and -0.1 after lag, so lag is picked.
  double x = rng.next();
  for (const auto& [style, weight] : m->styles) {
    x -= weight;
    if (x <= 0) return style;
  }
  // Rounding in the weights can leave a tiny positive rest, which goes to the last style.
  return m->styles.back().first;
}

Persona makeOpponent(std::string_view mix, Rng& rng, double buyIn, const std::string& id) {
  // Drawn first whatever the mix, so from the same generator state the name and country do not
  // depend on the style.
  Persona p = drawPersona(rng, buyIn, id);
  if (mix.empty() || mix == "mixte" || !findMix(mix)) return p;
  std::string style = pickStyle(mix, rng);
  return applyStyle(p, style, rng);
}

double tierSkill(const Persona& p) {
  if (p.tier == kTierStrong) return 0.75;
  if (p.tier == kTierWeak) return 0.25;
  return 0.5;
}

// Scores from tier shares when no style mix applies, else from style strengths. A buy-in of 5
// gives 0.0625 + 0.3025 + 0.17 = 0.535, and "serree" gives 0.6 * 0.55 + 0.4 * 0.85 = 0.67; both
// read strong. The tier weights here are not those of tierSkill.
TableStrength tableStrength(std::string_view mix, double buyIn) {
  double score;
  const TableMix* m = findMix(mix);
  if (mix.empty() || mix == "mixte" || !m) {
    TierShares t = tierMix(buyIn);
    score = 0.25 * t.weak + 0.55 * t.competent + 0.85 * t.strong;
  } else if (mix.rfind("unique-", 0) == 0) {
    const StyleInfo* s = findStyle(mix.substr(7));
    score = s ? s->strength : 0.5;
  } else {
    score = 0;
    // Each style named in tableMixes needs a row in styleTable, as the pointer is used directly.
    for (const auto& [style, weight] : m->styles) score += weight * findStyle(style)->strength;
  }
  Text label = score < 0.35   ? Text{"faible", "weak"}
               : score < 0.52 ? Text{"moyen", "average"}
               : score < 0.72 ? Text{"solide", "strong"}
                              : Text{"très solide", "very strong"};
  return {score, label};
}

// Hashes the name as h * 31 + unit, where unsigned overflow wraps and is part of the result, then
// takes the remainder by the number of colours. "A" is 65, and 65 % 6 picks index 5.
std::string avatarColour(std::string_view name) {
  static const char* const kColours[6] = {"#2B363E", "#2F3A34", "#3A2F35", "#2E3346", "#3B3428", "#2C3B3C"};
  // Character codes are those of the UTF-16 text the page shows; decode the
  // UTF-8 name into code units first.
  uint32_t h = 0;
  size_t i = 0;
  while (i < name.size()) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    uint32_t cp;
    int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    // A stray continuation byte, or a sequence cut off by the end of the name, is read as a single
    // byte. That keeps the index inside the string and the loop moving.
    if (len == 1 || i + len > name.size()) {
      cp = c;
      len = 1;
    } else {
      // Strips the length bits, then appends six bits per following byte: C3 A9 gives 3, then 3 *
      // 64 + 41 = 233, the code of é.
      cp = c & (0xFF >> (len + 1));
      for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    }
    i += len;
    if (cp >= 0x10000) {
      // Beyond 16 bits a character is two code units, hence two hash steps: 1F600 becomes D83D and
      // DE00.
      cp -= 0x10000;
      h = h * 31 + (0xD800 + (cp >> 10));
      h = h * 31 + (0xDC00 + (cp & 0x3FF));
    } else {
      h = h * 31 + cp;
    }
  }
  return kColours[h % 6];
}

std::string initials(std::string_view name) {
  std::string kept;
  // The casts matter because isalnum and toupper are undefined for negative char values other than
  // EOF. Bytes from 0x80 up are dropped, so "Élan" gives "LA", while "Mar.R" gives "MA".
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) kept += c;
  if (kept.empty()) return "??";
  std::string out = kept.substr(0, 2);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

bool updateTilt(TiltState& state, const Persona& p, double stackAtStart, double stackNow, bool showdown) {
  state.tilt *= 0.9;
  // When the count runs out the tilt is cleared; 20 hands of decay alone would still leave about
  // 12% of it.
  if (state.hands > 0 && --state.hands == 0) state.tilt = 0;
  // The loss must be strictly above 40%: going from 10000 to 6000 does nothing, to 5999 does.
  if (stackAtStart > 0 && stackNow > 0 && stackAtStart - stackNow > 0.4 * stackAtStart) {
    // A new hit cannot lower a tilt that is still higher, but it restarts the 20 hands. Without a
    // showdown, a tiltSens of 0.8 gives 0.48.
    state.tilt = std::min(1.0, std::max(state.tilt, p.tiltSens * (showdown ? 1.0 : 0.6)));
    state.hands = 20;
    return true;
  }
  return false;
}

}  // namespace vaskel
