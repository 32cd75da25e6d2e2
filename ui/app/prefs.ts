// The preferences record, read once at start over its defaults and written
// back whole on every change.
import { KEY, readMerged, writeJson } from './storage';

export type CoachLevel = 'debutant' | 'intermediaire' | 'exigeant';

export interface Prefs {
  name: string;
  units: string; // "bb" or "chips"
  pace: string;
  tables?: number;
  chat?: boolean;
  fastForward?: boolean;
  coach?: { enabled: boolean; level: CoachLevel };
  room?: string;
  felt?: string;
  [field: string]: unknown;
}

// Loss in big blinds from which the coach interrupts the hero.
export const THRESHOLD_BB: Record<CoachLevel, number> = { debutant: 2, intermediaire: 1, exigeant: 0.5 };

export function readPrefs(profileName: string): Prefs {
  return readMerged<Prefs>(KEY.prefs, { units: 'bb', pace: 'reel', name: profileName });
}

export function writePrefs(p: Prefs): void {
  writeJson(KEY.prefs, p);
}

export function tablesWanted(p: Prefs): number {
  const n = typeof p.tables === 'number' && Number.isFinite(p.tables) ? Math.floor(p.tables) : 1;
  return Math.min(4, Math.max(1, n));
}
