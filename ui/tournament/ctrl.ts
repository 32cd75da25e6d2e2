// The table screen's controller: the display-frame loop that drives the
// tournament, the hero's decisions (pre-selected actions, sizes, keys), the
// screen-local state (HUD, dialogs, the end banner) and the frame timings.
import { startFrameLoop } from './frame_loop';
import type { Prefs } from '../app/prefs';
import type { EngineTournament, FiguresView, HandView, HeroAction, Legal, TableView, ViewSeat } from './api';
import { feltOf, nextFelt } from './geometry';
import { RangePanels } from './ranges/ctrl';
import { defaultSize, legalSize, pressedPreset, presets, sizeFromUnit, sizeInUnit, sliderStep, type Preset, type SizingSpot } from './sizing';

export type Preselect = 'checkFold' | 'check' | 'callAny' | null;
export type Dialog = 'history' | 'settings' | 'bilan' | 'maths' | 'sheets' | null;

export const END_COUNTDOWN_MS = 6000;
export const CLOCK_REFRESH_MS = 200;
// The most of the game's time (clock, delays, the hero's window) the engine
// lets one frame move.
const MAX_TICK_MS = 1000;

// Frame work (tick + view + redraw), kept for the measurements.
export class FrameStats {
  samples: number[] = []; // every frame
  busy: number[] = []; // frames where something changed (a bot acted, a deal...)
  push(ms: number, changed: boolean): void {
    for (const list of changed ? [this.samples, this.busy] : [this.samples]) {
      if (list.length >= 5000) list.shift();
      list.push(ms);
    }
  }
}

export interface Win {
  seat: number;
  amount: number; // what the seat collected
  big: boolean;
  key: string;
}

export class TableCtrl {
  hud = true;
  selected = 0;
  preselect: Preselect = null;
  dialog: Dialog = null;
  hovered: number | null = null;
  lastSeats: (ViewSeat | null)[] = [];
  lastHand: HandView | null = null;
  endSeenAt = 0;
  resultAsked = false;
  wins: Win[] = [];
  sweep: { seat: number; amount: number; key: string }[] = []; // last round's bets going to the pot
  private lastBets: { street: number; hand: number; bets: number[] } | null = null;
  frames = new FrameStats();
  readonly panels: RangePanels;
  figures: FiguresView | null = null;
  private figuresKey = '';
  private figuresTimer: ReturnType<typeof setTimeout> | null = null;
  private turnKey = '';
  private handKey = -1;
  private stopLoop: (() => void) | null = null;
  private running = false;
  private hiddenPause = false; // paused because the page was hidden
  private lastFrameAt = 0; // display-clock time of the last frame

  constructor(
    readonly game: EngineTournament,
    public prefs: Prefs,
    private readonly setPrefs: (p: Prefs) => void,
    readonly quit: () => void,
    private readonly redraw: () => void,
    private readonly now: () => number = () => performance.now(),
  ) {
    this.panels = new RangePanels(game, redraw);
    this.noteView();
  }

  get view(): TableView {
    return this.game.view;
  }

  // ---- the loop
  start(): void {
    if (this.running) return;
    this.running = true;
    this.game.refresh(this.now());
    this.noteView();
    this.stopLoop = startFrameLoop((now) => this.frame(now), this.now, CLOCK_REFRESH_MS, () => this.redraw(), 'table frame');
    addEventListener('keydown', this.onKey);
    document.addEventListener('visibilitychange', this.onVisibility);
  }

  stop(): void {
    this.running = false;
    if (this.figuresTimer) clearTimeout(this.figuresTimer);
    this.stopLoop?.();
    this.stopLoop = null;
    this.panels.stop();
    removeEventListener('keydown', this.onKey);
    document.removeEventListener('visibilitychange', this.onVisibility);
  }

  private onVisibility = (): void => this.pageVisible(document.visibilityState !== 'hidden');

  // A hidden page (another tab, the window minimised, the machine asleep)
  // pauses the tournament, and showing it again resumes play, unless the
  // player had paused it himself.
  pageVisible(visible: boolean): void {
    if (!visible) {
      if (this.view.phase !== 'playing' || this.game.paused) return;
      this.game.paused = true;
      this.hiddenPause = true;
    } else {
      if (!this.hiddenPause) return;
      this.hiddenPause = false;
      this.game.paused = false;
    }
    this.game.refresh(this.now());
    this.redraw();
  }

  frame(now: number): void {
    const t0 = performance.now();
    const r = this.game.tick(now);
    // After a stalled frame the engine's clocks moved one second at most: the
    // countdowns, counted from the last view, are taken again.
    const stalled = this.lastFrameAt > 0 && now - this.lastFrameAt > MAX_TICK_MS;
    this.lastFrameAt = now;
    const changed = r.changed.length > 0 || r.handDone.length > 0 || stalled;
    if (changed) {
      this.game.refresh(now);
      this.noteView();
      this.redraw();
      performance.measure('vaskel:frame', { start: t0 }); // tick + view + redraw of a frame that changed
    }
    this.frames.push(performance.now() - t0, changed);
  }

  // After every new view: remember the last playing layout, start the hero's
  // turn, note the end, collect the winners of a hand that just ended.
  private noteView(): void {
    const v = this.view;
    if (v.phase === 'playing') {
      this.lastSeats = v.seats;
      this.lastHand = v.hand;
    } else if (this.endSeenAt === 0) {
      this.endSeenAt = this.now();
    }
    const h = v.hand;
    if (h && h.handId !== this.handKey) {
      if (this.handKey === -1 && !h.done) performance.mark('vaskel:first-deal');
      this.handKey = h.handId;
      this.preselect = null;
      this.wins = [];
      this.turnKey = '';
    }
    if (h && h.done && this.wins.length === 0) this.wins = winsOf(h, v);
    // A new street (or the end) sweeps the bets of the round before into the pot.
    if (h) {
      const lb = this.lastBets;
      if (lb && lb.hand === h.handId && (h.street !== lb.street || h.done) && lb.bets.some((b) => b > 0)) {
        this.sweep = lb.bets.map((amount, seat) => ({ seat, amount, key: `${h.handId}:${lb.street}:${seat}` })).filter((x) => x.amount > 0);
      } else if (!lb || lb.hand !== h.handId) {
        this.sweep = [];
      }
      this.lastBets = h.done ? null : { street: h.street, hand: h.handId, bets: h.seats.map((x) => x?.bet ?? 0) };
    }
    this.scheduleFigures();
    this.panels.update(v, v.phase === 'playing' && !!h && !h.done && v.legal !== null);
    if (this.canAct()) {
      const key = `${h!.handId}:${h!.events.length}`;
      if (key !== this.turnKey) {
        this.turnKey = key;
        this.selected = defaultSize(this.spot()!);
        this.picked = null;
        this.playPreselect();
      }
    }
  }

  // The HUD's figures, recomputed when the hand, the board, the folds or the
  // hero's turn change; outside the frame, so a frame never waits for them.
  private scheduleFigures(): void {
    const v = this.view;
    const h = v.hand;
    const me = h && v.heroSeat >= 0 ? h.seats[v.heroSeat] : null;
    if (!h || h.done || !me || v.phase !== 'playing') {
      this.figures = null;
      this.figuresKey = '';
      return;
    }
    const folds = h.events.filter((e) => e.kind === 'action' && e.action === 'fold').length;
    const key = `${h.handId}:${h.board.length}:${folds}:${this.canAct()}:${v.settings.hud.equity}`;
    if (key === this.figuresKey) return;
    this.figuresKey = key;
    if (this.figuresTimer) clearTimeout(this.figuresTimer);
    this.figuresTimer = setTimeout(() => {
      this.figuresTimer = null;
      if (this.figuresKey !== key) return;
      try {
        this.figures = this.game.figures(this.view.settings.hud.equity);
      } catch {
        this.figures = null;
      }
      this.redraw();
    }, 0);
  }

  // ---- what the hero may do
  canAct(): boolean {
    const v = this.view;
    return v.phase === 'playing' && !!v.hand && !v.hand.done && v.legal !== null && !v.freeze && !v.paused;
  }

  legal(): Legal | null {
    return this.canAct() ? this.view.legal : null;
  }

  spot(): SizingSpot | null {
    const v = this.view;
    const l = v.legal;
    if (!v.hand || !l) return null;
    return { street: v.hand.street, bb: v.hand.bb, currentBet: v.hand.currentBet, toCall: l.toCall, pot: potOf(v.hand), minTo: l.minTo, maxTo: l.maxTo };
  }

  presets(): Preset[] {
    const s = this.spot();
    return s && this.view.legal?.canRaise ? presets(s) : [];
  }

  step(): number {
    const s = this.spot();
    return s ? sliderStep(s) : 1;
  }

  // Text being typed in the amount box: kept across redraws (which come every
  // 200 ms with the clock) until it is committed or the box loses focus.
  sizeDraft: string | null = null;

  // The preset the player last chose (its index), until the size moves.
  picked: number | null = null;

  setSize = (x: number, preset: number | null = null): void => {
    this.sizeDraft = null;
    const s = this.spot();
    if (!s || !this.canAct()) return;
    this.selected = legalSize(x, s);
    this.picked = preset;
    this.redraw();
  };

  pressedPreset(): number {
    return pressedPreset(this.presets(), this.selected, this.picked);
  }

  // The amount box in the player's unit (big blinds or chips), and back.
  sizeShown(): number {
    return sizeInUnit(this.selected, this.spot()?.bb ?? 0, this.prefs.units);
  }

  setSizeInUnit = (value: number): void => {
    this.setSize(sizeFromUnit(value, this.spot()?.bb ?? 0, this.prefs.units));
  };

  dropSizeDraft = (): void => {
    if (this.sizeDraft === null) return;
    this.sizeDraft = null;
    this.redraw();
  };

  nudge(steps: number): void {
    this.setSize(this.selected + steps * this.step());
  }

  selectPreset(rank: number): void {
    const p = this.presets()[rank - 1];
    if (p) this.setSize(p.to, rank - 1);
  }

  fold = (): void => this.act(this.view.legal?.canCheck ? { type: 'check' } : { type: 'fold' });
  checkOrCall = (): void => this.act(this.view.legal?.canCheck ? { type: 'check' } : { type: 'call' });
  raise = (): void => {
    const l = this.legal();
    const s = this.spot();
    if (!l || !s || !l.canRaise) return;
    this.act({ type: l.isBet ? 'bet' : 'raise', to: legalSize(this.selected, s) });
  };

  private act(a: HeroAction): void {
    if (!this.canAct()) return;
    this.game.heroAct(a);
    this.game.refresh(this.now());
    this.noteView();
    this.redraw();
  }

  // The action panel's maths lines for the selected size, from the flop on;
  // asked again only when the decision or the size changes.
  private hudMathMemo = { key: '', lines: [] as string[] };
  hudMath(): string[] {
    const h = this.view.hand;
    if (!h || h.street === 0 || !this.canAct()) return [];
    const key = `${h.handId}:${h.events.length}:${this.selected}`;
    if (key !== this.hudMathMemo.key) this.hudMathMemo = { key, lines: this.game.hudMath(this.selected) };
    return this.hudMathMemo.lines;
  }

  // ---- pre-selected actions (not the hero's turn)
  togglePreselect = (p: Exclude<Preselect, null>): void => {
    this.preselect = this.preselect === p ? null : p;
    this.redraw();
  };

  private playPreselect(): void {
    const p = this.preselect;
    const l = this.view.legal;
    if (!p || !l) return;
    this.preselect = null;
    if (p === 'checkFold') this.act(l.canCheck ? { type: 'check' } : { type: 'fold' });
    else if (p === 'check') {
      if (l.canCheck) this.act({ type: 'check' });
    } else this.act(l.canCheck ? { type: 'check' } : { type: 'call' });
  }

  // ---- controls
  togglePause = (): void => {
    if (this.view.phase !== 'playing') return;
    this.game.paused = !this.game.paused;
    this.game.refresh(this.now());
    this.redraw();
  };

  toggleHud = (): void => {
    this.hud = !this.hud;
    this.redraw();
  };

  continueAfterFreeze = (): void => {
    if (!this.view.freeze) return;
    this.game.dismissFreeze();
    this.game.refresh(this.now());
    this.noteView();
    this.redraw();
  };

  // Reading never costs a hand: a dialog opened while the game runs pauses
  // it (the hero's clock and time bank stand still, as with Pause), and
  // closing the last dialog resumes it, unless the player had paused first.
  private pausedByDialog = false;

  open = (d: Dialog): void => {
    const next = this.dialog === d ? null : d;
    if (next && !this.dialog && this.view.phase === 'playing' && !this.game.paused) {
      this.game.paused = true;
      this.pausedByDialog = true;
      this.game.refresh(this.now());
    } else if (!next && this.pausedByDialog) {
      this.pausedByDialog = false;
      if (this.view.phase === 'playing') this.game.paused = false;
      this.game.refresh(this.now());
    }
    this.dialog = next;
    this.redraw();
  };

  feltId(): string {
    return feltOf(this.view.felts?.[String(this.view.tableNo)] ?? this.prefs.felt).id;
  }

  cycleFelt = (): void => {
    this.game.setFelt(this.view.tableNo, nextFelt(this.feltId()).id);
    this.game.refresh(this.now());
    this.redraw();
  };

  setPace = (pace: string): void => {
    this.game.setSettings({ pace });
    this.game.refresh(this.now());
    this.redraw();
  };

  setSettings = (patch: Record<string, unknown>): void => {
    this.game.setSettings(patch);
    this.game.refresh(this.now());
    this.redraw();
  };

  setPref = (patch: Partial<Prefs>): void => {
    this.prefs = { ...this.prefs, ...patch };
    this.setPrefs(this.prefs);
  };

  // ---- the end
  endLeftMs(): number {
    if (this.endSeenAt === 0) return END_COUNTDOWN_MS;
    return Math.max(0, END_COUNTDOWN_MS - (this.now() - this.endSeenAt));
  }

  showResult(): boolean {
    return this.view.phase !== 'playing' && (this.resultAsked || this.endLeftMs() <= 0);
  }

  askResult = (): void => {
    if (this.view.phase === 'playing') return;
    this.resultAsked = true;
    this.redraw();
  };

  // Countdowns on the display clock since the view was taken.
  heroClock(): { windowMs: number; bankMs: number } | null {
    const c = this.view.heroClock;
    if (!c || !this.canAct()) return null;
    const gone = this.view.paused || this.view.freeze ? 0 : Math.max(0, this.now() - this.game.viewAt);
    const window = c.windowMs - gone;
    if (window >= 0) return { windowMs: window, bankMs: c.bankMs };
    return { windowMs: 0, bankMs: Math.max(0, c.bankMs + window) };
  }

  nextLevelMs(): number {
    const gone = this.view.paused || this.view.freeze ? 0 : Math.max(0, this.now() - this.game.viewAt);
    return Math.max(0, this.view.realTimeToNextLevel - gone);
  }

  // ---- keys (ignored while typing in a field)
  onKey = (e: KeyboardEvent): void => {
    const target = e.target as HTMLElement | null;
    if (target && (target.tagName === 'INPUT' || target.tagName === 'TEXTAREA' || target.tagName === 'SELECT' || target.isContentEditable)) return;
    if (e.ctrlKey || e.metaKey || e.altKey) return;
    if (this.dialog) {
      if (e.key === 'Escape' || (this.dialog === 'maths' && e.key.toLowerCase() === 'm')) this.open(null);
      return;
    }
    const k = e.key.length === 1 ? e.key.toLowerCase() : e.key;
    let used = true;
    if (k === ' ' || k === 'Enter') {
      // Never a click on whichever button kept the focus (a fold, say).
      if (this.view.freeze) this.continueAfterFreeze();
      else if (this.view.phase !== 'playing') this.askResult();
    } else if (k === 'h') this.toggleHud();
    else if (k === 'p') this.togglePause();
    else if (k === 'm') this.open('maths');
    else if (k === 's') this.open('sheets');
    else if (k === 'f') this.fold();
    else if (k === 'c') this.checkOrCall();
    else if (k === 'r') this.raise();
    else if (k >= '1' && k <= '6') this.selectPreset(Number(k));
    else if (k === 'ArrowUp') this.nudge(1);
    else if (k === 'ArrowDown') this.nudge(-1);
    else used = false;
    if (used) e.preventDefault();
  };
}

// Every chip committed in the hand: antes and all bets, this round's included.
export function potOf(h: HandView): number {
  return h.deadAntes + h.seats.reduce((a, s) => a + (s?.total ?? 0), 0);
}

export function collected(h: HandView, seat: number): number {
  return h.events.filter((e) => e.kind === 'win' && e.seat === seat).reduce((a, e) => a + (e.amount ?? 0), 0);
}

function winsOf(h: HandView, v: TableView): Win[] {
  const seats = [...new Set(h.events.filter((e) => e.kind === 'win').map((e) => e.seat ?? -1))].filter((s) => s >= 0);
  return seats.map((seat) => {
    const amount = collected(h, seat);
    const hero = h.seats[seat]?.id === 'hero';
    return { seat, amount, big: amount >= 20 * h.bb || (hero && v.phase === 'won'), key: `${h.handId}:${seat}` };
  });
}

