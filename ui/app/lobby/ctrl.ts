// The lobby: the selected tab, the saved games it offers to resume or abandon,
// the results it shows, the training section and the settings dialog.
import { t } from '../i18n';
import { tablesWanted, type Prefs } from '../prefs';
import { renameProfile, activeProfile, cleanName, NAME_MAX } from '../profiles';
import { KEY, isRecord, isText, listOf, numberIn, readJson, readText, recordOf, removeKey, writeJson, writeText, type Checks } from '../storage';
import type { RootCtrl, SixStart } from '../root_ctrl';
import type { Bilingual, TournamentConfig } from '../tournament';
import { BankrollCtrl } from '../../tournament/bankroll/ctrl';
import { hasBuyin, payPrize, readBankroll, readMode, writeBankroll, writeMode, type Bankroll, type Mode } from '../../tournament/bankroll/ledger';
import { goalOfSave, setupAvailable } from '../../tournament/setup/api';
import type { GoalView } from '../../tournament/goal';
import { SetupCtrl } from '../../tournament/setup/ctrl';
import { StatsCtrl } from '../../tournament/stats/ctrl';
import { TABS, TRAINING } from './content';
import { NewsCtrl } from '../news/ctrl';
import { ArticlesCtrl } from '../../training/articles/ctrl';
import { trainingAvailable } from '../../training/core';
import { QuizCtrl } from '../../training/quiz/ctrl';
import { corePostflopApi, PostflopCtrl } from '../../training/postflop/ctrl';
import { coreQuizApi } from '../../training/quiz/api';
import { FinalTableCtrl } from '../../training/final_table/ctrl';
import { coreFinalTableApi } from '../../training/final_table/api';
import { TimedCtrl } from '../../training/timed/ctrl';
import { coreTimedApi } from '../../training/timed/api';
import { HuCtrl } from '../../training/hu/ctrl';
import { coreHuApi } from '../../training/hu/api';
import { IcmCtrl } from '../../training/icm_drills/ctrl';
import { coreIcmApi } from '../../training/icm_drills/api';
import { LearnCtrl } from '../../training/learn/ctrl';
import { coreLearnApi } from '../../training/learn/api';
import { LeaksCtrl, type LeakStore } from '../../training/leaks/ctrl';
import { clearDecisionLog, decisionLogTexts } from '../decision_log';
import { coreLeaksApi } from '../../training/leaks/api';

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

const finite = (v: unknown, fallback: number) => (typeof v === 'number' && Number.isFinite(v) ? v : fallback);

export function summarizeSave(text: string | null): SavedSummary | null {
  if (text === null) return null;
  try {
    const s = JSON.parse(text);
    if (!isRecord(s) || !isRecord(s.cfg) || typeof s.phase !== 'string') return null;
    const cfg = s.cfg;
    const seats = Array.isArray(s.seats) ? s.seats.filter((x: unknown) => x !== null).length : 0;
    const field = isRecord(s.field) && Array.isArray(s.field.stacks) ? s.field.stacks.length : 0;
    const q = isRecord(s.quality) ? s.quality : {};
    const decisions = finite(q.decisions, 0);
    const stage = isRecord(cfg.stage) && typeof cfg.stage.id === 'string' && cfg.stage.id !== 'debut' ? cfg.stage.id : undefined;
    return {
      key: `${s.tournamentId}:${cfg.seed}`,
      name: isText(cfg.name) ?? '',
      phase: s.phase,
      remaining: seats + field,
      field: finite(cfg.fieldSize, 0),
      level: finite(s.levelIdx, 0) + 1,
      hands: Array.isArray(s.records) ? s.records.length : 0,
      correctPct: decisions > 0 ? Math.round((100 * finite(q.correct, 0)) / decisions) : 100,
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
  [field: string]: unknown;
}

const RESULT_DEFAULT: ResultEntry = { name: '', date: 0, field: 0, buyin: 0, place: 0, prize: 0, correctPct: 100, evLost: 0 };
const amount = numberIn(0, Number.MAX_VALUE);
const count = numberIn(0, Number.MAX_SAFE_INTEGER, true);

// The fields of a result this screen shows; a record's other fields stay as stored.
export const RESULT_CHECKS: Checks<ResultEntry> = {
  name: isText,
  date: numberIn(0, 8.64e15),
  field: count,
  buyin: amount,
  place: count,
  prize: amount,
  correctPct: numberIn(0, 100),
  evLost: numberIn(-Number.MAX_VALUE, Number.MAX_VALUE),
};

// The stored results, newest first; entries that are not records are left out.
export function readResults(): ResultEntry[] {
  const stored = readJson<unknown>(KEY.results, []);
  const list = listOf(recordOf(RESULT_CHECKS, RESULT_DEFAULT))(stored) ?? [];
  const n = Array.isArray(stored) ? stored.length : 0;
  if (!Array.isArray(stored)) console.warn('results: the stored value is not a list, read as none');
  else if (list.length < n) console.warn(`results: ${n - list.length} entries that are not records left out`);
  return list;
}

// A stored single-table save the engine refused, set aside under its own key.
export interface AsideSave {
  text: string;
  name: string;
  why: Bilingual;
}

export interface LobbyActions {
  prefs: Prefs;
  setPrefs(p: Prefs): void;
  start(cfg: TournamentConfig, heroName: string, pace: string, mode: Mode): boolean | void; // false: nothing started
  resume(text: string): boolean; // false: the text is not a save that can be resumed
  resumeMulti(): void;
  restart(): void; // after an abandon: the interface starts again
  checkSave(text: string): Bilingual | null; // why the engine refuses a save; null when it rebuilds it
  canPlay: boolean;
  openSix?(start: SixStart): void; // the six-max simulator
}

// The lobby's actions as the application root provides them.
export function rootLobbyActions(
  root: Pick<RootCtrl, 'prefs' | 'setPrefs' | 'start' | 'resume' | 'resumeMulti' | 'checkSave' | 'pageHide'> & Partial<Pick<RootCtrl, 'openSix'>>,
  restart: () => void,
  canPlay: () => boolean,
): LobbyActions {
  return {
    get prefs() {
      return root.prefs;
    },
    setPrefs: root.setPrefs,
    start: (cfg, name, pace, mode) => root.start(cfg, name, pace, mode),
    resume: (text) => {
      if (!root.resume(text)) return false;
      root.pageHide(); // the imported game becomes the save at once
      return true;
    },
    resumeMulti: () => root.resumeMulti(),
    restart,
    checkSave: (text) => root.checkSave(text),
    openSix: root.openSix ? (start) => root.openSix!(start) : undefined,
    get canPlay() {
      return canPlay();
    },
  };
}

// The decision log, its kept hands, the ICM log and the learning path as
// stored; clearing removes the log and its hands only.
const storedLeaks: LeakStore = {
  texts: () => ({ ...decisionLogTexts(), icmLog: readText(KEY.icmLog) ?? '', learn: readText(KEY.learn) ?? '' }),
  hands: () => readText(KEY.leakHands) ?? '',
  clear: () => {
    clearDecisionLog();
  },
};

export class LobbyCtrl {
  tab: string;
  settingsOpen = false;
  nameField = '';
  armed: 'single' | 'multi' | 'aside' | null = null;
  trainingSec: string;
  copyStatus = ''; // after copying the save set aside
  readonly saveText: string | null;
  readonly saved: SavedSummary | null;
  aside: AsideSave | null;
  readonly multi: SavedSummary[];
  results: ResultEntry[];
  mode: Mode;
  bankroll: Bankroll;
  private setupCtrl: SetupCtrl | null = null;
  private bankrollCtrl: BankrollCtrl | null = null;
  private statsCtrl: StatsCtrl | null = null; // its mode tab and row toggle live while the tab is shown
  private articlesCtrl: ArticlesCtrl | null = null; // the home tab's filter, reader and news live while it is shown
  private newsCtrl: NewsCtrl | null = null;
  private postflopCtrl: PostflopCtrl | null = null;
  private quizCtrl: QuizCtrl | null = null; // the drills keep their session while the lobby is shown
  private timedCtrl: TimedCtrl | null = null;
  private huCtrl: HuCtrl | null = null;
  private icmCtrl: IcmCtrl | null = null;
  private finalTableCtrl: FinalTableCtrl | null = null; // its view and calculator live while the tab is shown
  private learnCtrl: LearnCtrl | null = null; // made afresh each time the tab opens, which flags the new leaks
  private leaksCtrl: LeaksCtrl | null = null; // read again each time the tab opens

  constructor(
    private readonly actions: LobbyActions,
    private readonly redraw: () => void,
    initialTab: string | null = null,
    private readonly now: () => number = () => Date.now(),
  ) {
    this.tab = TABS.some((x) => x.id === initialTab) ? initialTab! : 'home';
    const [saveText, aside] = this.sortSaves(readText(KEY.save));
    this.saveText = saveText;
    this.saved = summarizeSave(saveText);
    this.aside = aside;
    const stored = readJson<unknown>(KEY.multi, []);
    this.multi = (Array.isArray(stored) ? stored : [])
      .map((x) => (typeof x === 'string' ? summarizeSave(x) : null))
      .filter((x): x is SavedSummary => x !== null && x.phase === 'playing');
    this.results = readResults();
    this.mode = readMode();
    this.bankroll = readBankroll(now());
    const sec = readText(KEY.trainingSec);
    this.trainingSec = TRAINING.some((s) => s.id === sec) ? sec! : TRAINING[0].id;
  }

  // The save to offer and the one set aside. A save the engine refuses is
  // moved aside (when the store takes it) so that a new game cannot
  // overwrite it; it stays there, to be copied, until the player removes it.
  private sortSaves(text: string | null): [string | null, AsideSave | null] {
    if (text === null) return [null, this.readAside()];
    const summary = summarizeSave(text);
    const finished = summary !== null && summary.phase !== 'playing'; // never offered, so never checked
    const why = finished ? null : this.actions.checkSave(text);
    if (why === null) return [text, this.readAside()];
    const aside = { text, name: summary?.name ?? '', why };
    if (writeText(KEY.saveAside, text)) removeKey(KEY.save);
    return [null, aside];
  }

  private readAside(): AsideSave | null {
    const text = readText(KEY.saveAside);
    if (text === null) return null;
    const why = this.actions.checkSave(text) ?? { fr: 'partie illisible', en: 'unreadable game' };
    return { text, name: summarizeSave(text)?.name ?? '', why };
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

  // The six-max simulator, when the root offers it.
  openSix = (start: SixStart): void => this.actions.openSix?.(start);

  select = (tab: string): void => {
    if (tab !== this.tab) {
      this.statsCtrl = null;
      this.articlesCtrl = null;
      this.newsCtrl = null;
      this.finalTableCtrl = null;
      this.learnCtrl = null;
      this.leaksCtrl?.dispose();
      this.leaksCtrl = null;
    }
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

  articles(): ArticlesCtrl {
    return (this.articlesCtrl ??= new ArticlesCtrl(this.redraw));
  }

  news(): NewsCtrl {
    return (this.newsCtrl ??= new NewsCtrl(this.redraw));
  }

  // The Postflop tab's training and coverage; null without the core.
  postflop(): PostflopCtrl | null {
    if (!trainingAvailable()) return null;
    this.postflopCtrl ??= new PostflopCtrl(corePostflopApi, this.redraw);
    return this.postflopCtrl;
  }

  // The postflop maths quiz and the timed drills; null without the core.
  quiz(): QuizCtrl | null {
    if (!trainingAvailable()) return null;
    this.quizCtrl ??= new QuizCtrl(coreQuizApi, this.redraw);
    return this.quizCtrl;
  }

  // The learning path tab; null without the core.
  learn(): LearnCtrl | null {
    if (!trainingAvailable()) return null;
    if (!this.learnCtrl) {
      this.learnCtrl = new LearnCtrl(coreLearnApi, this.redraw);
      // The browser tests read the question on screen (its best choice) through this.
      (globalThis as { __vaskelLearn?: LearnCtrl }).__vaskelLearn = this.learnCtrl;
    }
    return this.learnCtrl;
  }

  // The Final table tab; null without the core.
  finalTable(): FinalTableCtrl | null {
    if (!trainingAvailable()) return null;
    return (this.finalTableCtrl ??= new FinalTableCtrl(coreFinalTableApi, this.redraw));
  }

  // The Leaks tab; null without the core.
  leaks(): LeaksCtrl | null {
    if (!trainingAvailable()) return null;
    return (this.leaksCtrl ??= new LeaksCtrl(coreLeaksApi, storedLeaks, this.redraw, this.now));
  }

  timed(): TimedCtrl | null {
    if (!trainingAvailable()) return null;
    this.timedCtrl ??= new TimedCtrl(coreTimedApi, this.redraw);
    return this.timedCtrl;
  }

  // The heads-up ranges drill and the ICM drills; null without the core.
  hu(): HuCtrl | null {
    if (!trainingAvailable()) return null;
    this.huCtrl ??= new HuCtrl(coreHuApi, this.redraw);
    return this.huCtrl;
  }

  icm(): IcmCtrl | null {
    if (!trainingAvailable()) return null;
    this.icmCtrl ??= new IcmCtrl(coreIcmApi, this.redraw);
    return this.icmCtrl;
  }

  statsPage(): StatsCtrl {
    const lobby = this;
    this.statsCtrl ??= new StatsCtrl(
      {
        get results() {
          return lobby.results as unknown as Record<string, unknown>[];
        },
        setResults: lobby.setResults,
        get bankroll() {
          return lobby.bankroll;
        },
        setBankroll: lobby.setBankroll,
        select: lobby.select,
      },
      this.redraw,
      this.now,
    );
    return this.statsCtrl;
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

  copyAside = async (): Promise<void> => {
    if (!this.aside) return;
    try {
      await navigator.clipboard.writeText(this.aside.text);
      this.copyStatus = t('Sauvegarde copiée.', 'Save copied.');
    } catch {
      this.copyStatus = t('Copie impossible.', "Couldn't copy.");
    }
    this.redraw();
  };

  // A first press arms; the second removes the save set aside.
  pressRemoveAside = (): void => {
    if (this.armed !== 'aside') {
      this.armed = 'aside';
    } else {
      this.armed = null;
      if (removeKey(KEY.saveAside) || readText(KEY.saveAside) === null) this.aside = null;
    }
    this.redraw();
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
