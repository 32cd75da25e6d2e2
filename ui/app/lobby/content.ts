// Fixed texts of the lobby: tabs, tips of the day, quick-game presets, the
// training sections, the coming-soon list, paces.
import { t } from '../i18n';

export interface Tab {
  id: string;
  fr: string;
  en: string;
  holds?: [string, string]; // what a tab still to come will hold
}

export const TABS: Tab[] = [
  { id: 'home', fr: 'Accueil', en: 'Home' },
  { id: 'tournois', fr: 'Tournois', en: 'Tournaments',
    holds: ['Le catalogue des tournois, un tournoi sur mesure, la recommandation et les filtres.', 'The tournament catalogue, a custom tournament, a recommendation and filters.'] },
  { id: 'parcours', fr: 'Parcours', en: 'Learning path',
    holds: ['Des chapitres de leçons avec démonstrations, exercices, examens et révisions espacées.', 'Chapters of lessons with demonstrations, exercises, exams and spaced review.'] },
  { id: 'ranges', fr: 'Ranges', en: 'Ranges',
    holds: ['L’explorateur de ranges préflop, les comparaisons, les fiches de ranges et le simulateur 6-max.', 'The preflop range explorer, comparisons, range sheets and the six-max simulator.'] },
  { id: 'icm', fr: 'Table finale', en: 'Final table',
    holds: ['Les solutions ICM de table finale, la pratique corrigée, le calculateur push/fold ICM et tes fuites ICM.', 'Final-table ICM solutions, practice with review, the ICM push/fold calculator and your ICM leaks.'] },
  { id: 'entrainement', fr: 'Entraînement', en: 'Training' },
  { id: 'postflop', fr: 'Postflop', en: 'Postflop',
    holds: ['L’entraînement postflop sur les flops résolus et leur couverture.', 'Postflop training on the solved flops and their coverage.'] },
  { id: 'fuites', fr: 'Fuites', en: 'Leaks',
    holds: ['Le rapport de tes fuites, tiré du journal de tes décisions.', 'The report of your leaks, drawn from the log of your decisions.'] },
  { id: 'stats', fr: 'Stats', en: 'Stats',
    holds: ['Tes résultats, ta bankroll et les remises à zéro.', 'Your results, your bankroll and the resets.'] },
  { id: 'soon', fr: 'Bientôt', en: 'Coming soon' },
];

export const TIPS: [string, string][] = [
  ['Une mise d’un demi-pot te demande 25 % d’équité pour payer.', 'A half-pot bet asks for 25% equity to call.'],
  ['Sous 12 BB, préfère le tapis direct à la petite relance.', 'Under 12 BB, prefer a straight shove to a small raise.'],
  ['Au bouton, il ne reste que deux joueurs à passer : ouvre large.', 'On the button, only two players are left to get through: open wide.'],
  ['Près de la bulle, paie les tapis plus serré qu’à l’ordinaire, surtout avec un tapis moyen.', 'Near the bubble, call shoves tighter than usual, especially with a medium stack.'],
  ['En grosse blinde face à 2 BB, il te faut environ 18 % d’équité pour défendre.', 'In the big blind facing 2 BB, you need about 18% equity to defend.'],
  ['Juge ta session à l’EV perdue, pas au classement.', 'Judge your session by EV lost, not by your finish.'],
  ['Avant de regarder tes cartes, compte les joueurs qui restent à parler.', 'Before looking at your cards, count the players left to act.'],
  ['AK dépareillé contre QQ : 43 %, pas 50 %. Ce n’est pas un vrai flip.', "Offsuit AK vs QQ: 43%, not 50%. It's not a real flip."],
  ['Avec une petite paire, tu touches un brelan au flop une fois sur 8,5.', 'With a small pair, you flop a set once every 8.5 times.'],
  ['Avec 15 outs, la règle du 4 annonce 60 % : la vraie valeur est 54 %.', 'With 15 outs, the rule of 4 says 60%: the real number is 54%.'],
  ['Un bluff d’un demi-pot doit marcher une fois sur trois pour être rentable.', 'A half-pot bluff has to work one time in three to be profitable.'],
  ['AK existe en 16 combinaisons, AA en 6 seulement.', 'There are 16 combos of AK, only 6 of AA.'],
  ['Avec KK, un As tombe au flop plus d’une fois sur cinq (22,6 %).', 'With KK, an ace flops more than one time in five (22.6%).'],
  ['À la bulle, payer un tapis égal au tien peut demander 65 % d’équité.', 'On the bubble, calling a shove as big as your stack can require 65% equity.'],
  ['Être assorti ajoute environ 3 points d’équité, pas plus.', 'Being suited adds about 3 points of equity, no more.'],
  ['Les cartes n’ont pas de mémoire : rien n’est jamais « dû ».', 'Cards have no memory: nothing is ever “due”.'],
];

// A new tip each UTC day.
export const tipIndex = (nowMs: number) => Math.floor(nowMs / 86_400_000) % TIPS.length;

// "Bonsoir" before 6:00 and from 18:00 local time.
export const isEvening = (hour: number) => hour < 6 || hour >= 18;

// The quick games of the home tab, from the core's catalogue.
export const HOME_PRESETS = ['daily', 'turbo', 'sng', 'hu'] as const;

export interface Section {
  id: string;
  label: [string, string];
  desc?: [string, string];
}

export const TRAINING: Section[] = [
  { id: 'ranges', label: ['Ranges tête-à-tête', 'Heads-up ranges'] },
  { id: 'chrono', label: ['Calcul au chrono', 'Speed maths'], desc: [
    'Cotes du pot, cotes implicites, outs, combos et bloqueurs, équité contre une range : des questions courtes et chronométrées pour que les chiffres deviennent des réflexes. Score, série et courbe de progression.',
    'Pot odds, implied odds, outs, combos and blockers, equity against a range: short timed questions so the numbers become second nature. Score, streak and progress chart.'] },
  { id: 'pfmaths', label: ['Maths postflop', 'Postflop maths'], desc: [
    'SPR, défense face aux mises (MDF), prix des bluffs, comptage des combos et cotes des tirages. Chaque réponse est calculée et la correction montre le calcul complet. Les stratégies du solveur postflop sont dans la section Postflop.',
    'SPR, defending against bets (MDF), the price of bluffs, combo counting and draw odds. Every answer is computed and the correction shows the full calculation. The postflop solver strategies are in the Postflop section.'] },
  { id: 'icm', label: ['EV, ICM et bulle', 'EV, ICM and the bubble'], desc: [
    'L’EV d’un spot pas à pas, payer un tapis sous ICM, la même main à trois moments du tournoi, les deals de table finale, et la prime de risque calculée sur tes propres mains.',
    'The EV of a spot step by step, calling a shove under ICM, the same hand at three stages of a tournament, final table deals, and the risk premium computed on your own hands.'] },
];

export const SOON: { title: [string, string]; line: [string, string] }[] = [
  { title: ['Tournois à primes (PKO)', 'Progressive knockout (PKO) tournaments'], line: ['Une prime sur chaque tête, qui grossit à chaque élimination.', 'A bounty on every head, growing with each knockout.'] },
  { title: ['Satellites', 'Satellites'], line: ['Gagner sa place pour un plus gros tournoi, où seule la qualification compte.', 'Win a seat in a bigger event, where only qualifying counts.'] },
  { title: ['Spin à 3 joueurs', '3-player Spins'], line: ['Trois joueurs, des blindes rapides et une dotation tirée au sort.', 'Three players, fast blinds and a randomly drawn prize pool.'] },
  { title: ['Import de tes vraies mains', 'Import your real hands'], line: ['Coller tes historiques de mains pour que le coach les juge.', 'Paste your hand histories for the coach to judge.'] },
  { title: ['Postflop élargi', 'More postflop spots'], line: ['Plus de flops résolus, au-delà du bouton contre la grosse blinde.', 'More solved flops, beyond button versus big blind.'] },
  { title: ['Défi du jour', 'Daily challenge'], line: ['Une série de spots chaque jour, la même pour tout le monde.', 'A set of spots every day, the same for everyone.'] },
  { title: ['Ranges de 7 à 9 joueurs', '7- to 9-player ranges'], line: ['Des solutions préflop pour les tables de 7 à 9 joueurs.', 'Preflop solutions for 7- to 9-handed tables.'] },
];

export interface Pace {
  id: string;
  label: [string, string];
  hint: [string, string];
}

export const PACES: Pace[] = [
  { id: 'reel', label: ['Temps réel', 'Real time'], hint: ['Comme en ligne : les bots prennent leur temps, ~60 mains par heure.', 'Like online: the bots take their time, ~60 hands per hour.'] },
  { id: 'normal', label: ['Normal', 'Normal'], hint: ['Bots plus vifs, horloge en temps réel.', 'Faster bots, real-time clock.'] },
  { id: 'rapide', label: ['Rapide', 'Fast'], hint: ['Horloge et bots deux fois plus rapides.', 'Clock and bots twice as fast.'] },
  { id: 'turbo', label: ['Turbo', 'Turbo'], hint: ['Horloge ×4, bots quasi instantanés.', 'Clock ×4, near-instant bots.'] },
];

export const paceOf = (id: string | undefined) => PACES.find((p) => p.id === id) ?? PACES[0];
export const tx = (pair: [string, string]) => t(pair[0], pair[1]);

export const SHORTCUTS: [string, string] = [
  'F fold · C check/call · R relance · 1–5 tailles pré-réglées · ↑↓ ajuster la taille · Espace continuer après l’écran gris · H HUD · P pause · S fiches',
  'F fold · C check/call · R raise · 1–5 preset sizes · ↑↓ adjust the size · Space continue after the gray screen · H HUD · P pause · S sheets',
];
