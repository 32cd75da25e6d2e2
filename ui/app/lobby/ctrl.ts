// The lobby: the selected tab, the saved games it offers to resume or abandon,
// the results it shows, the training section and the settings dialog.
import { t } from '../i18n';
import type { Prefs } from '../prefs';
import { renameProfile, activeProfile, cleanName, NAME_MAX } from '../profiles';
import { KEY, readJson, readText, removeKey, writeText } from '../storage';
import type { TournamentConfig } from '../tournament';
import { TABS, TRAINING, type QuickPreset } from './content';

export const ARM_MS = 4000;

// What the lobby reads off a saved game's text; null when it is unreadable.
export interface SavedSummary {
  name: string;
  phase: string;
  remaining: number;
  field: number;
  level: number; // 1-based
  hands: number;
  correctPct: number;
  stage?: string;
}

export function summarizeSave(text: string | null): SavedSummary | null {
  if (text === null) return null;
  try {
    const s = JSON.parse(text);
    if (!s || typeof s !== 'object' || !s.cfg || typeof s.phase !== 'string') return null;
    const seats = Array.isArray(s.seats) ? s.seats.filter((x: unknown) => x !== null).length : 0;
    const fieldPlayers = Array.isArray(s.field?.stacks) ? s.field.stacks.length : 0;
    const q = s.quality ?? {};
    const stage = s.cfg.stage && typeof s.cfg.stage === 'object' && s.cfg.stage.id !== 'debut' ? String(s.cfg.stage.id) : undefined;
    return {
      name: String(s.cfg.name ?? ''),
      phase: s.phase,
      remaining: seats + fieldPlayers,
      field: Number(s.cfg.fieldSize ?? 0),
      level: Number(s.levelIdx ?? 0) + 1,
      hands: Array.isArray(s.records) ? s.records.length : 0,
      correctPct: q.decisions > 0 ? Math.round((100 * q.correct) / q.decisions) : 100,
      stage,
    };
  } catch {
    return null;
  }
}

export interface ResultEntry {
  name: string;
  date: number;
  field: number;
  buyin: number;
  place: number;
  prize: number;
  correctPct: number;
  evLost: number;
}

export interface LobbyActions {
  prefs: Prefs;
  setPrefs(p: Prefs): void;
  start(cfg: TournamentConfig, heroName: string, pace: string, mode: 'learn' | 'serious'): void;
  resume(text: string): void;
  resumeMulti(): void;
  restart(): void; // after an abandon: the interface starts again
  canPlay: boolean;
}

export class LobbyCtrl {
  tab: string;
  settingsOpen = false;
  nameField = '';
  armed: 'single' | 'multi' | null = null;
  trainingSec: string;
  readonly saveText: string | null;
  readonly saved: SavedSummary | null;
  readonly multi: SavedSummary[];
  readonly results: ResultEntry[];

  constructor(
    private readonly actions: LobbyActions,
    private readonly redraw: () => void,
    initialTab: string | null = null,
    private readonly now: () => number = () => Date.now(),
  ) {
    this.tab = TABS.some((x) => x.id === initialTab) ? initialTab! : 'home';
    this.saveText = readText(KEY.save);
    this.saved = summarizeSave(this.saveText);
    const stored = readJson<unknown>(KEY.multi, []);
    this.multi = (Array.isArray(stored) ? stored : [])
      .map((x) => (typeof x === 'string' ? summarizeSave(x) : null))
      .filter((x): x is SavedSummary => x !== null && x.phase === 'playing');
    const results = readJson<unknown>(KEY.results, []);
    this.results = Array.isArray(results) ? (results as ResultEntry[]).filter((r) => r && typeof r === 'object') : [];
    const sec = readText(KEY.trainingSec);
    this.trainingSec = TRAINING.some((s) => s.id === sec) ? sec! : TRAINING[0].id;
  }

  get prefs(): Prefs {
    return this.actions.prefs;
  }

  get canPlay(): boolean {
    return this.actions.canPlay;
  }

  get inProgress(): boolean {
    return this.saved !== null && this.saved.phase === 'playing';
  }

  screenName(): string {
    return this.prefs.name.trim() || t('Héros', 'Hero');
  }

  select = (tab: string): void => {
    this.tab = tab;
    this.redraw();
  };

  // Start a quick game: pace and name stored first, a fresh seed from the clock.
  startPreset = (p: QuickPreset): void => {
    if (this.inProgress || !this.canPlay) return;
    performance.mark('vaskel:start-clicked');
    const name = this.screenName();
    const pace = this.prefs.pace || 'reel';
    this.actions.setPrefs({ ...this.prefs, pace, name: this.prefs.name });
    const cfg = { ...p.cfg, name: t(p.label[0], p.label[1]), catalogId: p.id, seed: this.now() % 1_000_000_000 } as TournamentConfig;
    this.actions.start(cfg, name, pace, 'learn');
  };

  resumeSingle = (): void => {
    if (this.saveText !== null) this.actions.resume(this.saveText);
  };

  resumeMulti = (): void => this.actions.resumeMulti();

  // A first press arms; the second removes the save and starts again.
  pressAbandon = (which: 'single' | 'multi'): void => {
    if (this.armed !== which) {
      this.armed = which;
      this.redraw();
      return;
    }
    removeKey(which === 'single' ? KEY.save : KEY.multi);
    this.armed = null;
    this.actions.restart();
  };

  setTraining = (id: string): void => {
    this.trainingSec = id;
    writeText(KEY.trainingSec, id);
    this.redraw();
  };

  // ---- settings dialog
  openSettings = (): void => {
    this.settingsOpen = true;
    this.nameField = this.prefs.name;
    this.redraw();
  };

  closeSettings = (): void => {
    this.commitName();
    this.settingsOpen = false;
    this.redraw();
  };

  setNameField = (v: string): void => {
    this.nameField = v.slice(0, NAME_MAX);
  };

  // An empty value restores the profile's name; a new one renames the profile.
  commitName = (): void => {
    const clean = cleanName(this.nameField);
    if (clean === '') {
      this.nameField = activeProfile().name;
    } else if (clean !== this.prefs.name && renameProfile(activeProfile().id, clean)) {
      this.actions.setPrefs({ ...this.prefs, name: clean });
      this.nameField = clean;
    }
    this.redraw();
  };

  setPref = (patch: Partial<Prefs>): void => {
    this.actions.setPrefs({ ...this.prefs, ...patch });
  };

  recent(): ResultEntry[] {
    return [...this.results].sort((a, b) => (b.date ?? 0) - (a.date ?? 0)).slice(0, 5);
  }
}
