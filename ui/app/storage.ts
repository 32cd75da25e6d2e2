// The local key-value store: every key, its cap and its owner, and the guarded
// access through which every screen reads and writes. The store may be absent
// or refuse any access; reads then give the caller's default and writes fail
// quietly (a writer that must know gets the success flag).

export type KeyOwner = string; // the area that writes the key

export interface KeyInfo {
  key: string;
  holds: string;
  cap?: string;
  owner: KeyOwner;
  prefix?: true; // the key is a prefix followed by an id
  perLaunch?: true; // lives in the per-launch store
}

export const KEY = {
  lang: 'vaskel.lang.v1',
  langResume: 'vaskel.lang.resume',
  prefs: 'vaskel.prefs.v1',
  save: 'vaskel.save.v1',
  saveAside: 'vaskel.save.aside.v1',
  multi: 'vaskel.multi.v1',
  results: 'vaskel.results.v1',
  bankroll: 'vaskel.bankroll.v1',
  mode: 'vaskel.mode.v1',
  news: 'vaskel.news.v1',
  decisions: 'vaskel.decisions.v1',
  leakHands: 'vaskel.leakhands.v1',
  learn: 'vaskel.learn.v1',
  icmLog: 'vaskel.icm.log.v1',
  icmSrs: 'vaskel.icm.srs.v1',
  icmSpots: 'vaskel.icmspots.v1',
  icmDrill: 'vaskel.icmdrill.v1',
  drill: 'vaskel.drill.v1',
  drillOpts: 'vaskel.drill.opts.v1',
  simRange: 'vaskel.sim.range.v1',
  quick: 'vaskel.quick.v1',
  quickOpts: 'vaskel.quick.opts.v1',
  pfDrill: 'vaskel.pfdrill.v1',
  pfDrillOpts: 'vaskel.pfdrill.opts.v1',
  trainingSec: 'vaskel.training.sec',
  sixCards: 'vaskel.six.cards.v1',
  ranges6: 'vaskel.ranges6.v2',
  sixCfg: 'vaskel.six.cfg.v2',
  sixLog: 'vaskel.six.log.v1',
  sixSrs: 'vaskel.six.srs.v1',
  sixBadges: 'vaskel.six.badges.v1',
  sixZero: 'vaskel.six.zero.v1',
  postflop: 'vaskel.postflop.v1',
  rangesOpen: 'vaskel.ranges.open',
  sixGrid: 'vaskel.six.grid.v1',
  profiles: 'vaskel.profiles.v1',
  profileData: 'vaskel.profile.data.',
} as const;

// Caps of the growing lists, enforced by their writers on every write.
export const CAP = {
  results: 500,
  multiTables: 4,
  decisions: 6000,
  leakHands: 150,
  learnActivity: 3000,
  icmLog: 3000,
  icmSpots: 200,
  quickDays: 90,
  sixLog: 4000,
} as const;

export const KEYS: readonly KeyInfo[] = [
  { key: KEY.lang, holds: 'interface language, "fr" or "en"', owner: 'app/i18n' },
  { key: KEY.langResume, holds: '"1" while a language switch asks to resume the game', owner: 'app/i18n', perLaunch: true },
  { key: KEY.prefs, holds: 'JSON preferences record', owner: 'app/icm_spots' },
  { key: KEY.save, holds: 'text of the single-table tournament in progress', cap: 'one tournament', owner: 'app/icm_spots' },
  { key: KEY.saveAside, holds: 'text of a single-table save the engine refused, kept for copying until removed', cap: 'one save', owner: 'app/lobby' },
  { key: KEY.multi, holds: 'JSON array of serialised tournaments; removed when empty', cap: '4 tables', owner: 'tournament/multi' },
  { key: KEY.results, holds: 'JSON array of finished-tournament results, newest first', cap: '500 entries', owner: 'app (root), tournament/stats' },
  { key: KEY.bankroll, holds: 'JSON bankroll: start, balance, entries', owner: 'tournament/bankroll' },
  { key: KEY.mode, holds: '"serious", else learn', owner: 'tournament/bankroll' },
  { key: KEY.news, holds: '"on" when the news feed is enabled', owner: 'app/news' },
  { key: KEY.decisions, holds: 'JSON array of graded preflop decisions', cap: '6000, oldest dropped', owner: 'training/leaks' },
  { key: KEY.leakHands, holds: 'JSON array of the costliest hands', cap: '150, by loss', owner: 'training/leaks' },
  { key: KEY.learn, holds: 'JSON learning-path progress', cap: 'activity keeps the last 3000', owner: 'training/learn' },
  { key: KEY.icmLog, holds: 'JSON array of judged ICM decisions', cap: '3000, oldest dropped', owner: 'tournament, training/final_table' },
  { key: KEY.icmSrs, holds: 'JSON review schedule of missed ICM decisions', owner: 'tournament, training/final_table' },
  { key: KEY.icmSpots, holds: 'JSON array of ICM call spots met in tournaments', cap: '200', owner: 'app/icm_spots' },
  { key: KEY.icmDrill, holds: 'JSON scores of the ICM drills', owner: 'training/icm_drills' },
  { key: KEY.drill, holds: 'JSON scores of the heads-up ranges drill', owner: 'training/hu' },
  { key: KEY.drillOpts, holds: 'JSON options of the heads-up ranges drill', owner: 'training/hu' },
  { key: KEY.simRange, holds: '"apres" or "toujours" (range panel of the drill table)', owner: 'training/drill_table' },
  { key: KEY.quick, holds: 'JSON statistics of the timed drills', cap: '90 days per series', owner: 'training/timed' },
  { key: KEY.quickOpts, holds: 'JSON kinds chosen for the timed drills', owner: 'training/timed' },
  { key: KEY.pfDrill, holds: 'JSON scores of the postflop maths drills', owner: 'training/quiz' },
  { key: KEY.pfDrillOpts, holds: 'JSON array of enabled postflop maths topics', owner: 'training/quiz' },
  { key: KEY.trainingSec, holds: 'selected Training section', owner: 'app/lobby' },
  { key: KEY.sixCards, holds: 'JSON map of range-sheet review cards', owner: 'training/ranges' },
  { key: KEY.ranges6, holds: 'JSON state of the Ranges tab', owner: 'training/ranges' },
  { key: KEY.sixCfg, holds: 'JSON settings of the six-max simulator', owner: 'training/six' },
  { key: KEY.sixLog, holds: 'JSON array of simulator decisions', cap: '4000, oldest dropped', owner: 'training/six' },
  { key: KEY.sixSrs, holds: 'JSON review schedule of missed simulator hands', owner: 'training/six' },
  { key: KEY.sixBadges, holds: 'JSON array of "zero mistakes" badges', owner: 'training/six' },
  { key: KEY.sixZero, holds: 'JSON count and best of the "zero mistakes" run', owner: 'training/six' },
  { key: KEY.postflop, holds: 'JSON scores of the postflop table training', owner: 'training/postflop' },
  { key: KEY.rangesOpen, holds: '"0" or "1": heads-up ranges panel', owner: 'tournament/sheets' },
  { key: KEY.sixGrid, holds: '"0" or "1": six-max range panel', owner: 'tournament/sheets' },
  { key: KEY.profiles, holds: 'JSON profile registry', owner: 'app/profiles' },
  { key: KEY.profileData, holds: 'packed data of an inactive profile', cap: 'one per inactive profile', owner: 'app/profiles', prefix: true },
];

// ---- the two stores, probed lazily; tests put their own in place.

type StoreSlot = Storage | null | undefined; // undefined: not probed yet
let localSlot: StoreSlot;
let sessionSlot: StoreSlot;

function probe(get: () => Storage | null | undefined): Storage | null {
  try {
    const s = get();
    if (!s) return null;
    void s.length; // some engines throw on first use, not on access
    return s;
  } catch {
    return null;
  }
}

export function localStore(): Storage | null {
  if (localSlot === undefined) localSlot = probe(() => globalThis.localStorage);
  return localSlot;
}

export function sessionStore(): Storage | null {
  if (sessionSlot === undefined) sessionSlot = probe(() => globalThis.sessionStorage);
  return sessionSlot;
}

// For tests and for the page's start: null means "unavailable".
export function useStores(local: Storage | null, session: Storage | null = null): void {
  localSlot = probe(() => local);
  sessionSlot = probe(() => session);
}

export function storeAvailable(): boolean {
  return localStore() !== null;
}

export function readText(key: string, store: Storage | null = localStore()): string | null {
  if (!store) return null;
  try {
    return store.getItem(key);
  } catch {
    return null;
  }
}

export function writeText(key: string, value: string, store: Storage | null = localStore()): boolean {
  if (!store) return false;
  try {
    store.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function removeKey(key: string, store: Storage | null = localStore()): boolean {
  if (!store) return false;
  try {
    store.removeItem(key);
    return true;
  } catch {
    return false;
  }
}

// Every key present in the store, in the store's order; empty when unavailable.
export function presentKeys(store: Storage | null = localStore()): string[] {
  if (!store) return [];
  try {
    const keys: string[] = [];
    for (let i = 0; i < store.length; i++) {
      const k = store.key(i);
      if (k !== null) keys.push(k);
    }
    return keys;
  } catch {
    return [];
  }
}

export function readJson<T>(key: string, fallback: T): T {
  const text = readText(key);
  if (text === null) return fallback;
  try {
    return JSON.parse(text) as T;
  } catch {
    return fallback;
  }
}

export function isRecord(v: unknown): v is Record<string, unknown> {
  return typeof v === 'object' && v !== null && !Array.isArray(v);
}

// ---- checked fields. A check gives the stored value back when it has the
// expected type and range, else undefined (the field is dropped and its
// default stands). Stored records come from older builds, other profiles'
// packs or hand edits: nothing read from the store is trusted as typed.

export type Check<T> = (v: unknown) => T | undefined;
export type Checks<T> = { [K in keyof T]?: Check<T[K]> };

export const isText: Check<string> = (v) => (typeof v === 'string' ? v : undefined);

export const isBool: Check<boolean> = (v) => (typeof v === 'boolean' ? v : undefined);

export function oneOf<T extends string>(values: readonly T[]): Check<T> {
  return (v) => (typeof v === 'string' && (values as readonly string[]).includes(v) ? (v as T) : undefined);
}

// A finite number in [min, max]; with `integer`, a whole one.
export function numberIn(min: number, max: number, integer = false): Check<number> {
  return (v) =>
    typeof v === 'number' && Number.isFinite(v) && v >= min && v <= max && (!integer || Number.isInteger(v)) ? v : undefined;
}

// A stored value of the same kind as its default: the same typeof, a finite
// number, an array for an array, a record for a record.
function sameKind(v: unknown, def: unknown): boolean {
  if (typeof v !== typeof def) return false;
  if (typeof v === 'number') return Number.isFinite(v);
  if (typeof v !== 'object') return true;
  if (v === null || def === null) return v === def;
  return Array.isArray(v) === Array.isArray(def);
}

// The stored record field by field over the defaults: a field with a check
// is kept when it passes it, a field with a default when it is of the
// default's kind; a field the reader does not know is kept as stored, so a
// record written by another screen keeps what that screen owns.
export function checkedRecord<T extends object>(stored: Record<string, unknown>, defaults: T, checks: Checks<T>): T {
  const defs = defaults as unknown as Record<string, unknown>;
  const out: Record<string, unknown> = { ...defs };
  const known = checks as Record<string, Check<unknown> | undefined>;
  for (const [k, v] of Object.entries(stored)) {
    const check = known[k];
    if (check) {
      const kept = check(v);
      if (kept !== undefined) out[k] = kept;
    } else if (Object.prototype.hasOwnProperty.call(defs, k)) {
      if (sameKind(v, defs[k])) out[k] = v;
    } else {
      out[k] = v;
    }
  }
  return out as T;
}

// A nested record checked as `checkedRecord` does; anything else is dropped.
export function recordOf<T extends object>(checks: Checks<T>, defaults: T): Check<T> {
  return (v) => (isRecord(v) ? checkedRecord(v, defaults, checks) : undefined);
}

// An array whose items are kept when they pass the item check.
export function listOf<T>(item: Check<T>): Check<T[]> {
  return (v) => {
    if (!Array.isArray(v)) return undefined;
    const out: T[] = [];
    for (const x of v) {
      const kept = item(x);
      if (kept !== undefined) out.push(kept);
    }
    return out;
  };
}

// The stored record laid over the defaults, one level deep and field by
// field (see `checkedRecord`); the defaults alone when the stored value is
// missing, unparsable or not a record.
export function readMerged<T extends object>(key: string, defaults: T, checks: Checks<T> = {}): T {
  const stored = readJson<unknown>(key, null);
  return isRecord(stored) ? checkedRecord(stored, defaults, checks) : { ...defaults };
}

// Stores JSON text; false when the store refused (most callers ignore it).
export function writeJson(key: string, value: unknown): boolean {
  let text: string;
  try {
    text = JSON.stringify(value);
  } catch {
    return false;
  }
  return writeText(key, text);
}

// Keys that belong to the active profile and are swapped on a switch.
export function isProfileKey(key: string): boolean {
  return key.startsWith('vaskel.') && key !== KEY.profiles && !key.startsWith(KEY.profileData);
}

// What writing the results list did: `ok` when the new result is stored;
// `dropped`, how many older results were cut, beyond the cap, to make room.
export interface ResultsWrite {
  ok: boolean;
  dropped: number;
}

// Prepends a result and writes the list capped at 500. When the store
// refuses, writes the longest newest-first part of the list that fits
// (found by halving: about nine writes for 500 entries); when not even the
// new result fits, the stored list is left as it was.
export function writeResults<T>(entry: T): ResultsWrite {
  const stored = readJson<unknown>(KEY.results, []);
  const list: unknown[] = [entry, ...(Array.isArray(stored) ? stored : [])].slice(0, CAP.results);
  if (writeJson(KEY.results, list)) return { ok: true, dropped: 0 };
  // Invariant: `fits` entries are stored (0: nothing written yet); every
  // length above `most` was refused.
  let fits = 0;
  let most = list.length - 1;
  while (fits < most) {
    const mid = Math.ceil((fits + most) / 2);
    if (writeJson(KEY.results, list.slice(0, mid))) fits = mid;
    else most = mid - 1;
  }
  return fits > 0 ? { ok: true, dropped: list.length - fits } : { ok: false, dropped: 0 };
}
