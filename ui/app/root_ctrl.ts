// The application root: which top-level screen shows, starting and resuming
// games, wiring every game to the stores that outlive it, and the saves.
import { consumeResumeFlag } from './i18n';
import { THRESHOLD_BB, tablesWanted, writePrefs, type Prefs } from './prefs';
import { KEY, readJson, readText, removeKey, writeJson, writeResults, writeText } from './storage';
import {
  refusalOf,
  tournamentKey,
  tournaments,
  type Bilingual,
  type Tournament,
  type TournamentConfig,
  type TournamentFactory,
  type Verdict,
} from './tournament';

export interface KindLine {
  kind: string;
  n: number;
  ok: number;
  evLost: number;
}

// Areas built later plug in here; each is simply absent until it exists.
export interface Collaborators {
  bankroll?: {
    hasBuyin(key: string): boolean;
    pay(key: string, cfg: TournamentConfig): boolean; // false: balance too low or already paid
    settle(key: string, t: Tournament): void;
  };
  decisionLog?: {
    addHand(tkey: string, record: unknown, t: number): void;
    addHands(tkey: string, records: readonly unknown[], t: number): void;
  };
  icmSpots?: { add(spots: unknown[], name: string, tkey: string, date: number): void };
  icmLog?: { append(records: readonly unknown[]): void };
  kindsSummary?: (verdicts: Verdict[]) => KindLine[];
}

// What the simulator opens on: table sizes (the first is used), depths in
// BB (empty: every depth), antes (1, 0 or both), positions and situation
// kinds of targeted spots, the focus, two raise sizes wanted, an
// uneven-stacks configuration and one spot (a loop).
export interface SixStart {
  formats?: number[]; // table sizes
  stacks?: number[]; // depths, BB
  antes?: number[];
  positions?: string[]; // position names; empty: the whole table
  kinds?: string[]; // situation kinds
  focus?: 'natural' | 'hard';
  multi?: boolean; // two raise sizes wanted
  cfgId?: string; // an uneven-stacks configuration
  nodeKey?: string; // one spot
  [field: string]: unknown;
}

export const SAVE_INTERVAL_MS = 1000;

const round2 = (x: number) => Math.round(x * 100) / 100;

export function multiSeed(seed: number, k: number): number {
  return (seed + k * 7919) % 1_000_000_000;
}

export function kindsOf(verdicts: Verdict[], summary?: (v: Verdict[]) => KindLine[]): KindLine[] {
  const lines = summary ? summary(verdicts) : [];
  const icm = verdicts.filter((v) => v.icm !== undefined && v.icm !== null);
  if (icm.length === 0) return lines;
  const good = (v: Verdict) => (v.lossBB ?? 0) < 0.05 || v.close === true;
  const line: KindLine = {
    kind: 'icm',
    n: icm.length,
    ok: icm.filter(good).length,
    evLost: round2(icm.filter((v) => !good(v)).reduce((sum, v) => sum + (v.lossBB ?? 0), 0)),
  };
  return [...lines.filter((l) => l.kind !== 'icm'), line];
}

export function resultRecord(t: Tournament, serious: boolean, now: number, summary?: (v: Verdict[]) => KindLine[]) {
  const s = t.s;
  const cfg = s.cfg;
  const stage = cfg.stage?.id ?? 'debut';
  const record: Record<string, unknown> = {
    serious,
    key: tournamentKey(t),
    date: now,
    name: cfg.name,
    field: cfg.fieldSize,
    buyin: cfg.buyin,
    place: s.finishPlace ?? 0,
    prize: s.prize ?? 0,
    hands: s.records.length,
    decisions: s.quality.decisions,
    correctPct: s.quality.decisions > 0 ? Math.round((100 * s.quality.correct) / s.quality.decisions) : 100,
    evLost: s.quality.evLost,
    luckBB: s.luck.actualChips - s.luck.evChips,
    minutes: s.startedAt ? Math.round((now - s.startedAt) / 60000) : 0,
    catalogId: cfg.catalogId ?? 'perso',
    family: cfg.family ?? (stage !== 'debut' ? 'stade' : 'perso'),
    stage,
    startPlayers: s.startRemaining ?? cfg.fieldSize,
    kinds: kindsOf(s.verdicts, summary),
  };
  if (s.goal && typeof s.goal.done === 'boolean') record.objective = { id: s.goal.def.id, done: s.goal.done };
  return record;
}

export type Screen = 'lobby' | 'table' | 'multi' | 'six';

// What a full (or failing) store kept from being written, shown once in a
// quiet banner: `save`, a game's save (cleared by the next save that goes
// through); `results`, older results cut to keep a new one; `result`, a
// finished tournament's result that could not be kept at all.
export type StoreNotice =
  | { kind: 'save' }
  | { kind: 'results'; dropped: number }
  | { kind: 'result' }
  // Tables of a multi-table save the engine refused; the first went aside
  // (to be copied from the lobby) when the aside slot was free.
  | { kind: 'multi'; refused: number; why: Bilingual; aside: boolean };

export class RootCtrl {
  single: Tournament | null = null;
  multi: Tournament[] | null = null;
  private multiSaved: Tournament[] | null = null; // the list the save routine writes
  six: SixStart | null = null;
  lobbyTab: string | null = null;
  lobbyGeneration = 0;
  notices: StoreNotice[] = [];
  private lastSave = 0;
  private shown = false;
  private saveRefused = false; // the store refused the last game save
  private lastWritten: string | null = null; // the single-table save this engine last stored

  constructor(
    public prefs: Prefs,
    readonly redraw: () => void,
    private readonly collab: Collaborators = {},
    private readonly now: () => number = () => Date.now(),
    private readonly factory: () => TournamentFactory | null = tournaments,
  ) {}

  screen(): Screen {
    if (this.single) return 'table';
    if (this.multi) return 'multi';
    if (this.six) return 'six';
    return 'lobby';
  }

  setPrefs = (p: Prefs): void => {
    this.prefs = p;
    writePrefs(p);
    this.redraw();
  };

  // Once, when the root is first shown: back into the game after a language change.
  firstShow(): void {
    if (this.shown) return;
    this.shown = true;
    if (!consumeResumeFlag()) return;
    const saved = readText(KEY.save);
    if (saved !== null) this.resume(saved);
  }

  // False when nothing started (no engine, or not one table could be paid).
  start(cfg: TournamentConfig, heroName: string, pace: string, mode: 'learn' | 'serious'): boolean {
    const f = this.factory();
    if (!f) return false;
    const wanted = tablesWanted(this.prefs);
    const coach = this.prefs.coach;
    const created: Tournament[] = [];
    for (let k = 0; k < wanted; k++) {
      const tableCfg = k === 0 ? cfg : { ...cfg, seed: multiSeed(cfg.seed, k) };
      const t = f.create(tableCfg, heroName, {
        chat: this.prefs.chat ?? true,
        fastForward: this.prefs.fastForward ?? true,
        ...(coach ? { coach: { enabled: coach.enabled, level: coach.level, thresholdBB: THRESHOLD_BB[coach.level] ?? 1 } } : {}),
      });
      t.setPace(pace);
      if (mode === 'serious' && this.collab.bankroll && !this.collab.bankroll.pay(tournamentKey(t), t.s.cfg)) break;
      created.push(t);
    }
    if (created.length === 0) return false;
    if (wanted === 1) this.startSingle(created[0]);
    else this.startMulti(created);
    return true;
  }

  // False, and nothing changes, when the text is not a save that can be rebuilt.
  resume(text: string): boolean {
    const f = this.factory();
    if (!f) return false;
    let t: Tournament;
    try {
      t = f.deserialize(text);
    } catch {
      return false;
    }
    t.paused = false;
    this.startSingle(t);
    return true;
  }

  // Why the engine refuses a stored game, or null when it rebuilds it (or
  // when there is no engine to ask).
  checkSave(text: string): Bilingual | null {
    // The text this engine last wrote needs no rebuild to be trusted (a save
    // of a long game takes tens of milliseconds to rebuild).
    if (text === this.lastWritten) return null;
    const f = this.factory();
    if (!f) return null;
    try {
      f.deserialize(text).destroy?.();
      return null;
    } catch (e) {
      return refusalOf(e);
    }
  }

  dismissNotices = (): void => {
    this.notices = [];
    this.redraw();
  };

  resumeMulti(): void {
    const f = this.factory();
    const stored = readJson<unknown>(KEY.multi, []);
    const list = Array.isArray(stored) ? stored : [];
    // Each table stands alone: an entry that is not a save text, or a save
    // that cannot be rebuilt, is left out and the others are resumed.
    const texts = list.filter((x): x is string => typeof x === 'string');
    if (!Array.isArray(stored)) console.warn('multi-table save: not a list, nothing to resume');
    else if (texts.length < list.length) console.warn(`multi-table save: ${list.length - texts.length} entries that are not save texts dropped`);
    const games: Tournament[] = [];
    const refused: { text: string; why: Bilingual }[] = [];
    for (const text of f ? texts : []) {
      try {
        const t = f!.deserialize(text);
        if (t.s.phase !== 'playing') continue;
        t.paused = false;
        games.push(t);
      } catch (e) {
        refused.push({ text, why: refusalOf(e) });
      }
    }
    if (refused.length > 0) {
      // The resumed list is written back without the refused tables, so the
      // first one is kept aside, where the lobby offers it for copying, unless
      // the slot already holds another refused game.
      const aside = readText(KEY.saveAside) === null && writeText(KEY.saveAside, refused[0].text);
      console.warn(`multi-table save: ${refused.length} table(s) the engine refused left out${aside ? ', the first set aside' : ''}`);
      this.notify({ kind: 'multi', refused: refused.length, why: refused[0].why, aside });
    }
    if (games.length > 0) this.startMulti(games);
    else removeKey(KEY.multi);
  }

  openSix(start: SixStart): void {
    this.six = start;
    this.redraw();
  }

  quitSix = (): void => {
    this.six = null;
    this.lobbyTab = 'ranges';
    this.redraw();
  };

  quitSingle = (): void => {
    const t = this.single;
    if (!t) return;
    this.harvestIcmSpots(t, this.now());
    this.saved(this.writeSingle(t));
    t.destroy?.();
    this.single = null;
    this.lobbyGeneration++;
    this.redraw();
  };

  backToLobby = (): void => {
    const games = this.multi ?? [];
    for (const t of games) this.harvestIcmSpots(t, this.now());
    this.saved(this.writeMulti());
    for (const t of games) t.destroy?.();
    this.multi = null;
    this.multiSaved = null; // the stored list stays, for resume multi
    this.lobbyGeneration++;
    this.redraw();
  };

  closeGame = (t: Tournament): void => {
    if (!this.multi) return;
    this.multi = this.multi.filter((g) => g !== t);
    this.multiSaved = this.multi;
    t.destroy?.();
    if (this.multi.length > 0) {
      this.saved(this.writeMulti());
    } else {
      removeKey(KEY.multi);
      this.multi = null;
      this.multiSaved = null;
      this.lobbyGeneration++;
    }
    this.redraw();
  };

  // Page about to be hidden or unloaded: keep every running game.
  pageHide = (): void => {
    if (this.single) this.writeSingle(this.single);
    if (this.multi) this.writeMulti();
  };

  private startSingle(t: Tournament): void {
    this.wire(t, () => this.writeSingle(t));
    this.single = t;
    this.redraw();
  }

  private startMulti(games: Tournament[]): void {
    this.multi = games;
    this.multiSaved = games;
    for (const t of games) this.wire(t, () => this.writeMulti());
    this.saved(this.writeMulti());
    this.redraw();
  }

  private wire(t: Tournament, save: () => boolean): void {
    const key = tournamentKey(t);
    const log = this.collab.decisionLog;
    // Hands recorded before this start or resume go in again under the
    // tournament's start time; the log keeps each decision once.
    if (log) {
      try {
        log.addHands(key, t.s.records, t.s.startedAt || this.now());
      } catch {
        // the log is best effort
      }
    }
    // A hand ended since the last save. The tournament calls `onSave` right
    // after `onHandDone`, before its own state says the hand is over, so the
    // end of a hand is known from here and saved whatever the throttle says.
    let handEnded = false;
    const icmLog = this.collab.icmLog;
    if (icmLog) {
      t.onIcmDecisions = (records) => {
        try {
          icmLog.append(records);
        } catch {
          // the log is best effort
        }
      };
    }
    t.onHandDone = (record) => {
      handEnded = true;
      try {
        log?.addHand(key, record, this.now());
      } catch {
        // the log is best effort
      }
    };
    t.onSave = () => {
      const now = this.now();
      const s = t.s;
      if (s.phase !== 'playing' && !s.resultSaved) {
        t.markResultSaved();
        this.harvestIcmSpots(t, now);
        const serious = this.collab.bankroll?.hasBuyin(key) ?? false;
        if (serious) this.collab.bankroll!.settle(key, t);
        const written = writeResults(resultRecord(t, serious, now, this.collab.kindsSummary));
        if (!written.ok) this.notify({ kind: 'result' });
        else if (written.dropped > 0) this.notify({ kind: 'results', dropped: written.dropped });
      }
      const handOver = handEnded || !s.hand || s.hand.finished === true;
      if (now - this.lastSave > SAVE_INTERVAL_MS || handOver || s.phase !== 'playing') {
        handEnded = false;
        this.lastSave = now;
        this.saved(save());
      }
    };
  }

  // A refused save is told once; the next save tries again, and the first
  // one that goes through takes the notice away.
  private saved(ok: boolean): void {
    if (ok === !this.saveRefused) return;
    this.saveRefused = !ok;
    if (ok) this.notices = this.notices.filter((n) => n.kind !== 'save');
    else this.notify({ kind: 'save' });
    this.redraw();
  }

  private notify(n: StoreNotice): void {
    this.notices = [...this.notices.filter((x) => x.kind !== n.kind), n];
    this.redraw();
  }

  private harvestIcmSpots(t: Tournament, date: number): void {
    const spots = t.s.verdicts.map((v) => v.icmSpot).filter((x) => x !== undefined && x !== null);
    if (spots.length > 0) this.collab.icmSpots?.add(spots, t.s.cfg.name, tournamentKey(t), date);
  }

  // Each gives false when the store refused the save.
  private writeSingle(t: Tournament): boolean {
    try {
      const text = t.serialize();
      const ok = writeText(KEY.save, text);
      this.lastWritten = ok ? text : null;
      return ok;
    } catch {
      return true; // not the store's doing: the game keeps running and this save is skipped
    }
  }

  private writeMulti(): boolean {
    const games = this.multiSaved ?? [];
    if (games.length === 0) {
      removeKey(KEY.multi);
      return true;
    }
    try {
      return writeJson(KEY.multi, games.map((t) => t.serialize()));
    } catch {
      return true; // as for a single game
    }
  }
}
