// A running tournament as the page sees it: an integer handle on the core's
// tournament, the commands that drive it, and the view it returns. The core
// owns every rule; this side only asks and shows.
import type { Core } from '../core/core';
import type { Tournament, TournamentConfig, TournamentFactory, TournamentOptions, TournamentState, Verdict } from '../app/tournament';
import { cardText, type Card } from './cards';
import { lang } from '../app/i18n';
import type { HandEvent, HandRecord, VerdictView } from './record';
import type { GoalView } from './goal';

export interface ObsView {
  hands: number;
  vpip: number;
  pfr: number;
  tbOpp: number;
  tb: number;
}

export interface ViewSeat {
  name: string;
  id: string;
  country: string;
  tier: string;
  stack: number; // during a hand: behind + committed
  hero: boolean;
  stats: ObsView | null;
  rangeWidth: number | null;
}

export interface HandSeat {
  id: string;
  name: string;
  stack: number; // behind
  startStack: number;
  hole: Card[]; // empty for a bot whose cards were not shown
  folded: boolean;
  allIn: boolean;
  bet: number;
  total: number;
  ante: number;
  acted: boolean;
}

export interface HandView {
  handId: number;
  n: number;
  seats: (HandSeat | null)[];
  button: number;
  sbSeat: number;
  bbSeat: number;
  sb: number;
  bb: number;
  ante: number;
  board: Card[];
  street: number;
  toAct: number;
  currentBet: number;
  minRaise: number;
  deadAntes: number;
  events: HandEvent[];
  done: boolean;
  showdown: boolean;
  pots: { amount: number; eligible: number[]; winners: number[]; shares: number[]; desc?: string }[];
}

export interface Legal {
  canFold: boolean;
  canCheck: boolean;
  toCall: number;
  canRaise: boolean;
  minTo: number;
  maxTo: number;
  isBet: boolean;
}

export interface LevelView {
  n: number;
  sb: number;
  bb: number;
  ante: number;
  anteType: string;
}

export interface Settings {
  coach: { thresholdBB: number; level: string; enabled: boolean };
  hud: { outs: boolean; equity: boolean; odds: boolean; stackBB: boolean; eff: boolean; spr: boolean; stats: boolean };
  pace?: string;
  speed?: number;
  chat: boolean;
  fastForward: boolean;
}

export interface PaceView {
  id: string;
  label: { fr: string; en: string };
  hint: { fr: string; en: string };
}

export interface TableView {
  phase: string;
  key: string;
  name: string;
  heroName: string;
  tournamentId: number;
  handNo: number;
  tableNo: number;
  button: number;
  level: LevelView;
  realTimeToNextLevel: number;
  remaining: number;
  fieldSize: number;
  paidPlaces: number;
  payouts: number[];
  avgStack: number;
  heroSeat: number;
  heroPlace: number;
  seats: (ViewSeat | null)[];
  hand: HandView | null;
  legal: Legal | null;
  heroClock: { windowMs: number; bankMs: number } | null;
  timebankMs: number;
  thinking: number | null;
  freeze: VerdictView | null;
  paused: boolean;
  chat: { who: string; text: string }[];
  settings: Settings;
  pace: PaceView;
  quality: { decisions: number; correct: number; evLost: number; errors: number };
  luck: { allins: number; evChips: number; actualChips: number };
  records: number;
  felts: Record<string, string>;
  resultSaved: boolean;
  goal: GoalView | null; // the goal judged by the core; null without one
  finishPlace?: number;
  prize?: number;
  lastMove?: string;
}

export interface TickResult {
  changed: string[];
  handDone: HandRecord[];
  wantsSave: boolean;
  console?: string[]; // the engine's console lines ("action illégale" ...)
  icmLog?: unknown[]; // entries of the ICM decision log judged since the last call
}

export interface FiguresView {
  toCall: number;
  pot: number;
  potOdds: number | null;
  neededEquity: number | null;
  spr: number | null;
  outs: { outs: number; label: string; labelText: { fr: string; en: string } } | null;
  equity: number | null;
  equitySource?: string;
  trials?: number;
}

// The maths panel for the hero's current decision at the hero table, in the
// page's language; empty while no hand runs or the hero has no seat.
export interface MathsSection {
  title: string;
  lines: string[];
}
export interface MathsView {
  sections: MathsSection[];
}
// The action panel's short maths lines for a proposed bet or raise to
// `betTo` chips (flop to river, hero to act; empty otherwise).
export interface HudMathView {
  lines: string[];
}

export type HeroAction = { type: 'fold' | 'check' | 'call' } | { type: 'bet' | 'raise'; to: number };

// The tournament object the root and the table share.
export class EngineTournament implements Tournament {
  view: TableView;
  viewAt: number; // display-clock time of the view
  onHandDone?: (record: unknown) => void;
  onIcmDecisions?: (records: unknown[]) => void;
  onSave?: () => void;
  private lastText: string | null = null; // the last state text
  private full: Record<string, unknown> | null = null; // that text parsed, on demand
  private alive = true;

  constructor(
    readonly core: Core,
    readonly handle: number,
    view: TableView,
  ) {
    this.view = view;
    this.viewAt = 0;
  }

  // What the root reads: live fields from the view; the configuration, the
  // records and the verdicts from the last save text, parsed only when read.
  get s(): TournamentState {
    const v = this.view;
    const full = () => this.fullState();
    return {
      id: String(v.tournamentId),
      phase: v.phase,
      resultSaved: v.resultSaved,
      get cfg() {
        return (full().cfg as TournamentConfig) ?? { name: v.name, fieldSize: v.fieldSize, buyin: 0, seed: Number(v.key.split(':')[1] ?? 0) };
      },
      settings: { ...v.settings, pace: v.pace.id },
      quality: v.quality,
      luck: v.luck,
      finishPlace: v.finishPlace,
      prize: v.prize,
      get records() {
        return (full().records as unknown[]) ?? [];
      },
      get verdicts() {
        return (full().verdicts as Verdict[]) ?? [];
      },
      get startedAt() {
        return full().startedAt as number | undefined;
      },
      get startRemaining() {
        return full().startRemaining as number | undefined;
      },
      hand: v.hand ? { finished: v.hand.done } : null,
      goal: v.goal ?? null,
    };
  }

  private fullState(): Record<string, unknown> {
    if (this.full === null) {
      try {
        this.full = JSON.parse(this.lastText ?? this.serialize());
      } catch {
        this.full = {};
      }
    }
    return this.full!;
  }

  get paused(): boolean {
    return this.view.paused;
  }

  set paused(p: boolean) {
    if (!this.alive) return;
    this.core.call('tournament.setPaused', { handle: this.handle, paused: p });
    this.view.paused = p;
  }

  refresh(now: number): TableView {
    this.view = this.core.call<TableView>('tournament.view', { handle: this.handle, now });
    this.viewAt = now;
    return this.view;
  }

  tick(now: number): TickResult {
    const r = this.core.call<TickResult>('tournament.tick', { handle: this.handle, now, wall: Date.now() });
    this.after(r);
    return r;
  }

  heroAct(action: HeroAction): boolean {
    const r = this.core.call<TickResult & { accepted: boolean }>('tournament.heroAct', { handle: this.handle, action });
    this.after(r);
    return r.accepted;
  }

  dismissFreeze(): void {
    this.core.call('tournament.dismissFreeze', { handle: this.handle });
  }

  setSettings(patch: Partial<Settings> | Record<string, unknown>): void {
    const r = this.core.call<{ wantsSave: boolean }>('tournament.setSettings', { handle: this.handle, settings: patch });
    if (r.wantsSave) this.onSave?.();
    this.save();
  }

  setPace(pace: string): void {
    this.core.call('tournament.setSettings', { handle: this.handle, settings: { pace } });
    this.view = { ...this.view, pace: { ...this.view.pace, id: pace } };
  }

  setFelt(tableNo: number, felt: string): void {
    this.core.call('tournament.setFelt', { handle: this.handle, tableNo, felt });
    this.save();
  }

  markResultSaved(): void {
    this.core.call('tournament.markResultSaved', { handle: this.handle });
    this.view = { ...this.view, resultSaved: true };
  }

  records(last = 300): HandRecord[] {
    return this.core.call<{ records: HandRecord[] }>('tournament.records', { handle: this.handle, last }).records;
  }

  save(): void {
    this.onSave?.();
  }

  // The localised description of a made hand (5 to 7 cards), '' on failure.
  describe(cards: Card[]): string {
    const r = this.core.dispatch<{ fr: string; en: string }>('eval', { cards: cards.map(cardText).join(' ') });
    return r.ok ? (lang() === 'en' ? r.result.en : r.result.fr) : '';
  }

  // The hero's figures (odds, outs, SPR, equity against the estimated ranges)
  // for the hand in progress. The engine hands the table no hidden cards, so
  // the full hand is taken from the state text; only the hero's own cards and
  // the board enter the figures.
  figures(withEquity: boolean): FiguresView | null {
    const v = this.view;
    if (!v.hand || v.heroSeat < 0 || !v.hand.seats[v.heroSeat]) return null;
    this.serialize();
    const s = this.fullState() as { hand?: unknown; ranges?: unknown[] };
    if (!s.hand) return null;
    const r = this.core.dispatch<FiguresView>('hand.figures', { hand: s.hand, seat: v.heroSeat, equity: withEquity, ranges: s.ranges ?? null });
    return r.ok ? r.result : null;
  }

  // The maths panel's sections; rangeNote adds the note on the opponent's
  // range on this board.
  maths(rangeNote = false): MathsSection[] {
    if (!this.alive) return [];
    const r = this.core.dispatch<MathsView>('tournament.maths', { handle: this.handle, rangeNote });
    if (!r.ok) console.error('tournament.maths', r.error.message);
    return r.ok ? r.result.sections : [];
  }

  // The HUD lines for a bet or raise to betTo chips.
  hudMath(betTo: number): string[] {
    if (!this.alive) return [];
    const r = this.core.dispatch<HudMathView>('tournament.hudMath', { handle: this.handle, betTo });
    if (!r.ok) console.error('tournament.hudMath', r.error.message);
    return r.ok ? r.result.lines : [];
  }

  // Every kept hand-history text, oldest first. A state whose texts are
  // exactly its records' leaves "hh" out and they are read from the records.
  histories(): string[] {
    this.serialize();
    const s = this.fullState() as { hh?: unknown; records?: unknown };
    if (Array.isArray(s.hh)) return s.hh.filter((x): x is string => typeof x === 'string');
    if (!Array.isArray(s.records)) return [];
    return s.records
      .map((r) => (r && typeof r === 'object' ? (r as { text?: unknown }).text : undefined))
      .filter((x): x is string => typeof x === 'string' && x !== '');
  }

  serialize(): string {
    const text = this.core.call<{ text: string }>('tournament.serialize', { handle: this.handle }).text;
    this.lastText = text;
    this.full = null;
    return text;
  }

  destroy(): void {
    if (!this.alive) return;
    this.alive = false;
    this.core.call('tournament.destroy', { handle: this.handle });
  }

  private after(r: TickResult): void {
    for (const line of r.console ?? []) console.warn(line);
    if (r.icmLog && r.icmLog.length > 0) {
      try {
        this.onIcmDecisions?.(r.icmLog);
      } catch (e) {
        console.error('onIcmDecisions', e);
      }
    }
    for (const rec of r.handDone) {
      try {
        this.onHandDone?.(rec);
      } catch (e) {
        console.error('onHandDone', e);
      }
    }
    if (r.wantsSave) {
      // The result record needs the whole state once the tournament is over.
      if (r.changed.includes('phase') || this.view.phase !== 'playing') this.refresh(this.viewAt);
      if (this.view.phase !== 'playing' && !this.view.resultSaved) this.serialize(); // the result reads the final state
      this.onSave?.();
    }
  }
}

export function engineFactory(core: Core): TournamentFactory {
  return {
    create(cfg: TournamentConfig, heroName: string, options: TournamentOptions) {
      const settings: Record<string, unknown> = { chat: options.chat, fastForward: options.fastForward };
      if (options.coach) settings.coach = options.coach;
      const r = core.call<{ handle: number; view: TableView }>('tournament.create', { cfg, heroName, settings, now: Date.now() });
      return new EngineTournament(core, r.handle, r.view);
    },
    deserialize(text: string) {
      // The saved timers go on from this instant of the display clock.
      const r = core.call<{ handle: number; view: TableView }>('tournament.deserialize', { text, now: performance.now() });
      return new EngineTournament(core, r.handle, r.view);
    },
  };
}
