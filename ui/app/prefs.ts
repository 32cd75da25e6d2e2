// The preferences record, read once at start over its defaults and written
// back whole on every change.
import { PACES } from './lobby/content';
import { FELTS, ROOMS } from '../tournament/geometry';
import { KEY, isBool, isText, numberIn, oneOf, readMerged, recordOf, writeJson, type Checks } from './storage';

export type CoachLevel = 'debutant' | 'intermediaire' | 'exigeant';
export const COACH_LEVELS: readonly CoachLevel[] = ['debutant', 'intermediaire', 'exigeant'];

export interface CoachPrefs {
  enabled: boolean;
  level: CoachLevel;
}

export interface Prefs {
  name: string;
  units: string; // "bb" or "chips"
  pace: string;
  tables?: number;
  chat?: boolean;
  fastForward?: boolean;
  coach?: CoachPrefs;
  room?: string;
  felt?: string;
  [field: string]: unknown;
}

// Loss in big blinds from which the coach interrupts the hero.
export const THRESHOLD_BB: Record<CoachLevel, number> = { debutant: 2, intermediaire: 1, exigeant: 0.5 };

export const COACH_DEFAULT: CoachPrefs = { enabled: true, level: 'intermediaire' };

// What each field may hold. `tables` keeps any finite number: its use clamps
// it to 1..4. A stored coach record keeps the fields that check and takes
// the default for the others.
export const PREFS_CHECKS: Checks<Prefs> = {
  name: isText,
  units: oneOf(['bb', 'chips']),
  pace: oneOf(PACES.map((p) => p.id)),
  tables: numberIn(-Number.MAX_VALUE, Number.MAX_VALUE),
  chat: isBool,
  fastForward: isBool,
  coach: recordOf<CoachPrefs>({ enabled: isBool, level: oneOf(COACH_LEVELS) }, COACH_DEFAULT),
  room: oneOf(ROOMS.map((r) => r.id)),
  felt: oneOf(FELTS.map((f) => f.id)),
};

export function readPrefs(profileName: string): Prefs {
  return readMerged<Prefs>(KEY.prefs, { units: 'bb', pace: 'reel', name: profileName }, PREFS_CHECKS);
}

export function writePrefs(p: Prefs): void {
  writeJson(KEY.prefs, p);
}

export function tablesWanted(p: Prefs): number {
  const n = typeof p.tables === 'number' && Number.isFinite(p.tables) ? Math.floor(p.tables) : 1;
  return Math.min(4, Math.max(1, n));
}
