// Profiles: several players share one store. The live profile keys belong to
// the active profile; every other profile's keys sit packed under its data key.
//
// Invariant: the active profile never changes before its data is packed,
// stored and read back unchanged. The registry's `switching` flag stays true
// from the commit until the target's data is fully restored and its pack
// removed, so a stop at any point is finished by the next start.
//
// Packing and unpacking are asynchronous (the platform's compression stream);
// the store itself is only touched in synchronous stretches. A switch packs
// and unpacks first, then checks that the live keys did not change meanwhile
// and does every write of steps 5 to 8 without yielding.
import { lang, t } from './i18n';
import { packProfileData, unpackProfileData } from './pack';
import {
  KEY,
  isProfileKey,
  isRecord,
  presentKeys,
  readJson,
  readText,
  removeKey,
  storeAvailable,
  writeJson,
  writeText,
} from './storage';

export interface ProfileEntry {
  id: string;
  name: string;
  created: number; // ms since the epoch
  recovered?: true; // found through its data key alone; named from its pack at the next start
}

export interface ProfileRegistry {
  profiles: ProfileEntry[];
  active: string;
  switching?: boolean;
}

export const NAME_MAX = 18;

export const dataKey = (id: string) => KEY.profileData + id;

// Trimmed, then cut to 18 characters (code points, so no half of a pair).
export function cleanName(name: string): string {
  return Array.from(name.trim()).slice(0, NAME_MAX).join('');
}

// The name the live data gives itself: its preferences' name, else the default.
function liveName(): string {
  const prefs = readJson<unknown>(KEY.prefs, null);
  const stored = isRecord(prefs) ? prefs.name : undefined;
  return typeof stored === 'string' && stored.trim() !== '' ? cleanName(stored) : t('Joueur 1', 'Player 1');
}

function defaultRegistry(): ProfileRegistry {
  return { profiles: [{ id: 'p1', name: liveName(), created: Date.now() }], active: 'p1' };
}

// A stored entry as this page writes it, or null when its id or name is unusable.
function readEntry(v: unknown): ProfileEntry | null {
  if (!isRecord(v) || typeof v.id !== 'string' || v.id === '' || typeof v.name !== 'string') return null;
  const name = cleanName(v.name);
  if (name === '') return null;
  const created = typeof v.created === 'number' && Number.isFinite(v.created) ? v.created : 0;
  return v.recovered === true ? { id: v.id, name, created, recovered: true } : { id: v.id, name, created };
}

const recoveredName = (n: number) => (n === 1 ? t('Profil retrouvé', 'Recovered profile') : t(`Profil retrouvé ${n}`, `Recovered profile ${n}`));

// The registry as it must be: every readable entry (the first of a repeated
// id), an entry for every data key that has none, so that its profile can
// still be switched to or deleted, and an active entry that owns the live
// data. When `active` names no readable entry, the owner is the entry
// without a pack (an active profile's data is live, not packed), else an
// entry under the stored active id, else a new one; it takes its name from
// the live preferences. Deterministic, so that a store that refuses the
// mended registry gives the same one at every read.
function mendRegistry(stored: unknown): ProfileRegistry {
  const rec = isRecord(stored) ? stored : {};
  const profiles: ProfileEntry[] = [];
  const ids = new Set<string>();
  for (const v of Array.isArray(rec.profiles) ? rec.profiles : []) {
    const e = readEntry(v);
    if (e && !ids.has(e.id)) {
      profiles.push(e);
      ids.add(e.id);
    }
  }
  const packed = new Set(presentKeys().filter((k) => k.startsWith(KEY.profileData)).map((k) => k.slice(KEY.profileData.length)));
  const storedActive = typeof rec.active === 'string' ? rec.active : '';
  let active = ids.has(storedActive) ? storedActive : '';
  if (active === '') {
    const unpacked = profiles.filter((p) => !packed.has(p.id));
    const name = liveName();
    const owner = unpacked.find((p) => p.name === name) ?? unpacked[0];
    if (owner) {
      active = owner.id;
    } else {
      let id = storedActive !== '' && !packed.has(storedActive) ? storedActive : 'p1';
      for (let n = 2; ids.has(id) || packed.has(id); n++) id = 'p' + n;
      profiles.push({ id, name, created: Date.now() });
      ids.add(id);
      active = id;
    }
  }
  let found = 0;
  for (const id of packed) {
    if (id === '' || ids.has(id)) continue;
    profiles.push({ id, name: recoveredName(++found), created: Date.now(), recovered: true });
    ids.add(id);
  }
  const reg: ProfileRegistry = { profiles, active };
  if (active === storedActive && rec.switching === true) reg.switching = true;
  return reg;
}

function sameRegistry(a: unknown, b: ProfileRegistry): boolean {
  if (!isRecord(a) || !Array.isArray(a.profiles) || a.profiles.length !== b.profiles.length) return false;
  if (a.active !== b.active || (a.switching === true) !== (b.switching === true)) return false;
  if (a.switching !== undefined && typeof a.switching !== 'boolean') return false;
  return b.profiles.every((e, i) => {
    const s = a.profiles as unknown[];
    const x = s[i];
    return isRecord(x) && x.id === e.id && x.name === e.name && x.created === e.created && (x.recovered === true) === (e.recovered === true);
  });
}

// The stored registry when it is sound; else the mended one, written back
// (a refused write is ignored: the same mend happens at the next read).
export function loadProfileRegistry(): ProfileRegistry {
  if (!storeAvailable()) return defaultRegistry();
  const stored = readJson<unknown>(KEY.profiles, null);
  const reg = mendRegistry(stored);
  if (sameRegistry(stored, reg)) return stored as ProfileRegistry;
  writeJson(KEY.profiles, reg);
  return reg;
}

// Names the entries recovered from their data keys after the name inside
// their packs; called once at start. A pack that does not unpack keeps its
// placeholder name (switching to it then says why).
export async function nameRecoveredProfiles(): Promise<void> {
  if (!storeAvailable()) return;
  for (const entry of loadProfileRegistry().profiles.filter((p) => p.recovered)) {
    const packed = readText(dataKey(entry.id));
    if (packed === null) continue;
    let name = '';
    try {
      const prefs = JSON.parse((await unpackProfileData(packed))[KEY.prefs] ?? 'null');
      if (isRecord(prefs) && typeof prefs.name === 'string') name = cleanName(prefs.name);
    } catch {
      continue;
    }
    const reg = loadProfileRegistry();
    const profiles = reg.profiles.map((p) =>
      p.id === entry.id && p.recovered ? { id: p.id, name: name || p.name, created: p.created } : p,
    );
    writeJson(KEY.profiles, { ...reg, profiles });
  }
}

export function activeProfile(): ProfileEntry {
  const reg = loadProfileRegistry();
  return reg.profiles.find((p) => p.id === reg.active) ?? reg.profiles[0];
}

export function newProfileId(now = Date.now(), random = Math.random()): string {
  return 'p' + now.toString(36) + Math.floor(random * 1_000_000).toString(36);
}

// Every present profile key with its text (a key without a value is empty text).
function gatherProfileData(): Record<string, string> {
  const data: Record<string, string> = {};
  for (const k of presentKeys()) if (isProfileKey(k)) data[k] = readText(k) ?? '';
  return data;
}

function sameData(a: Record<string, string>, b: Record<string, string>): boolean {
  const ka = Object.keys(a);
  return ka.length === Object.keys(b).length && ka.every((k) => Object.prototype.hasOwnProperty.call(b, k) && a[k] === b[k]);
}

// Steps b to e of a restore, synchronously; false at the first refused write.
function restoreUnpacked(reg: ProfileRegistry, data: Record<string, string>): boolean {
  for (const k of presentKeys()) if (isProfileKey(k) && !removeKey(k)) return false;
  for (const [k, v] of Object.entries(data)) if (isProfileKey(k) && !writeText(k, v)) return false;
  if (!writeJson(KEY.profiles, { ...reg, switching: false })) return false;
  return removeKey(dataKey(reg.active));
}

// Finishes a switch that the program stopped in the middle of; called once
// at start before anything reads a profile key. Throws when it cannot.
export async function finishProfileSwitch(): Promise<void> {
  if (!storeAvailable()) return;
  const reg = loadProfileRegistry();
  if (!reg.switching) return;
  const packed = readText(dataKey(reg.active));
  const data = packed === null ? {} : await unpackProfileData(packed);
  if (readText(dataKey(reg.active)) !== packed) throw new Error('pack changed while it was read');
  if (!restoreUnpacked(loadProfileRegistry(), data)) throw new Error('the store refused a restored key');
}

export const SWITCH_ERRORS = {
  unavailable: () => t('Stockage local indisponible.', 'Local storage is unavailable.'),
  notFound: () => t('Profil introuvable.', 'Profile not found.'),
  full: () =>
    t(
      'Stockage plein : impossible de ranger les données du profil actuel. Rien n’a été modifié.',
      "Storage full: couldn't put away the current profile's data. Nothing was changed.",
    ),
  verify: () => t('Vérification impossible : rien n’a été modifié.', "Couldn't verify the data: nothing was changed."),
  commit: () =>
    t(
      'Impossible d’enregistrer le changement de profil : rien n’a été modifié.',
      "Couldn't record the profile switch: nothing was changed.",
    ),
  interrupted: () =>
    t(
      'Changement de profil interrompu : il sera terminé au prochain lancement.',
      'Profile switch interrupted: it will finish the next time you open the app.',
    ),
};

// Switches to the target profile: null on success, else the text to show.
// On success the caller restarts the interface from the stored state.
export async function switchProfile(targetId: string): Promise<string | null> {
  if (!storeAvailable()) return SWITCH_ERRORS.unavailable();
  let reg = loadProfileRegistry();
  if (reg.active === targetId) return null;
  if (!reg.profiles.some((p) => p.id === targetId)) return SWITCH_ERRORS.notFound();

  // The target's pack must unpack before anything is committed: a pack that
  // never unpacks would otherwise leave the registry switching for good.
  const targetPacked = readText(dataKey(targetId));
  let targetData: Record<string, string> = {};
  if (targetPacked !== null) {
    try {
      targetData = await unpackProfileData(targetPacked);
    } catch {
      return SWITCH_ERRORS.verify();
    }
  }

  // Step 4, repeated if a key changed while the pack was being compressed.
  let snapshot: Record<string, string> = {};
  let packed = '';
  for (let tries = 0; ; tries++) {
    snapshot = gatherProfileData();
    packed = await packProfileData(snapshot);
    if (sameData(snapshot, gatherProfileData())) break;
    if (tries >= 4) return SWITCH_ERRORS.verify();
  }

  // From here to the end nothing yields: the store sees steps 5 to 8 at once.
  reg = loadProfileRegistry();
  if (reg.active === targetId) return null;
  if (!reg.profiles.some((p) => p.id === targetId)) return SWITCH_ERRORS.notFound();
  if (readText(dataKey(targetId)) !== targetPacked) return SWITCH_ERRORS.verify();
  const ownKey = dataKey(reg.active);
  if (!writeText(ownKey, packed)) return SWITCH_ERRORS.full(); // step 5
  if (readText(ownKey) !== packed) return SWITCH_ERRORS.verify(); // step 6
  const committed: ProfileRegistry = { ...reg, active: targetId, switching: true };
  if (!writeJson(KEY.profiles, committed)) return SWITCH_ERRORS.commit(); // step 7
  if (!restoreUnpacked(committed, targetData)) return SWITCH_ERRORS.interrupted(); // step 8
  return null;
}

// A new, inactive profile whose data holds its preferences' name and the
// language of the page that created it (so switching to it keeps the language).
export async function createProfile(name: string): Promise<ProfileEntry | null> {
  const clean = cleanName(name);
  if (!storeAvailable() || clean === '') return null;
  const entry: ProfileEntry = { id: newProfileId(), name: clean, created: Date.now() };
  let packed: string;
  try {
    packed = await packProfileData({ [KEY.prefs]: JSON.stringify({ name: clean }), [KEY.lang]: lang() });
  } catch {
    return null;
  }
  const reg = loadProfileRegistry();
  if (reg.profiles.some((p) => p.id === entry.id)) return null;
  if (!writeText(dataKey(entry.id), packed)) return null;
  if (!writeJson(KEY.profiles, { ...reg, profiles: [...reg.profiles, entry] })) {
    removeKey(dataKey(entry.id));
    return null;
  }
  return entry;
}

export function renameProfile(id: string, name: string): boolean {
  const clean = cleanName(name);
  if (!storeAvailable() || clean === '') return false;
  const reg = loadProfileRegistry();
  if (!reg.profiles.some((p) => p.id === id)) return false;
  const named = (p: ProfileEntry): ProfileEntry => ({ id: p.id, name: clean, created: p.created }); // a chosen name is kept
  return writeJson(KEY.profiles, { ...reg, profiles: reg.profiles.map((p) => (p.id === id ? named(p) : p)) });
}

export function deleteProfile(id: string): boolean {
  if (!storeAvailable()) return false;
  const reg = loadProfileRegistry();
  if (id === reg.active || !reg.profiles.some((p) => p.id === id)) return false;
  if (!writeJson(KEY.profiles, { ...reg, profiles: reg.profiles.filter((p) => p.id !== id) })) return false;
  removeKey(dataKey(id));
  return true;
}

