// Bet sizes offered to the hero: the default size of a new decision, the
// preset buttons and the slider step. Every size is a total bet for the
// round ("to"), in whole chips, kept inside the legal range.
import { t } from '../app/i18n';

export interface SizingSpot {
  street: number; // 0 preflop .. 3 river
  bb: number; // big blind of the hand
  currentBet: number; // highest bet of this round
  toCall: number; // chips the hero needs to call
  pot: number; // every chip committed in the hand, antes and this round's bets included
  minTo: number; // smallest legal total
  maxTo: number; // the all-in total
}

export interface Preset {
  label: string;
  to: number;
}

export const clampSize = (x: number, s: SizingSpot) => Math.min(s.maxTo, Math.max(s.minTo, Math.round(x)));

// A typed or dragged amount, brought inside the legal range; a value that is
// not a number gives the minimum.
export function legalSize(x: number, s: SizingSpot): number {
  return Number.isFinite(x) ? clampSize(x, s) : s.minTo;
}

export function defaultSize(s: SizingSpot): number {
  if (s.street === 0) return clampSize(s.currentBet > s.bb ? 3 * s.currentBet : Math.round(2.2 * s.bb), s);
  return clampSize(s.currentBet === 0 ? Math.round(s.pot / 2) : Math.round(3 * s.currentBet), s);
}

export function sliderStep(s: SizingSpot): number {
  const half = s.bb / 2;
  return s.street === 0 ? half : Math.max(half, Math.round(0.05 * s.pot));
}

const dec = (fr: string, en: string) => t(fr, en);

// "Tapis" / "All-in", the maximum, is the fifth preset of every list.
export const ALL_IN = 4;

// Keys 1.. select the presets in this order; "Tapis" / "All-in" is always the maximum.
export function presets(s: SizingSpot): Preset[] {
  const allIn: Preset = { label: t('Tapis', 'All-in'), to: s.maxTo };
  if (s.street === 0) {
    if (s.currentBet <= s.bb) {
      return [
        { label: '2 bb', to: clampSize(2 * s.bb, s) },
        { label: dec('2,2', '2.2'), to: clampSize(2.2 * s.bb, s) },
        { label: dec('2,5', '2.5'), to: clampSize(2.5 * s.bb, s) },
        { label: '3 bb', to: clampSize(3 * s.bb, s) },
        allIn,
      ];
    }
    return [
      { label: dec('×2,5', '×2.5'), to: clampSize(2.5 * s.currentBet, s) },
      { label: '×3', to: clampSize(3 * s.currentBet, s) },
      { label: dec('×3,5', '×3.5'), to: clampSize(3.5 * s.currentBet, s) },
      { label: '×4', to: clampSize(4 * s.currentBet, s) },
      allIn,
    ];
  }
  const frac = (f: number) => clampSize(s.currentBet === 0 ? f * s.pot : s.currentBet + f * (s.pot + s.toCall), s);
  return [
    { label: '1/3', to: frac(1 / 3) },
    { label: '1/2', to: frac(1 / 2) },
    { label: '3/4', to: frac(3 / 4) },
    { label: 'Pot', to: frac(1) },
    allIn,
    { label: '2/3', to: frac(2 / 3) },
  ];
}

// The one preset shown pressed for the selected size: the one the player
// picked while it still gives that size; else "All-in" at the maximum; else
// the first preset of that size; -1 when none gives it. Several presets can
// give the same size (a short stack clamps them all to the all-in).
export function pressedPreset(list: Preset[], size: number, picked: number | null): number {
  if (picked !== null && list[picked]?.to === size) return picked;
  if (list[ALL_IN]?.to === size) return ALL_IN;
  return list.findIndex((p) => p.to === size);
}

// The amount box speaks the player's unit: big blinds to one decimal, or chips.
export function sizeInUnit(size: number, bb: number, units: string): number {
  return units === 'bb' && bb > 0 ? Math.round((size / bb) * 10) / 10 : size;
}

export function sizeFromUnit(value: number, bb: number, units: string): number {
  return units === 'bb' && bb > 0 ? value * bb : value;
}
