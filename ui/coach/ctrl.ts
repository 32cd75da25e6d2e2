// The coach's screens at the table: the review of the tournament as it
// stands (asked of the core again only when a hand ends, a decision is
// graded or play freezes) and the texts and figures the screens show. The
// program's stance runs through them: decisions are judged, not results;
// luck is measured apart.
import { money, oneDecimal, ordinal, ordinalSuffix, plural, signedIfNonZero, twoDecimals, whole } from '../app/format';
import { lang, t } from '../app/i18n';
import { EMPTY_REVIEW, type CoachReview, type KindRow, type ShownVerdict } from './api';

export interface Quality {
  decisions: number;
  correct: number;
  evLost: number;
  errors: number;
}

export interface Luck {
  allins: number;
  evChips: number;
  actualChips: number;
  badBeats?: number;
  suckouts?: number;
}

// What the screens read of the table's view.
export interface CoachInputs {
  phase: string;
  records: number;
  quality: Quality;
  luck: Luck;
  freeze: unknown;
}

export const PRIZE_COUNT_MS = 1400;
export const CONFETTI_PIECES = 140;

export class CoachCtrl {
  private key = '';
  private cached: CoachReview = EMPTY_REVIEW;

  constructor(
    private readonly fetch: () => CoachReview,
    private readonly inputs: () => CoachInputs,
  ) {}

  // The review, fetched again only when what it is made of has moved.
  review(): CoachReview {
    const v = this.inputs();
    const key = `${v.phase}:${v.records}:${v.quality.decisions}:${v.quality.evLost}:${v.freeze ? 1 : 0}`;
    if (key !== this.key) {
      try {
        this.cached = this.fetch();
        this.key = key;
      } catch (e) {
        console.error('coach.review', e); // the screens keep the last review
      }
    }
    return this.cached;
  }
}

// One controller per table controller, kept beside it.
const perTable = new WeakMap<object, CoachCtrl>();
export function coachOf(table: object, make: () => CoachCtrl): CoachCtrl {
  let c = perTable.get(table);
  if (!c) {
    c = make();
    perTable.set(table, c);
  }
  return c;
}

// ---- figures

// Rounded share of correct decisions, 100 without any.
export const correctPct = (q: Quality) => (q.decisions > 0 ? Math.round((100 * q.correct) / q.decisions) : 100);
export const luckBB = (l: Luck) => l.actualChips - l.evChips;
export const per100 = (q: Quality) => (q.decisions > 0 ? (100 * q.evLost) / q.decisions : 0);

// The summary panel's colour of the correct share.
export const pctColour = (pct: number) => (pct >= 85 ? '#9FD3A8' : pct >= 70 ? '#EBCB8E' : '#F0A07A');
// The review table's bar of correct decisions.
export const barColour = (share: number) => (share >= 0.85 ? '#3C8D5A' : share >= 0.7 ? '#C9A35B' : '#D9534F');
export const WARN = '#F0B26E';

const MINUS = '\u2212';
const isZero1 = (x: number) => Math.round(x * 10) === 0;
// "−{x}" with one decimal, no sign when it rounds to 0.
export const minus1 = (x: number) => (isZero1(x) ? oneDecimal(0) : MINUS + oneDecimal(x));
// "−{x} bb", or "0 bb".
export const lossBB = (x: number) => `${minus1(x)} bb`;
export const signedBB = (x: number) => `${signedIfNonZero(x)} bb`;
export const lastDigits = (id: number) => String(id).slice(-4);

export function decisionsText(n: number): string {
  return t(`${n} décision${plural(n)}`, `${n} decision${plural(n)}`);
}

export const STANCE = () => t('Le coach juge la décision, pas le résultat : la main continue avec ton choix.', 'The coach judges the decision, not the result: the hand continues with your choice.');

// ---- the interruption overlay

export function streetName(street: number): string {
  return [t('Préflop', 'Preflop'), 'Flop', 'Turn', 'River'][street] ?? '';
}

// Dark text on the two light grades.
export const gradeInk = (severity: string | undefined) => (severity === 'petite' || severity === 'moyenne' ? '#1C140A' : '#FFFFFF');

export function freezeLoss(v: ShownVerdict): { loss: string; chips: string } {
  const approx = v.exact ? '' : '≈ ';
  let chips = t(`soit ${MINUS}${whole(v.evLossChips ?? 0)} jetons`, `i.e. ${MINUS}${whole(v.evLossChips ?? 0)} chips`);
  if (v.icm) {
    const d = v.icm.bestUSD - v.icm.takenUSD;
    chips += lang() === 'en' ? ` · ICM $${twoDecimals(d)} of equity` : ` · ICM ${twoDecimals(d)} $ d’équité`;
  }
  return { loss: `${approx}${MINUS}${oneDecimal(v.evLossBB ?? 0)} bb`, chips };
}

export function sourceLine(v: ShownVerdict): string {
  let s: string;
  if (v.icm) s = t('Calcul ICM ($EV) contre les ranges d’équilibre.', 'ICM calculation ($EV) against equilibrium ranges.');
  else if (v.kind === 'icm')
    s = t(
      'Équilibre ICM stocké de la table finale calculée la plus proche, comparé à l’équilibre en jetons du même arbre.',
      'Stored ICM equilibrium of the closest solved final table, compared with the chip equilibrium of the same tree.',
    );
  else if (v.kind === 'icmLive')
    s = t(
      'Équilibre push/fold ICM calculé pour les tapis et les paiements de cette table.',
      'ICM push/fold equilibrium computed for the stacks and payouts of this table.',
    );
  else if (v.source === 'postflop')
    s = t('EV du solveur postflop (CFR flop, turn et river, toutes les cartes énumérées).', 'Postflop solver EV (flop, turn and river CFR, every card enumerated).');
  else if (v.source === 'solveur')
    s = t(
      'EV du solveur préflop (équilibre de Nash de ce format et de cette profondeur). Détail : bouton Maths.',
      'Preflop solver EV (Nash equilibrium for this format and this stack depth). Details: Maths button.',
    );
  else s = v.exact ? t('Calcul exact (push/fold Nash, chip-EV).', 'Exact calculation (Nash push/fold, chip-EV).') : t('Estimation.', 'Estimation.');
  return `${s} ${STANCE()}`;
}

// ---- the summary panel

// The line under a shown verdict of the last hand.
export function playedLine(v: ShownVerdict): string {
  let s = t(`tu as joué ${v.taken ?? ''}`, `you played ${v.taken ?? ''}`);
  if ((v.evLossBB ?? 0) >= 0.05 && !v.close) s += t(`, mieux : ${v.best ?? ''}`, `, better: ${v.best ?? ''}`);
  return s;
}

// "{label} {ok}/{n} {−evLost}" of one kind of spot.
export function kindLine(k: { n: number; ok: number; evLost: number }): { count: string; lost: string; clean: boolean } {
  return { count: `${k.ok}/${k.n}`, lost: minus1(k.evLost), clean: k.ok === k.n };
}

// ---- the review dialog

export function worstText(w: ShownVerdict | null): string {
  if (!w || (w.evLossBB ?? 0) < 0.05 || w.close) return '—';
  const taken = (w.taken ?? '').toLowerCase();
  const best = (w.best ?? '').toLowerCase();
  const loss = `${MINUS}${oneDecimal(w.evLossBB ?? 0)}`;
  return t(`${w.hand ?? ''} : ${taken} au lieu de ${best} (${loss})`, `${w.hand ?? ''}: ${taken} instead of ${best} (${loss})`);
}

export interface Figure {
  value: string;
  caption: string;
  warn: boolean;
}

export function reviewFigures(q: Quality, l: Luck, r: CoachReview): Figure[] {
  const luck = luckBB(l);
  const b = l.badBeats ?? 0;
  const k = l.suckouts ?? 0;
  const pct = correctPct(q);
  return [
    { value: t(`${pct} %`, `${pct}%`), caption: t(`décisions correctes (${q.correct}/${q.decisions})`, `correct decisions (${q.correct}/${q.decisions})`), warn: false },
    {
      value: lossBB(q.evLost),
      caption: t(`EV perdue · ${oneDecimal(per100(q))} bb / 100 décisions`, `EV lost · ${oneDecimal(per100(q))} bb / 100 decisions`),
      warn: !isZero1(q.evLost),
    },
    { value: whole(q.errors), caption: t('erreurs de 0,5 bb ou plus', 'mistakes of 0.5 bb or more'), warn: q.errors > 0 },
    {
      value: signedBB(luck),
      caption: t(
        `chance à tapis (${l.allins} all-in, ${b} bad beat${plural(b)}, ${k} suckout${plural(k)})`,
        `all-in luck (${l.allins} all-in${plural(l.allins)}, ${b} bad beat${plural(b)}, ${k} suckout${plural(k)})`,
      ),
      warn: false,
    },
    {
      value: signedBB(r.netBB),
      caption: t(`résultat sur ${r.hands} mains (${r.handsWon} gagnées)`, `result over ${r.hands} hands (${r.handsWon} won)`),
      warn: false,
    },
  ];
}

export function reviewParagraph(q: Quality, l: Luck, r: CoachReview): string {
  const e = r.exact;
  const luck = signedIfNonZero(luckBB(l));
  return t(
    `${e} décision${plural(e)} sur ${q.decisions} jugée${plural(e)} : chaque décision préflop est comparée à l’équilibre de Nash calculé pour ce format de table, cette profondeur et cette ante (push/fold Nash sous 10 BB, ICM en table finale). Les spots hors de l’arbre (multiway, squeeze) ne sont pas notés. Ta chance (${luck} bb) ne compte pas dans tes décisions : un bon call qui perd reste un bon call.`,
    `${e} decision${plural(e)} out of ${q.decisions} graded: every preflop decision is compared with the Nash equilibrium computed for this table format, this stack depth and this ante (Nash push/fold under 10 BB, ICM at the final table). Spots outside the tree (multiway, squeeze) are not graded. Your luck (${luck} bb) does not count toward your decisions: a good call that loses is still a good call.`,
  );
}

// "hand #1234 · ≈" of a listed mistake.
export function mistakeWhere(v: ShownVerdict): string {
  return t(`main #${lastDigits(v.handId ?? 0)}`, `hand #${lastDigits(v.handId ?? 0)}`) + (v.exact ? '' : ' · ≈');
}

// ---- the result screen

export interface ResultFacts {
  won: boolean;
  place: number;
  field: number;
  prize: number; // dollars
  buyin: number; // dollars
  q: Quality;
  luck: Luck;
  worst: ShownVerdict | null; // the largest mistake
}

const placeFr = (p: number) => `${p}${ordinalSuffix(p, 'fr')}`;

export function resultHeading(f: ResultFacts): { title: string; sub: string | null; gold: boolean } {
  if (f.won) {
    return {
      title: t('Victoire !', 'Victory!'),
      sub: f.field === 2 ? t('Tu bats ton adversaire.', 'You beat your opponent.') : t(`Tu bats les ${f.field - 1} autres joueurs.`, `You beat the other ${f.field - 1} players.`),
      gold: true,
    };
  }
  const paid = f.prize > 0;
  return { title: t(`${placeFr(f.place)} place`, `${ordinal(f.place)} place`), sub: paid ? t('Dans l’argent', 'In the money') : null, gold: paid };
}

// ROI in whole percent with its sign, or null for a free entry (no cost to measure against).
export function roi(prize: number, buyin: number): { text: string; good: boolean } | null {
  if (!(buyin > 0)) return null;
  const r = Math.round((100 * (prize - buyin)) / buyin);
  const body = lang() === 'en' ? `${Math.abs(r)}%` : `${Math.abs(r)} %`;
  return { text: (r < 0 ? MINUS : '+') + body, good: r >= 0 };
}

// The prize shown at `elapsed` ms of its count from 0 (cubic ease-out).
export function countedPrize(prize: number, elapsed: number, reducedMotion: boolean): number {
  if (prize <= 0 || reducedMotion || elapsed >= PRIZE_COUNT_MS) return prize;
  const x = Math.max(0, elapsed) / PRIZE_COUNT_MS;
  return prize * (1 - (1 - x) ** 3);
}

export function resultPlay(f: ResultFacts): { pct: string; line: string } {
  const p = correctPct(f.q);
  const n = f.q.decisions;
  return {
    pct: t(`${p} % correctes`, `${p}% correct`),
    line: t(
      `${n} décisions jugées · EV perdue ${minus1(f.q.evLost)} BB · ${f.q.errors} erreurs nettes`,
      `${n} graded decisions · EV lost ${minus1(f.q.evLost)} BB · ${f.q.errors} clear mistakes`,
    ),
  };
}

// The decisions graded under ICM at the final table, one line per source:
// the stored ICM solutions and the table's live push/fold equilibrium.
export interface IcmResultLine {
  kind: string;
  label: string;
  source: string;
  count: string; // "{ok}/{n}"
  lost: string; // "−{x} BB", "0 BB" when nothing was lost
}

const ICM_SOURCES: Record<string, () => string> = {
  icm: () => t('solveur ICM (solutions calculées de la table finale)', 'ICM solver (solved final-table spots)'),
  icmLive: () => t('push/fold ICM calculé pour les tapis et les paiements de la table', 'ICM push/fold computed for the stacks and payouts of the table'),
};

export function resultIcm(byKind: readonly KindRow[]): IcmResultLine[] {
  return byKind
    .filter((k) => k.kind in ICM_SOURCES && k.n > 0)
    .map((k) => ({
      kind: k.kind,
      label: t(k.label.fr, k.label.en),
      source: ICM_SOURCES[k.kind](),
      count: t(`${k.ok}/${k.n} correctes`, `${k.ok}/${k.n} correct`),
      lost: `${minus1(k.evLost)} BB`,
    }));
}

export function resultLuck(f: ResultFacts): { value: string; line: string } {
  const a = f.luck.allins;
  const b = f.luck.badBeats ?? 0;
  const k = f.luck.suckouts ?? 0;
  return {
    value: `${signedIfNonZero(luckBB(f.luck))} BB`,
    line: t(`${a} all-in · ${b} bad beat${plural(b)} subi${plural(b)} · ${k} infligé${plural(k)}`, `${a} all-in${plural(a)} · ${b} bad beat${plural(b)} suffered · ${k} dealt`),
  };
}

// The closing sentence: how the decisions went, and what luck did, apart.
export function resultSentence(f: ResultFacts): string {
  const q = f.q;
  const L = oneDecimal(q.evLost);
  const clean = q.decisions > 0 && q.evLost / q.decisions < 0.05;
  const luck = luckBB(f.luck);
  const W = f.worst && (f.worst.evLossBB ?? 0) > 1 ? f.worst : null;
  const wLoss = W ? oneDecimal(W.evLossBB ?? 0) : '';
  if (f.won && clean) return t(`Tournoi gagné, et bien joué : ${L} BB perdues en décisions seulement.`, `Tournament won, and well played: only ${L} BB lost through decisions.`);
  if (f.won) {
    const w = W ? t(`, dont ${wLoss} en un seul spot (${W.taken ?? ''})`, `, ${wLoss} of them in a single spot (${W.taken ?? ''})`) : '';
    return t(`Tournoi gagné, mais ${L} BB perdues en décisions${w}.`, `Tournament won, but ${L} BB lost through decisions${w}.`);
  }
  const place = placeFr(f.place);
  const ord = ordinal(f.place);
  if (clean && luck < -3) {
    const n = f.luck.badBeats ?? 0;
    const b = n > 0 ? t(` et ${n} bad beat${plural(n)}`, ` and ${n} bad beat${plural(n)}`) : '';
    return t(`Très bien joué, sorti ${place} : la variance a coûté ${oneDecimal(-luck)} BB d’all-in EV${b}.`, `Very well played, out in ${ord}: variance cost you ${oneDecimal(-luck)} BB of all-in EV${b}.`);
  }
  if (clean) {
    const p = correctPct(q);
    return t(`Sorti ${place} avec des décisions solides : ${p} % de décisions correctes.`, `Out in ${ord} with solid decisions: ${p}% correct decisions.`);
  }
  const w = W ? t(`, dont ${wLoss} sur « ${W.label ?? ''} » (${W.taken ?? ''})`, `, ${wLoss} of them on “${W.label ?? ''}” (${W.taken ?? ''})`) : '';
  const sl = signedIfNonZero(luck);
  return t(`Sorti ${place}. ${L} BB perdues en décisions${w} ; la chance : ${sl} BB d’all-in EV.`, `Out in ${ord}. ${L} BB lost through decisions${w}; luck: ${sl} BB of all-in EV.`);
}

export function resultHeader(name: string, field: number, buyin: number): string {
  return t(`${name} · ${whole(field)} joueurs · ${money(buyin)}`, `${name} · ${whole(field)} players · ${money(buyin)}`);
}
