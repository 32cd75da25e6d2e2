// The lobby: the selected tab, the saved games it offers to resume or abandon,
// the results it shows, the training section and the settings dialog.
import { t } from '../i18n';
import { tablesWanted, type Prefs } from '../prefs';
import { renameProfile, activeProfile, cleanName, NAME_MAX } from '../profiles';
import { KEY, readJson, readText, removeKey, writeJson, writeText } from '../storage';
import type { TournamentConfig } from '../tournament';
import { BankrollCtrl } from '../../tournament/bankroll/ctrl';
import { hasBuyin, payPrize, readBankroll, readMode, writeBankroll, writeMode, type Bankroll, type Mode } from '../../tournament/bankroll/ledger';
import { goalOfSave, setupAvailable } from '../../tournament/setup/api';
import type { GoalView } from '../../tournament/goal';
import { SetupCtrl } from '../../tournament/setup/ctrl';
import { TABS, TRAINING } from './content';

export const ARM_MS = 4000;

// What the lobby reads off a saved game's text; null when it is unreadable.
export interface SavedSummary {
  key: string; // the tournament key "{id}:{seed}"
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
      key: `${s.tournamentId}:${s.cfg.seed}`,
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
  start(cfg: TournamentConfig, heroName: string, pace: string, mode: Mode): boolean | void; // false: nothing started
  resume(text: string): boolean; // false: the text is not a save that can be resumed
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
  results: ResultEntry[];
  mode: Mode;
  bankroll: Bankroll;
  private setupCtrl: SetupCtrl | null = null;
  private bankrollCtrl: BankrollCtrl | null = null;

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
    this.mode = readMode();
    this.bankroll = readBankroll(now());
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

  // Every start: pace and name stored first, then a fresh seed from the clock
  // unless the caller keeps the configuration's own (the sheet's previewed deal).
  startTournament = (cfg: TournamentConfig, pace: string = this.prefs.pace || 'reel', keepSeed = false): void => {
    if (!this.canPlay) return;
    performance.mark('vaskel:start-clicked');
    const name = this.screenName();
    this.actions.setPrefs({ ...this.prefs, pace, name: this.prefs.name });
    const seed = keepSeed ? cfg.seed : this.now() % 1_000_000_000;
    // One table replaces the single save: a paid game it replaces is closed
    // in the ledger as abandoned (its buy-in is lost, it is no longer running).
    const replaced = this.inProgress && tablesWanted(this.prefs) === 1 ? this.saved : null;
    if (this.actions.start({ ...cfg, seed }, name, pace, this.mode) === false || !replaced) return;
    const closed = payPrize(readBankroll(this.now()), replaced.key, 0, 0, this.now());
    if (closed) writeBankroll(closed);
  };

  // A quick game: its catalogue configuration (label as name, preset id as
  // catalogue id) with a seed of the moment.
  startPreset = (cfg: TournamentConfig): void => {
    if (this.inProgress) return;
    this.startTournament(cfg);
  };

  resumeSingle = (): void => {
    if (this.saveText !== null) this.actions.resume(this.saveText);
  };

  setMode = (m: Mode): void => {
    this.mode = m;
    writeMode(m);
    this.redraw();
  };

  setBankroll = (b: Bankroll): void => {
    this.bankroll = b;
    this.redraw();
  };

  setResults = (list: ResultEntry[] | Record<string, unknown>[]): void => {
    this.results = list as ResultEntry[];
    writeJson(KEY.results, list);
    this.redraw();
  };

  private goal: GoalView | null | undefined;

  // The goal of the single game in progress, judged by the core; null without one.
  savedGoal(): GoalView | null {
    if (this.goal === undefined) this.goal = this.saveText !== null && this.inProgress ? goalOfSave(this.saveText) : null;
    return this.goal;
  }

  // Whether a saved game was paid from the bankroll.
  paid(s: SavedSummary | null): boolean {
    return s !== null && hasBuyin(this.bankroll, s.key);
  }

  // The Tournaments tab; null without the core (no game can be set up).
  setup(): SetupCtrl | null {
    if (!setupAvailable()) return null;
    const lobby = this;
    this.setupCtrl ??= new SetupCtrl(
      {
        get prefs() {
          return lobby.prefs;
        },
        setPrefs: (p) => lobby.actions.setPrefs(p),
        get results() {
          return lobby.results as unknown as Record<string, unknown>[];
        },
        playerName: () => lobby.prefs.name.trim(),
        get inProgress() {
          return lobby.inProgress;
        },
        start: (cfg, pace, keepSeed) => lobby.startTournament(cfg, pace, keepSeed),
        resume: (text) => lobby.actions.resume(text),
        get mode() {
          return lobby.mode;
        },
        setMode: lobby.setMode,
        get bankroll() {
          return lobby.bankroll;
        },
        select: lobby.select,
        openSettings: lobby.openSettings,
      },
      this.redraw,
      this.now,
    );
    return this.setupCtrl;
  }

  bankrollCard(): BankrollCtrl {
    const lobby = this;
    this.bankrollCtrl ??= new BankrollCtrl(
      {
        get bankroll() {
          return lobby.bankroll;
        },
        setBankroll: lobby.setBankroll,
        get results() {
          return lobby.results as unknown as Record<string, unknown>[];
        },
        setResults: lobby.setResults,
      },
      this.redraw,
      this.now,
    );
    return this.bankrollCtrl;
  }

  resumeMulti = (): void => this.actions.resumeMulti();

  // A first press arms; the second closes every paid tournament concerned with
  // a payout of 0 at place 0, removes the save and starts again.
  pressAbandon = (which: 'single' | 'multi'): void => {
    if (this.armed !== which) {
      this.armed = which;
      this.redraw();
      return;
    }
    let b = this.bankroll;
    for (const s of which === 'single' ? [this.saved] : this.multi) {
      const next = s && hasBuyin(b, s.key) ? payPrize(b, s.key, 0, 0, this.now()) : null;
      if (next) b = next;
    }
    if (b !== this.bankroll) writeBankroll(b);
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
