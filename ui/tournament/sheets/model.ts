// The Sheets dialog's tabs and the texts and tables each tab shows, from the
// core's figures. Nothing here is drawn; view.tsx lays it out.
import { formatNumber, oneDecimal, pct, pct1, percentSign, potOdds } from '../../app/format';
import { lang, t } from '../../app/i18n';
import { actionLabel, actionStyle, type ActionKind, type GridAction } from '../../shared/range_grid/actions';
import type { RangeSheet, Situation } from './api';

export type TabId = 'situation' | 'potodds' | 'pushfold' | 'opens' | 'equities' | 'icm';

export interface Tab {
  id: TabId;
  label: string;
}

// The situation tab exists only while the hero has a seat in a running hand.
export function sheetTabs(hasSituation: boolean): Tab[] {
  const all: Tab[] = [
    { id: 'situation', label: t('Ma situation', 'My situation') },
    { id: 'potodds', label: t('Cotes du pot', 'Pot odds') },
    { id: 'pushfold', label: 'Push/fold' },
    { id: 'opens', label: 'Opens' },
    { id: 'equities', label: t('Équités', 'Equities') },
    { id: 'icm', label: 'ICM' },
  ];
  return hasSituation ? all : all.slice(1);
}

export const firstTab = (hasSituation: boolean): TabId => (hasSituation ? 'situation' : 'potodds');

// Below this effective stack (BB) the situation tab shows the Nash shove chart.
export const PUSH_FOLD_BELOW = 9.5;

// A percentage with exactly one decimal (20.0%), for the threshold tables.
export const pctFixed1 = (share: number) => formatNumber(Math.round(share * 1000) / 10, 1, 1) + percentSign();

// ---- pot odds
export const POT_BETS = [0.25, 1 / 3, 0.5, 2 / 3, 0.75, 1, 1.25, 1.5, 2, 3];
export const SHOVE_STACKS = [5, 8, 10, 12, 15, 20, 25];

export interface PotOddsRow {
  bet: string;
  odds: string;
  needed: string;
}

// A bet of x times the pot: the caller pays x to win 1 + x, and needs x ÷ (1 + 2x).
export function potOddsRows(): PotOddsRow[] {
  return POT_BETS.map((x) => ({
    bet: t(`${pct1(x)} du pot`, `${pct1(x)} of the pot`),
    odds: fixedOdds((1 + x) / x),
    needed: pctFixed1(x / (1 + 2 * x)),
  }));
}

function fixedOdds(ratio: number): string {
  return formatNumber(ratio, 1, 1) + (lang() === 'en' ? ':1' : ' : 1');
}

export interface ShoveRow {
  stack: string;
  toCall: string;
  pot: string;
  needed: string;
}

// Heads-up from the big blind against a shove of S: S − 1 to call into a
// final pot of 2S.
export function shoveRows(): ShoveRow[] {
  return SHOVE_STACKS.map((s) => ({
    stack: `${oneDecimal(s)} BB`,
    toCall: `${oneDecimal(s - 1)} BB`,
    pot: `${oneDecimal(2 * s)} BB`,
    needed: pctFixed1((s - 1) / (2 * s)),
  }));
}

export { potOdds };

// ---- push/fold
export const PUSH_ROW_NAMES = ['UTG', 'UTG+1', 'MP', 'LJ', 'HJ', 'CO', 'BTN', 'SB'];
export const pushRowNames = () => [...PUSH_ROW_NAMES, t('SB tête-à-tête', 'SB heads-up')];

// ---- equities
export const MATCHUPS: { hand: string; against: string; fr: string; en: string }[] = [
  { hand: 'AA', against: 'KK', fr: 'Paire contre paire inférieure', en: 'Pair vs lower pair' },
  { hand: 'QQ', against: 'AKo', fr: 'Paire contre deux surcartes', en: 'Pair vs two overcards' },
  { hand: '22', against: 'AKo', fr: 'Petite paire contre deux surcartes', en: 'Small pair vs two overcards' },
  { hand: 'AKs', against: 'QQ', fr: 'Surcartes assorties contre paire', en: 'Suited overcards vs pair' },
  { hand: 'AKo', against: 'AQo', fr: 'Domination (kicker)', en: 'Domination (kicker)' },
  { hand: 'KQo', against: 'AKo', fr: 'Domination (carte haute)', en: 'Domination (high card)' },
  { hand: 'JTs', against: '22', fr: 'Connecteurs contre petite paire', en: 'Connectors vs small pair' },
  { hand: 'AKo', against: 'T9s', fr: 'Deux surcartes contre connecteurs assortis', en: 'Two overcards vs suited connectors' },
  { hand: 'A5s', against: 'KQo', fr: 'As faible contre deux têtes', en: 'Weak ace vs two face cards' },
  { hand: '88', against: 'A9o', fr: 'Paire contre une surcarte', en: 'Pair vs one overcard' },
  { hand: '72o', against: 'AA', fr: 'Pire main contre meilleure', en: 'Worst hand vs best' },
];

// ---- ranges of the coach data
// The grid's actions of a decision: sizes in BB, raises numbered from the
// decision's level (an unopened pot's raise is the open).
export function gridActions(sheet: RangeSheet): GridAction[] {
  return sheet.actions.map((name, i) => {
    const kind = name as ActionKind;
    if (kind === 'raise') return { kind, size: sheet.sizes[i], raiseLevel: sheet.level + 1 };
    if (kind === 'allin' || kind === 'call') return { kind, size: sheet.sizes[i] };
    return { kind };
  });
}

// Per class, the frequencies of each action (the grid's layout of the data).
export function classFreqs(sheet: RangeSheet): number[][] {
  return Array.from({ length: 169 }, (_, c) => sheet.actions.map((_a, i) => sheet.range[i]?.[c] ?? 0));
}

// "Open 2,2 BB 63,0 % · Fold 37,0 %": actions at 0.5% or more, in the
// grid's order (all-in, raises from the largest, passive, fold).
export function actionList(sheet: RangeSheet, freqs: number[], decimals: 0 | 1 = 1): string {
  const acts = gridActions(sheet);
  return actionStyle(acts).order
    .filter((i) => (freqs[i] ?? 0) >= 0.005)
    .map((i) => `${actionLabel(acts[i])} ${decimals === 1 ? pct1(freqs[i]) : pct(freqs[i])}`)
    .join(' · ');
}

export const playsShare = (sheet: RangeSheet) =>
  1 - sheet.actions.reduce((a, name, i) => a + (name === 'fold' ? sheet.total[i] : 0), 0);

export function handFreqs(sheet: RangeSheet, cls: number): number[] {
  return sheet.actions.map((_a, i) => sheet.range[i]?.[cls] ?? 0);
}

// ---- the situation tab
export const tableSize = (n: number) => (n === 2 ? t('Tête-à-tête', 'Heads-up') : t(`${n} joueurs`, `${n}-handed`));

// "{Heads-up | n-handed} · you are {position} · {E} BB effective · {a} BB of antes."
export function situationLine(s: Situation): string {
  const antes = s.antes > 0 ? t(` · ${oneDecimal(s.antes)} BB d’antes`, ` · ${oneDecimal(s.antes)} BB of antes`) : '';
  return t(
    `${tableSize(s.players)} · tu es ${s.position} · ${oneDecimal(s.effective)} BB effectifs${antes}.`,
    `${tableSize(s.players)} · you are ${s.position} · ${oneDecimal(s.effective)} BB effective${antes}.`,
  );
}

// The chart position of the hero: the big blind reads the small blind's chart.
export const chartPosition = (s: Situation) => (s.positionIndex === -2 ? -1 : s.positionIndex);

export function inShoveLine(className: string, weight: number): string {
  const w = pct(weight);
  return weight >= 0.5
    ? t(`Ta main ${className} : dans la range de tapis (${w}).`, `Your hand ${className}: in the shoving range (${w}).`)
    : t(`Ta main ${className} : hors de la range de tapis (${w}).`, `Your hand ${className}: outside the shoving range (${w}).`);
}

export const anteText = (ante: number) => (ante > 0 ? 'ante 1 BB' : t('sans ante', 'no ante'));

export const closestLine = (depth: number, ante: number) =>
  t(`Solution du solveur la plus proche : ${oneDecimal(depth)} BB, ${anteText(ante)}.`, `Closest solver solution: ${oneDecimal(depth)} BB, ${anteText(ante)}.`);

export const playersOption = (n: number) => (n === 2 ? t('Tête-à-tête', 'Heads-up') : t(`${n} joueurs`, `${n}-handed`));

// The Opens tab's first table size: players dealt in, else seated at the
// hero's table, clamped to 2..9; 9 without a game.
export function initialPlayers(dealt: number | null, seated: number | null): number {
  const n = dealt ?? seated;
  return n === null ? 9 : Math.min(9, Math.max(2, n));
}
