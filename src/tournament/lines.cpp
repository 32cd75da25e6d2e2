/*
 * Builds the announcements and chat sentences in the language asked for. Lines that quote a level
 * share blindsText, so the optional ante reads the same in all of them, and amounts go through num
 * for the language's digit grouping. The chat lists are built once and handed out by reference;
 * the other functions return a fresh string and keep nothing between calls.
 */
#include "tournament/lines.h"

#include "core/format.h"

namespace vaskel {

namespace {

bool fr(Lang lang) { return lang == Lang::Fr; }
// 0 and 1 give no ending, 2 and up give "s": "1 élimination", "2 éliminations". Both languages use
// it.
const char* s(double count) { return count > 1 ? "s" : ""; }
std::string num(double x, Lang lang) { return whole(x, lang); }

}  // namespace

std::string blindsText(const Level& level, Lang lang) {
  std::string out = num(static_cast<double>(level.sb), lang) + " / " + num(static_cast<double>(level.bb), lang);
  // A level without an ante drops the whole phrase rather than showing a zero.
  if (level.ante > 0) out += ", ante " + num(static_cast<double>(level.ante), lang);
  return out;
}

std::string welcomeLine(const std::string& name, int players, double levelMinutes, Lang lang) {
  // At most two decimals and no padding: 10 stays "10", while 7.5 becomes "7.5" in English and
  // "7,5" in French.
  std::string minutes = formatNumber(levelMinutes, 2, 0, lang);
  if (fr(lang))
    return "Bienvenue dans " + name + " : " + num(players, lang) + " joueurs, niveaux de " + minutes + " min.";
  return "Welcome to " + name + ": " + num(players, lang) + " players, " + minutes + "-minute levels.";
}

// The number 1 is part of the sentence and level.n is not read, so pass only the opening level.
std::string firstLevelLine(const Level& level, Lang lang) {
  if (fr(lang)) return "Niveau 1 : " + blindsText(level, lang) + ". Bonne chance !";
  return "Level 1: " + blindsText(level, lang) + ". Good luck!";
}

// With 20 left of 100, 15 paid and 9 seats, the English text after the name reads "20 players left
// out of 100, 15 paid places, the bubble is 5 eliminations away."
std::string stageLine(const std::string& name, int left, int fieldSize, int paid, int seatsPerTable, Lang lang) {
  const std::string n = num(left, lang), field = num(fieldSize, lang), p = num(paid, lang);
  std::string leftText, bubble;
  // Eliminations still needed before everyone left is paid. At zero or below the money is already
  // reached, so `bubble` stays empty and the sentence ends after the paid places.
  const int k = left - paid;
  if (fr(lang)) {
    leftText = (left <= seatsPerTable ? "Table finale : " : "") + n + " joueurs restants sur " + field;
    if (k > 0) bubble = ", la bulle est à " + num(k, lang) + " élimination" + s(k);
    return name + ". " + leftText + ", " + p + " place" + s(paid) + " payée" + s(paid) + bubble + ".";
  }
  leftText = (left <= seatsPerTable ? "Final table: " : "") + n + " players left out of " + field;
  if (k > 0) bubble = ", the bubble is " + num(k, lang) + " elimination" + s(k) + " away";
  return name + ". " + leftText + ", " + p + " paid place" + s(paid) + bubble + ".";
}

std::string stageLevelLine(const Level& level, int rank, double heroBB, int left, Lang lang) {
  // Rounded before formatting, so a stack of 24.6 BB is announced as 25.
  const std::string bb = num(roundHalfUp(heroBB), lang);
  // Level numbers are labels, not amounts, so they skip the digit grouping of num.
  const std::string lv = std::to_string(level.n);
  if (fr(lang)) {
    std::string out = "Niveau " + lv + " : " + blindsText(level, lang) + ". Tu es " + ordinal(rank, lang) +
                      " au classement des tapis avec " + bb + " BB.";
    // The limit is a fixed 10 players, whatever the table size; the English branch below tests the
    // same number and must change with it.
    if (left <= 10) out += " Le coach juge les tapis en ICM.";
    return out;
  }
  std::string out = "Level " + lv + ": " + blindsText(level, lang) + ". You are " + ordinal(rank, lang) +
                    " in chips with " + bb + " BB.";
  if (left <= 10) out += " The coach judges all-ins with ICM.";
  return out;
}

// Reads the number from the level, unlike firstLevelLine, so it suits any level.
std::string levelLine(const Level& level, Lang lang) {
  if (fr(lang)) return "Niveau " + std::to_string(level.n) + " : " + blindsText(level, lang);
  return "Level " + std::to_string(level.n) + ": " + blindsText(level, lang);
}

std::string bubbleLine(Lang lang) {
  return fr(lang) ? "La bulle a éclaté : tout le monde est payé !" : "The bubble has burst: everyone is in the money!";
}

std::string tableBrokenLine(int tableNo, Lang lang) {
  if (fr(lang)) return "Table cassée : tu es déplacé à la table " + std::to_string(tableNo) + ".";
  return "Table broken: you are moved to table " + std::to_string(tableNo) + ".";
}

std::string finalTableLine(Lang lang) {
  return fr(lang) ? "Table finale ! Bonne chance à tous." : "Final table! Good luck everyone.";
}

std::string joinsLine(const std::string& name, Lang lang) {
  return name + (fr(lang) ? " rejoint la table." : " joins the table.");
}

std::string leavesLine(const std::string& name, Lang lang) {
  return name + (fr(lang) ? " est déplacé vers une autre table." : " is moved to another table.");
}

// The static list is built on the first call and lives until the program ends, so callers may keep
// the reference. winningLines and greetingLines work the same way.
const std::vector<Text>& losingLines() {
  static const std::vector<Text> lines = {{"incroyable", "incroyable"},
                                          {"toujours la river…", "always the river…"},
                                          {"sérieux ?", "seriously?"},
                                          {"nh", "nh"},
                                          {"gg", "gg"},
                                          {"ça tourne pas", "card dead"},
                                          {"encore ?!", "again?!"},
                                          {"pfff", "pfff"}};
  return lines;
}

const std::vector<Text>& winningLines() {
  static const std::vector<Text> lines = {
      {"ty", "ty"}, {"gg", "gg"}, {"désolé", "sorry"}, {"lucky me", "lucky me"}, {":)", ":)"}};
  return lines;
}

// Each entry pairs the French text with the English one, so an index picks the same remark in
// either language.
const std::vector<Text>& greetingLines() {
  static const std::vector<Text> lines = {{"gl all", "gl all"},
                                          {"bonne chance à tous", "good luck everyone"},
                                          {"quelqu’un a vu le match ?", "anyone watching the game?"},
                                          {"allez on se réveille", "come on, wake up"},
                                          {"nice hand", "nice hand"}};
  return lines;
}

}  // namespace vaskel
