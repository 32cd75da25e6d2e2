// Number formats shared by every screen, with the number locale's conventions
// (Intl). The core has the same formats (src/core/format.h); both are tested
// against tests/fixtures/formats.json. Rounding is Math.round's (halves up);
// signed formats use U+2212 and take the sign of the rounded value.
import { lang as currentLang, numberLocale, type Lang } from './i18n';

const MINUS = '\u2212';
const formatters = new Map<string, Intl.NumberFormat>();

function formatter(l: Lang, minDecimals: number, maxDecimals: number): Intl.NumberFormat {
  const id = `${l}|${minDecimals}|${maxDecimals}`;
  let f = formatters.get(id);
  if (!f) {
    f = new Intl.NumberFormat(numberLocale(l), { minimumFractionDigits: minDecimals, maximumFractionDigits: maxDecimals });
    formatters.set(id, f);
  }
  return f;
}

function roundTo(x: number, decimals: number): number {
  const s = 10 ** decimals;
  const r = Math.round(x * s) / s;
  return r === 0 ? 0 : r; // never -0
}

export function formatNumber(value: number, decimals: number, minDecimals = 0, l: Lang = currentLang()): string {
  return formatter(l, minDecimals, decimals).format(Number.isFinite(value) ? roundTo(value, decimals) : value);
}

export const oneDecimal = (x: number, l: Lang = currentLang()) => formatNumber(x, 1, 0, l);
export const twoDecimals = (x: number, l: Lang = currentLang()) => formatNumber(x, 2, 0, l);
export const whole = (x: number, l: Lang = currentLang()) => formatNumber(x, 0, 0, l);

export const percentSign = (l: Lang = currentLang()) => (l === 'en' ? '%' : ' %');

export function pct(share: number, l: Lang = currentLang()): string {
  return whole(Math.round(share * 100), l) + percentSign(l);
}

export function pct1(share: number, l: Lang = currentLang()): string {
  return oneDecimal(Math.round(share * 1000) / 10, l) + percentSign(l);
}

export function signed1(x: number, l: Lang = currentLang()): string {
  const r = roundTo(x, 1);
  return (r < 0 ? MINUS : '+') + oneDecimal(Math.abs(r), l);
}

export function signedIfNonZero(x: number, decimals = 1, l: Lang = currentLang()): string {
  const r = roundTo(x, decimals);
  const body = formatNumber(Math.abs(r), decimals, 0, l);
  return r > 0 ? '+' + body : r < 0 ? MINUS + body : body;
}

export function money(dollars: number, l: Lang = currentLang()): string {
  const amount = formatNumber(dollars, 2, 2, l);
  return l === 'en' ? '$' + amount : amount + ' $';
}

// Milliseconds rounded up to whole seconds, as mm:ss.
export function clock(ms: number): string {
  const seconds = ms > 0 ? Math.ceil(ms / 1000) : 0;
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(Math.floor(seconds / 60))}:${two(seconds % 60)}`;
}

// Chips in the player's unit: "bb" gives big blinds with " bb"; any other unit
// (or a big blind that is not positive) gives whole chips.
export function chips(amount: number, bigBlind: number, unit: string, l: Lang = currentLang()): string {
  if (unit === 'bb' && bigBlind > 0) return oneDecimal(amount / bigBlind, l) + ' bb';
  return whole(amount, l);
}

export function potOdds(pot: number, call: number, l: Lang = currentLang()): string {
  const ratio = call > 0 ? pot / call : Infinity;
  return oneDecimal(ratio, l) + (l === 'en' ? ':1' : ' : 1');
}

export function plural(n: number, l: Lang = currentLang()): string {
  if (l === 'en') return n === 1 ? '' : 's';
  return n > 1 ? 's' : '';
}

export function ordinalSuffix(n: number, l: Lang = currentLang()): string {
  if (l === 'fr') return n === 1 ? 'er' : 'e';
  const m100 = Math.abs(n) % 100;
  if (m100 >= 11 && m100 <= 13) return 'th';
  return ['th', 'st', 'nd', 'rd'][Math.abs(n) % 10] ?? 'th';
}

export function ordinal(n: number, l: Lang = currentLang()): string {
  return `${n}${ordinalSuffix(n, l)}`;
}

// The offset from UTC in minutes at `ms` (east positive), as the core's date rules take it.
export const tzOffsetMin = (ms: number) => -new Date(ms).getTimezoneOffset();
