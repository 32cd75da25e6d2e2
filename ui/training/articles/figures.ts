// The figures the articles quote, as they are printed. Each one is the
// engine's own value (the core command "training.articleFigures") rounded
// to the digits shown; a test recomputes every one of them, so an article
// can never contradict the equity matrix, the push/fold chart or ICM.
import { formatNumber, percentSign } from '../../app/format';
import { lang as currentLang, type Lang } from '../../app/i18n';

// pct: a share shown as a percentage; pts: a share shown as percentage
// points (no sign); num: a plain number (count, ratio, big blinds).
export type FigureKind = 'pct' | 'pts' | 'num';

export interface Figure {
  engine: string; // name in the engine's figures record
  shown: number; // the printed value (percent for pct and pts)
  decimals: number;
  kind: FigureKind;
}

const f = (engine: string, shown: number, decimals: number, kind: FigureKind = 'pct'): Figure => ({ engine, shown, decimals, kind });

export const FIGURES: Record<string, Figure> = {
  // pot odds
  potTenBetFive: f('potTenBetFive', 25, 0),
  callThirdPot: f('callThirdPot', 20, 0),
  callHalfPot: f('callHalfPot', 25, 0),
  callThreeQuarterPot: f('callThreeQuarterPot', 30, 0),
  callFullPot: f('callFullPot', 33, 0),
  // big blind
  bbPotVsTwo: f('bbPotVsTwo', 4.5, 1, 'num'),
  bbCallVsTwo: f('bbCallVsTwo', 18, 0),
  bbPotAfterCallVsTwo: f('bbPotAfterCallVsTwo', 5.5, 1, 'num'),
  bbPotVsThree: f('bbPotVsThree', 5.5, 1, 'num'),
  bbPotAfterCallVsThree: f('bbPotAfterCallVsThree', 7.5, 1, 'num'),
  raiseFoldCost: f('raiseFoldCost', 22, 0),
  bbCallVsThree: f('bbCallVsThree', 27, 0),
  // results and luck
  favouriteLoses: f('favouriteLoses', 20, 0),
  favouriteLosesOneIn: f('favouriteLosesOneIn', 5, 0, 'num'),
  favouriteLosesTwice: f('favouriteLosesTwice', 4, 0),
  // matchups
  akoVsQq: f('akoVsQq', 43.2, 1),
  aksVsQq: f('aksVsQq', 46.0, 1),
  akoVs22: f('akoVs22', 47.4, 1),
  aksVs22: f('aksVs22', 49.9, 1),
  twosVsAks: f('twosVsAks', 50.1, 1),
  akoVsAqo: f('akoVsAqo', 74.4, 1),
  akoVsKqo: f('akoVsKqo', 74.8, 1),
  kjoVsAko: f('kjoVsAko', 25.6, 1),
  a5oVsAko: f('a5oVsAko', 27.4, 1),
  s76VsAko: f('s76VsAko', 41.6, 1),
  jtsVsAko: f('jtsVsAko', 40.5, 1),
  aaVsKk: f('aaVsKk', 81.9, 1),
  qqVsJj: f('qqVsJj', 82.0, 1),
  qqVsJjWhole: f('qqVsJj', 82, 0, 'pts'),
  jjVsQqWhole: f('jjVsQq', 18, 0, 'pts'),
  threesVsTwos: f('threesVsTwos', 80.4, 1),
  ttVsAko: f('ttVsAko', 56.9, 1),
  ttVsAkoWhole: f('ttVsAko', 57, 0, 'pts'),
  akoVsTtWhole: f('akoVsTt', 43, 0, 'pts'),
  ttVs98s: f('ttVs98s', 81.7, 1),
  twosVs43s: f('twosVs43s', 50.3, 1),
  a2oVsKqo: f('a2oVsKqo', 57.8, 1),
  k2oVsQjo: f('k2oVsQjo', 55.7, 1),
  akoVs32o: f('akoVs32o', 66.0, 1),
  s72oVsAa: f('s72oVsAa', 11.8, 1),
  akoVsRandom: f('akoVsRandom', 65.3, 1),
  aaVsRandom: f('aaVsRandom', 85.2, 1),
  aaVsRandomWhole: f('aaVsRandom', 85, 0),
  aaVs2Random: f('aaVs2Random', 73, 0),
  aaVs3Random: f('aaVs3Random', 64, 0),
  aaVs4Random: f('aaVs4Random', 56, 0),
  aaVs5Random: f('aaVs5Random', 49, 0),
  // set mining
  setOnFlop: f('setOnFlop', 11.8, 1),
  setMissOnFlop: f('setMissOnFlop', 88.2, 1),
  setOneIn: f('setOneIn', 8.5, 1, 'num'),
  setOddsAgainst: f('setOddsAgainst', 7.5, 1, 'num'),
  setWinNeededForThree: f('setWinNeededForThree', 22.5, 1, 'num'),
  // draws
  outs4TwoCards: f('outs4TwoCards', 16.5, 1),
  outs4RuleOfFour: f('outs4RuleOfFour', 16, 0),
  outs8TwoCards: f('outs8TwoCards', 31.5, 1),
  outs8RuleOfFour: f('outs8RuleOfFour', 32, 0),
  outs9TwoCards: f('outs9TwoCards', 35.0, 1),
  outs9RuleOfFour: f('outs9RuleOfFour', 36, 0),
  outs12TwoCards: f('outs12TwoCards', 45.0, 1),
  outs12RuleOfFour: f('outs12RuleOfFour', 48, 0),
  outs15TwoCards: f('outs15TwoCards', 54.1, 1),
  outs15RuleOfFour: f('outs15RuleOfFour', 60, 0),
  outs9OneCard: f('outs9OneCard', 19.1, 1),
  outs9RuleOfTwo: f('outs9RuleOfTwo', 18, 0),
  // combos
  comboTotal: f('comboTotal', 1326, 0, 'num'),
  classTotal: f('classTotal', 169, 0, 'num'),
  pairCombos: f('pairCombos', 6, 0, 'num'),
  suitedCombos: f('suitedCombos', 4, 0, 'num'),
  offsuitCombos: f('offsuitCombos', 12, 0, 'num'),
  akCombos: f('akCombos', 16, 0, 'num'),
  givenPairOneIn: f('givenPairOneIn', 221, 0, 'num'),
  givenPairShare: f('givenPairShare', 0.45, 2),
  anyPairOneIn: f('anyPairOneIn', 17, 0, 'num'),
  anyPairShare: f('anyPairShare', 5.9, 1),
  akShare: f('akShare', 1.2, 1),
  suitedShare: f('suitedShare', 23.5, 1),
  // blockers
  aaWithAce: f('aaWithAce', 3, 0, 'num'),
  akWithAce: f('akWithAce', 12, 0, 'num'),
  aaWithAk: f('aaWithAk', 3, 0, 'num'),
  kkWithAk: f('kkWithAk', 3, 0, 'num'),
  akWithAk: f('akWithAk', 9, 0, 'num'),
  premiumWithAk: f('premiumWithAk', 15, 0, 'num'),
  premiumFree: f('premiumFree', 28, 0, 'num'),
  // suitedness
  suitedPairsCount: f('suitedPairsCount', 78, 0, 'num'),
  suitedGainMean: f('suitedGainMean', 2.8, 1, 'pts'),
  suitedGainMin: f('suitedGainMin', 1.7, 1, 'pts'),
  suitedGainMax: f('suitedGainMax', 3.7, 1, 'pts'),
  suitedGainLow: f('suitedGainMin', 2, 0, 'pts'),
  suitedGainHigh: f('suitedGainMax', 4, 0, 'pts'),
  jtsVsRandom: f('jtsVsRandom', 57.5, 1),
  jtoVsRandom: f('jtoVsRandom', 55.2, 1),
  flushOnFlop: f('flushOnFlop', 0.84, 2),
  flushDrawOnFlop: f('flushDrawOnFlop', 10.9, 1),
  flushByRiver: f('flushByRiver', 6.4, 1),
  // overcards
  aceOnFlopWithKk: f('aceOnFlopWithKk', 22.6, 1),
  overOnFlopWithQq: f('overOnFlopWithQq', 41.4, 1),
  akPairsOnFlop: f('akPairsOnFlop', 32.4, 1),
  // bluffs
  bluffThirdPot: f('bluffThirdPot', 25, 0),
  bluffHalfPot: f('bluffHalfPot', 33.3, 1),
  bluffThreeQuarterPot: f('bluffThreeQuarterPot', 42.9, 1),
  bluffFullPot: f('bluffFullPot', 50, 0),
  bluffTwicePot: f('bluffTwicePot', 66.7, 1),
  // antes
  potNoAnte: f('potNoAnte', 1.5, 1, 'num'),
  potWithAnte: f('potWithAnte', 2.5, 1, 'num'),
  stealWithAnte: f('stealWithAnte', 46.8, 1),
  stealNoAnte: f('stealNoAnte', 59.5, 1),
  stealPotNoAnte: f('stealPotNoAnte', 3.7, 1, 'num'),
  stealPotWithAnte: f('stealPotWithAnte', 4.7, 1, 'num'),
  // push/fold chart, 10 BB nine-handed
  pushUtg: f('pushUtg', 12.3, 1),
  pushCo: f('pushCo', 24.0, 1),
  pushBtn: f('pushBtn', 30.6, 1),
  pushSb: f('pushSb', 57.1, 1),
  pushUtgAnte: f('pushUtgAnte', 20.7, 1),
  pushCoAnte: f('pushCoAnte', 32.8, 1),
  pushBtnAnte: f('pushBtnAnte', 42.2, 1),
  pushSbAnte: f('pushSbAnte', 70.4, 1),
  pushUtgWhole: f('pushUtg', 12, 0),
  pushSbWhole: f('pushSb', 57, 0),
  // bubble
  bubbleEach: f('bubbleEach', 25, 0),
  bubbleWin: f('bubbleWin', 38.3, 1),
  bubbleGain: f('bubbleGain', 13.3, 1, 'pts'),
  bubbleLoss: f('bubbleLoss', 25, 0, 'pts'),
  bubbleNeeded: f('bubbleNeeded', 65.2, 1),
  bubbleNeededWhole: f('bubbleNeeded', 65, 0),
  // big draws
  comboDrawVsTopPair: f('comboDrawVsTopPair', 56.8, 1),
  nutFlushDrawVsTopPair: f('nutFlushDrawVsTopPair', 45.9, 1),
  flushDrawVsSet: f('flushDrawVsSet', 25.6, 1),
  comboDrawVsSet: f('comboDrawVsSet', 42.1, 1),
  // no memory
  aaOneIn: f('aaOneIn', 221, 0, 'num'),
  noAaIn500: f('noAaIn500', 10.4, 1),
  // sample size
  noCashIn10: f('noCashIn10', 19.7, 1),
  cashesIn50: f('cashesIn50', 7.5, 1, 'num'),
  fourOrFewerIn50: f('fourOrFewerIn50', 11.2, 1),
  elevenOrMoreIn50: f('elevenOrMoreIn50', 12.0, 1),
};

export function formatFigure(fig: Figure, l: Lang = currentLang()): string {
  const n = formatNumber(fig.shown, fig.decimals, fig.decimals, l);
  return fig.kind === 'pct' ? n + percentSign(l) : n;
}

const PLACEHOLDER = /\{(\w+)\}/g;

// The text with each {name} replaced by its printed figure. An unknown name
// is left as written (a test keeps every article free of them).
export function fillFigures(text: string, l: Lang = currentLang()): string {
  return text.replace(PLACEHOLDER, (whole, name: string) => (FIGURES[name] ? formatFigure(FIGURES[name], l) : whole));
}

export function placeholders(text: string): string[] {
  return [...text.matchAll(PLACEHOLDER)].map((m) => m[1]);
}
