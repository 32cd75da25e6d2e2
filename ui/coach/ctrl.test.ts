// The coach's screens: when the review is asked again, and the figures and
// sentences they show in both languages.
import { afterAll, describe, expect, it } from 'vitest';
import { useLanguage } from '../app/i18n';
import { EMPTY_REVIEW, type CoachReview, type ShownVerdict } from './api';
import {
  CoachCtrl, correctPct, countedPrize, freezeLoss, kindLine, lossBB, pctColour, playedLine, resultHeading, resultIcm, resultPlay, resultSentence, reviewFigures,
  reviewParagraph, roi, sourceLine, worstText, type CoachInputs, type ResultFacts,
} from './ctrl';

afterAll(() => useLanguage('fr'));

const verdict = (v: Partial<ShownVerdict>): ShownVerdict => ({ badge: { text: { fr: '', en: '' }, colour: '' }, evaluated: true, ...v });
const quality = (decisions: number, correct: number, evLost: number, errors = 0) => ({ decisions, correct, evLost, errors });
const luck = (evChips: number, actualChips: number, badBeats = 0) => ({ allins: 3, evChips, actualChips, badBeats, suckouts: 1 });

describe('the review of a running tournament', () => {
  it('is asked of the core again only when a hand ends, a decision is graded or play freezes', () => {
    let calls = 0;
    const inputs: CoachInputs = { phase: 'playing', records: 0, quality: quality(0, 0, 0), luck: luck(0, 0), freeze: null };
    const ctrl = new CoachCtrl(() => ({ ...EMPTY_REVIEW, hands: ++calls }), () => inputs);
    expect(ctrl.review().hands).toBe(1);
    expect(ctrl.review().hands).toBe(1);
    inputs.quality = quality(1, 0, 1.2);
    inputs.freeze = {};
    expect(ctrl.review().hands).toBe(2);
    inputs.freeze = null;
    expect(ctrl.review().hands).toBe(3);
    inputs.records = 1;
    expect(ctrl.review().hands).toBe(4);
    expect(ctrl.review().hands).toBe(4);
  });

  it('keeps the last review when the core fails, and asks again next time', () => {
    let fail = false;
    const inputs: CoachInputs = { phase: 'playing', records: 0, quality: quality(0, 0, 0), luck: luck(0, 0), freeze: null };
    const ctrl = new CoachCtrl(() => {
      if (fail) throw new Error('gone');
      return { ...EMPTY_REVIEW, exact: 7 };
    }, () => inputs);
    expect(ctrl.review().exact).toBe(7);
    fail = true;
    inputs.records = 2;
    const errors = console.error;
    console.error = () => {};
    try {
      expect(ctrl.review().exact).toBe(7);
    } finally {
      console.error = errors;
    }
    fail = false;
    expect(ctrl.review().exact).toBe(7);
  });
});

describe('figures', () => {
  it('counts 100% correct and nothing lost before any graded decision', () => {
    useLanguage('en');
    expect(correctPct(quality(0, 0, 0))).toBe(100);
    const figs = reviewFigures(quality(0, 0, 0), luck(0, 0), EMPTY_REVIEW);
    expect(figs.map((f) => f.value)).toEqual(['100%', '0 bb', '0', '0 bb', '0 bb']);
    expect(figs[1].caption).toBe('EV lost · 0 bb / 100 decisions');
    expect(figs.some((f) => f.warn)).toBe(false);
  });

  it('shows losses, luck and the result apart, with warnings on what was lost', () => {
    useLanguage('fr');
    const r: CoachReview = { ...EMPTY_REVIEW, hands: 40, handsWon: 9, netBB: -12.34 };
    const figs = reviewFigures(quality(8, 6, 2.36, 1), luck(10, 4.5, 2), r);
    expect(figs.map((f) => f.value)).toEqual(['75 %', '−2,4 bb', '1', '−5,5 bb', '−12,3 bb']);
    expect(figs.map((f) => f.warn)).toEqual([false, true, true, false, false]);
    expect(figs[0].caption).toBe('décisions correctes (6/8)');
    expect(figs[1].caption).toBe('EV perdue · 29,5 bb / 100 décisions');
    expect(figs[3].caption).toBe('chance à tapis (3 all-in, 2 bad beats, 1 suckout)');
    expect(figs[4].caption).toBe('résultat sur 40 mains (9 gagnées)');
    useLanguage('en');
    expect(reviewFigures(quality(8, 6, 2.36, 1), luck(10, 4.5, 2), r)[3].caption).toBe('all-in luck (3 all-ins, 2 bad beats, 1 suckout)');
    expect(reviewParagraph(quality(8, 6, 2.36), luck(0, 1.25), { ...EMPTY_REVIEW, exact: 1 })).toMatch(
      /^1 decision out of 8 graded: .* Your luck \(\+1\.3 bb\) does not count toward your decisions: a good call that loses is still a good call\.$/,
    );
  });

  it('colours the correct share and the kinds that were all correct', () => {
    expect([pctColour(85), pctColour(84), pctColour(70), pctColour(69)]).toEqual(['#9FD3A8', '#EBCB8E', '#EBCB8E', '#F0A07A']);
    expect(kindLine({ n: 4, ok: 4, evLost: 0 })).toEqual({ count: '4/4', lost: '0', clean: true });
    useLanguage('en');
    expect(kindLine({ n: 5, ok: 3, evLost: 1.26 })).toEqual({ count: '3/5', lost: '−1.3', clean: false });
    expect(lossBB(0.04)).toBe('0 bb');
  });

  it('names the better play only for a real mistake, and the worst decision of a kind', () => {
    useLanguage('fr');
    const bad = verdict({ hand: 'A9o', taken: 'Fold', best: 'Tapis', evLossBB: 1.84 });
    expect(playedLine(bad)).toBe('tu as joué Fold, mieux : Tapis');
    expect(playedLine({ ...bad, close: true })).toBe('tu as joué Fold');
    expect(worstText(bad)).toBe('A9o : fold au lieu de tapis (−1,8)');
    useLanguage('en');
    expect(worstText({ ...bad, best: 'All-in' })).toBe('A9o: fold instead of all-in (−1.8)');
    expect(worstText({ ...bad, evLossBB: 0.04 })).toBe('—');
    expect(worstText(null)).toBe('—');
  });
});

describe('the interruption overlay', () => {
  it('writes the loss, its chips, the ICM equity and the source with the stance', () => {
    useLanguage('en');
    const v = verdict({ evLossBB: 2.26, evLossChips: 4520, exact: true, source: 'pushfold' });
    expect(freezeLoss(v)).toEqual({ loss: '−2.3 bb', chips: 'i.e. −4,520 chips' });
    expect(sourceLine(v)).toBe('Exact calculation (Nash push/fold, chip-EV). The coach judges the decision, not the result: the hand continues with your choice.');
    expect(sourceLine({ ...v, exact: false })).toMatch(/^Estimation\. The coach/);
    expect(sourceLine({ ...v, source: 'solveur' })).toMatch(/^Preflop solver EV/);
    expect(sourceLine({ ...v, kind: 'icmLive', source: 'ICM push/fold' })).toMatch(/^ICM push\/fold equilibrium computed for the stacks and payouts of this table\. The coach/);
    expect(sourceLine({ ...v, kind: 'icm', source: 'ICM solver' })).toMatch(/^Stored ICM equilibrium of the closest solved final table, compared with the chip equilibrium of the same tree\. The coach/);
    const icm = { ...v, exact: false, icm: { bestUSD: 12.5, takenUSD: 9.25 } };
    expect(freezeLoss(icm).loss).toBe('≈ −2.3 bb');
    expect(freezeLoss(icm).chips).toBe('i.e. −4,520 chips · ICM $3.25 of equity');
    expect(sourceLine(icm)).toMatch(/^ICM calculation \(\$EV\) against equilibrium ranges\. /);
    useLanguage('fr');
    expect(freezeLoss(icm).chips).toBe('soit −4\u202f520 jetons · ICM 3,25 $ d’équité');
  });
});

describe('the result screen', () => {
  const facts = (f: Partial<ResultFacts>): ResultFacts => ({
    won: false, place: 14, field: 180, prize: 0, buyin: 10, q: quality(20, 19, 0.5), luck: luck(0, 0), worst: null, ...f,
  });

  it('picks the sentence from the decisions first, then luck', () => {
    useLanguage('en');
    const spot = verdict({ evLossBB: 2.3, taken: 'Fold', label: 'UTG push/fold at 8 BB' });
    const cases: [Partial<ResultFacts>, string][] = [
      [{ won: true, place: 1 }, 'Tournament won, and well played: only 0.5 BB lost through decisions.'],
      [{ won: true, place: 1, q: quality(20, 17, 3), worst: spot }, 'Tournament won, but 3 BB lost through decisions, 2.3 of them in a single spot (Fold).'],
      [{ won: true, place: 1, q: quality(20, 17, 3), worst: { ...spot, evLossBB: 1 } }, 'Tournament won, but 3 BB lost through decisions.'],
      [{ luck: luck(10, 4, 2) }, 'Very well played, out in 14th: variance cost you 6 BB of all-in EV and 2 bad beats.'],
      [{ luck: luck(10, 8) }, 'Out in 14th with solid decisions: 95% correct decisions.'],
      [{ q: quality(20, 15, 4.1), luck: luck(2, 3.5), worst: spot }, 'Out in 14th. 4.1 BB lost through decisions, 2.3 of them on “UTG push/fold at 8 BB” (Fold); luck: +1.5 BB of all-in EV.'],
      [{ q: quality(0, 0, 0) }, 'Out in 14th. 0 BB lost through decisions; luck: 0 BB of all-in EV.'],
    ];
    for (const [f, sentence] of cases) expect(resultSentence(facts(f))).toBe(sentence);
    useLanguage('fr');
    expect(resultSentence(facts({ luck: luck(10, 4, 1) }))).toBe('Très bien joué, sorti 14e : la variance a coûté 6 BB d’all-in EV et 1 bad beat.');
    expect(resultSentence(facts({ q: quality(20, 15, 4.1), luck: luck(2, 3.5), worst: spot }))).toBe(
      'Sorti 14e. 4,1 BB perdues en décisions, dont 2,3 sur « UTG push/fold at 8 BB » (Fold) ; la chance : +1,5 BB d’all-in EV.',
    );
  });

  it('titles a victory, a paid place and a plain exit; measures the ROI', () => {
    useLanguage('fr');
    expect(resultHeading(facts({ won: true, place: 1, field: 2 }))).toEqual({ title: 'Victoire !', sub: 'Tu bats ton adversaire.', gold: true });
    expect(resultHeading(facts({ won: true, place: 1 })).sub).toBe('Tu bats les 179 autres joueurs.');
    expect(resultHeading(facts({ place: 3, prize: 55 }))).toEqual({ title: '3e place', sub: 'Dans l’argent', gold: true });
    useLanguage('en');
    expect(resultHeading(facts({ place: 22 }))).toEqual({ title: '22nd place', sub: null, gold: false });
    expect(roi(55, 10)).toEqual({ text: '+450%', good: true });
    expect(roi(0, 10)).toEqual({ text: '−100%', good: false });
    expect(roi(10, 10)).toEqual({ text: '+0%', good: true });
    expect(roi(5, 0)).toBeNull();
  });

  it('writes a loss that rounds to zero as 0, never −0', () => {
    useLanguage('fr');
    expect(resultPlay(facts({ q: quality(12, 12, 0) })).line).toBe('12 décisions jugées · EV perdue 0 BB · 0 erreurs nettes');
    expect(resultPlay(facts({ q: quality(12, 11, 0.04) })).line).toContain('EV perdue 0 BB');
    useLanguage('en');
    expect(resultPlay(facts({ q: quality(12, 10, 1.26, 1) })).line).toBe('12 graded decisions · EV lost −1.3 BB · 1 clear mistakes');
  });

  it('lists the decisions graded under ICM with their source, and nothing else', () => {
    useLanguage('en');
    const row = (kind: string, fr: string, en: string, n: number, ok: number, evLost: number) => ({ kind, label: { fr, en }, n, ok, evLost, worst: null });
    const lines = resultIcm([
      row('open', 'Opens', 'Opens', 9, 8, 0.6),
      row('icmLive', 'Push/fold ICM', 'ICM push/fold', 4, 3, 1.24),
      row('icm', 'Table finale ICM', 'ICM final table', 2, 2, 0),
    ]);
    expect(lines.map((l) => [l.kind, l.label, l.count, l.lost])).toEqual([
      ['icmLive', 'ICM push/fold', '3/4 correct', '−1.2 BB'],
      ['icm', 'ICM final table', '2/2 correct', '0 BB'],
    ]);
    expect(lines[1].source).toBe('ICM solver (solved final-table spots)');
    useLanguage('fr');
    expect(resultIcm([row('icm', 'Table finale ICM', 'ICM final table', 1, 0, 0.5)])[0]).toMatchObject({ label: 'Table finale ICM', count: '0/1 correctes', lost: '−0,5 BB' });
    expect(resultIcm([row('open', 'Opens', 'Opens', 3, 3, 0)])).toEqual([]);
  });

  it('counts the prize up with a cubic ease-out, at once under reduced motion', () => {
    expect(countedPrize(100, 0, false)).toBe(0);
    expect(countedPrize(100, 700, false)).toBeCloseTo(87.5, 9);
    expect(countedPrize(100, 1400, false)).toBe(100);
    expect(countedPrize(100, 0, true)).toBe(100);
    expect(countedPrize(0, 0, false)).toBe(0);
  });
});
