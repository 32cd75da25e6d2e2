/*
 * Builds the two bilingual tables of the learning path, notions and chapters, once each on first
 * use, and answers lookups by scanning them. The tables are linked only by strings: a lesson and
 * an exam entry name a notion by its id, so an id must be spelled the same in both tables. The
 * lookups go through learnNotions and learnChapters and hand out pointers into that static data,
 * which stay valid until the program's statics are destroyed. An unknown id or number never
 * throws; it gives null, 0 or the id itself.
 */
#include "training/learn_catalogue.h"

namespace vaskel {

namespace {

// The order of this list is the order callers see, so entries stay grouped by rising chapter. The
// last number of an entry is its chapter and has to agree with the chapter whose lessons and exam
// use the notion; "push-multi", for example, carries 3 and is used by lesson 3-3 and by the exam
// of chapter 3.
std::vector<LearnNotion> makeNotions() {
  return {
      {"pot-odds", {"Cotes du pot et équité requise", "Pot odds and required equity"}, 1},
      {"call-shove", {"Payer un tapis (tête-à-tête)", "Calling a shove (heads-up)"}, 1},
      {"push-hu", {"Push/fold de la SB (tête-à-tête)", "SB push/fold (heads-up)"}, 1},
      {"hu-bb-defense", {"Défense de la BB (tête-à-tête)", "BB defense (heads-up)"}, 1},
      {"hu-sb-first", {"SB premier à parler (tête-à-tête profond)", "SB first to act (deep heads-up)"}, 2},
      {"hu-bb-vs-limp", {"BB face au limp (tête-à-tête)", "BB facing the limp (heads-up)"}, 2},
      {"hu-vs-3bet", {"SB face au 3-bet (tête-à-tête)", "SB facing the 3-bet (heads-up)"}, 2},
      {"open-6max", {"Ouvrir selon la position (6 joueurs)", "Opening by position (6-handed)"}, 3},
      {"bb-defense-6max", {"Défense de la BB selon l’ouvreur (6 joueurs)", "BB defense by opener (6-handed)"}, 3},
      {"push-multi", {"Push/fold selon la position", "Push/fold by position"}, 3},
      {"open-9max", {"Ouvrir en début de parole (9 joueurs)", "Opening in early position (9-handed)"}, 4},
      {"vs-open-9max", {"Face à un open, hors blindes (9 joueurs)", "Facing an open, outside the blinds (9-handed)"}, 4},
      {"bb-defense-9max", {"Défense de la BB (9 joueurs)", "BB defense (9-handed)"}, 4},
      {"icm-basics", {"ICM : la valeur d’un tapis", "ICM: what a stack is worth"}, 5},
      {"icm-call", {"ICM : la prime de risque", "ICM: the risk premium"}, 5},
  };
}

// A chapter is filled by position: number, title, table format, intro, lessons, exam. Within a
// chapter, every notion in the exam is also the notion of one of its lessons, so the exam asks
// only what the chapter taught. When a count changes, another one must make up for it: chapter 1
// has 2 + 3 + 3 + 2 = 10 questions, chapter 5 has 5 + 5 = 10. A lesson whose last field is {} has
// no pointer line.
std::vector<LearnChapter> makeChapters() {
  // Chapters 1 and 2 share this format label; each takes its own copy.
  const Text headsUp{"Tête-à-tête", "Heads-up"};
  return {
      {1,
       {"Tête-à-tête : les fondations", "Heads-up: the foundations"},
       headsUp,
       {"À deux joueurs, chaque décision compte double : tu es toujours dans une blinde. On pose les trois calculs "
        "de base (le prix d’un call, l’équité contre une range, l’EV d’un tapis), puis la défense de la BB.",
        "With two players, every decision counts double: you are always in a blind. We lay down the three basic "
        "calculations (price of a call, equity against a range, EV of a shove) and then BB defense."},
       {{"1-1",
         {"Cotes du pot : le prix d’un call", "Pot odds: the price of a call"},
         3,
         "pot-odds",
         Text{"Le bouton Maths de la table refait ce calcul sur chaque décision réelle.",
              "The Maths button at the table redoes this calculation for every real decision."}},
        {"1-2", {"Équité contre une range, pas contre une main", "Equity against a range, not a hand"}, 4, "call-shove", {}},
        {"1-3", {"Push/fold : l’EV d’un tapis, terme par terme", "Push/fold: the EV of a shove, term by term"}, 5, "push-hu", {}},
        {"1-4", {"Défendre la BB en tête-à-tête", "Defending the BB heads-up"}, 4, "hu-bb-defense", {}}},
       {{"pot-odds", 2}, {"call-shove", 3}, {"push-hu", 3}, {"hu-bb-defense", 2}}},
      {2,
       {"Tête-à-tête profond", "Deep heads-up"},
       headsUp,
       {"De 20 à 100 BB, la SB a quatre options et la profondeur des tapis change tout. On lit ce que joue le solveur "
        "à chaque profondeur, et pourquoi.",
        "With 20 to 100 BB, the SB has four options and stack depth changes everything. We read what the solver does "
        "at each depth, and why."},
       {{"2-1", {"La SB parle en premier : limp, relance ou tapis", "The SB acts first: limp, raise or shove"}, 4, "hu-sb-first", {}},
        {"2-2", {"BB face au limp", "BB facing the limp"}, 3, "hu-bb-vs-limp", {}},
        {"2-3", {"Face au 3-bet", "Facing the 3-bet"}, 4, "hu-vs-3bet", {}}},
       {{"hu-sb-first", 4}, {"hu-bb-vs-limp", 3}, {"hu-vs-3bet", 3}}},
      {3,
       {"À 3 à 6 joueurs", "3 to 6 players"},
       {"6 joueurs", "6-handed"},
       {"Plus il reste de joueurs derrière toi, plus l’un d’eux a de chances d’avoir une grosse main. La position "
        "devient le premier facteur de la largeur des ranges.",
        "More players behind you means more chances that one of them has a big hand. Position becomes the first "
        "factor in how wide ranges are."},
       {{"3-1", {"La position fait la range", "Position makes the range"}, 4, "open-6max", {}},
        {"3-2", {"La BB se défend selon l’ouvreur", "The BB defends according to the opener"}, 4, "bb-defense-6max", {}},
        {"3-3", {"Push/fold selon la position", "Push/fold by position"}, 4, "push-multi", {}}},
       {{"open-6max", 4}, {"bb-defense-6max", 3}, {"push-multi", 3}}},
      {4,
       {"Table pleine (9 joueurs)", "Full table (9-handed)"},
       {"9 joueurs", "9-handed"},
       {"Le format MTT : neuf joueurs, des premières positions très serrées et une BB qui défend beaucoup grâce à "
        "l’ante.",
        "The MTT format: nine players, very tight early positions and a BB that defends a lot thanks to the ante."},
       {{"4-1", {"Ouvrir en début de parole", "Opening in early position"}, 4, "open-9max", {}},
        {"4-2", {"Face à un open, hors des blindes", "Facing an open, outside the blinds"}, 4, "vs-open-9max", {}},
        {"4-3", {"La BB à neuf joueurs", "The BB nine-handed"}, 3, "bb-defense-9max", {}}},
       {{"open-9max", 4}, {"vs-open-9max", 3}, {"bb-defense-9max", 3}}},
      {5,
       {"Tournoi : l’ICM", "Tournaments: ICM"},
       {"Table finale", "Final table"},
       {"En tournoi, les jetons ne valent pas de l’argent de façon linéaire. L’ICM traduit les tapis en gains "
        "espérés et change le prix de chaque tapis.",
        "In a tournament, chips are not worth money in a linear way. ICM turns stacks into expected winnings and "
        "changes the price of all-ins."},
       {{"5-1", {"De jetons à dollars", "From chips to dollars"}, 5, "icm-basics", {}},
        {"5-2",
         {"La prime de risque", "The risk premium"},
         4,
         "icm-call",
         Text{"Les exercices EV et ICM chronométrés de l’app approfondissent ces calculs.",
              "The app's timed EV and ICM drills go deeper into these calculations."}}},
       {{"icm-basics", 5}, {"icm-call", 5}}},
  };
}

}  // namespace

// The function-local static is built at the first call, and C++ makes that first call thread-safe.
// The vector is const from then on, so references and pointers to its elements do not move.
const std::vector<LearnNotion>& learnNotions() {
  static const std::vector<LearnNotion> notions = makeNotions();
  return notions;
}

// Built on first use like the notions. Nothing here reads the notion table, so the two can be
// initialised in either order.
const std::vector<LearnChapter>& learnChapters() {
  static const std::vector<LearnChapter> chapters = makeChapters();
  return chapters;
}

// A linear scan is enough for a table this short. The pointer refers to the static table, so the
// caller must not free it.
const LearnNotion* findLearnNotion(std::string_view id) {
  for (const LearnNotion& n : learnNotions())
    if (n.id == id) return &n;
  return nullptr;
}

// Compares the chapter's own number, not its index: 1 finds the element at index 0, while 0 and 6
// find nothing and give null.
const LearnChapter* findLearnChapter(int n) {
  for (const LearnChapter& c : learnChapters())
    if (c.n == n) return &c;
  return nullptr;
}

// Goes through the chapters in order and stops at the first match, so lesson ids must be unique
// across the whole path, not just within a chapter.
const LearnLesson* findLearnLesson(std::string_view id) {
  for (const LearnChapter& c : learnChapters())
    for (const LearnLesson& l : c.lessons)
      if (l.id == id) return &l;
  return nullptr;
}

// The chapter comes from where the lesson is listed, not from parsing the id: "3-2" gives 3
// because chapter 3 holds it. Chapters are numbered from 1, which leaves 0 free to mean not found.
int learnLessonChapter(std::string_view lessonId) {
  for (const LearnChapter& c : learnChapters())
    for (const LearnLesson& l : c.lessons)
      if (l.id == lessonId) return c.n;
  return 0;
}

// Returns a copy, so the caller may change it without touching the catalogue. For an unknown id,
// the same id is used as both the French and the English text, so something readable still shows.
Text learnNotionLabel(std::string_view id) {
  if (const LearnNotion* n = findLearnNotion(id)) return n->label;
  return {std::string(id), std::string(id)};
}

}  // namespace vaskel
