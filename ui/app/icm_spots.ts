// The ICM call spots met in tournaments, kept for the drill that replays the
// player's own hands: newest first, one per (tournament key, hand id), at most
// CAP.icmSpots. A tournament is harvested again when it ends after a quit;
// its fresh records then replace the earlier ones.
import { CAP, KEY, isRecord, readJson, writeJson } from './storage';

export function addIcmSpots(spots: unknown[], tournament: string, tkey: string, date: number): boolean {
  const stored = readJson<unknown>(KEY.icmSpots, []);
  const earlier = Array.isArray(stored) ? stored.filter(isRecord) : [];
  const fresh: Record<string, unknown>[] = spots.filter(isRecord).map((s) => ({ ...s, tournament, tkey, date })).reverse();
  const seen = new Set<string>();
  const kept: Record<string, unknown>[] = [];
  for (const s of [...fresh, ...earlier]) {
    const id = JSON.stringify([String(s.tkey), String(s.handId)]);
    if (seen.has(id)) continue;
    seen.add(id);
    kept.push(s);
    if (kept.length === CAP.icmSpots) break;
  }
  return writeJson(KEY.icmSpots, kept);
}
