// The multi-table view: which table is shown, the automatic jump and the
// display loop that ticks the tables that are not shown (the shown one is
// ticked by its own table view). Nothing here is stored.
import type { EngineTournament } from '../api';
import { FrameStats } from '../ctrl';
import { startFrameLoop } from '../frame_loop';
import { loopStep, REFRESH_MS, type LoopState } from './rules';

export class MultiCtrl {
  private state: LoopState = { shown: 0, auto: true, idleSince: 0 };
  private stopLoop: (() => void) | null = null;
  private list: EngineTournament[] = [];
  readonly frames = new FrameStats(); // the work of each frame on the tables not shown

  constructor(
    private readonly games: () => EngineTournament[],
    private readonly redraw: () => void,
    private readonly now: () => number = () => performance.now(),
  ) {
    this.list = games();
  }

  get tables(): EngineTournament[] {
    return this.games();
  }

  // Always read clamped to the list.
  get shown(): number {
    return Math.max(0, Math.min(this.state.shown, this.tables.length - 1));
  }

  get auto(): boolean {
    return this.state.auto;
  }

  start(): void {
    if (this.stopLoop) return;
    this.stopLoop = startFrameLoop((now) => this.frame(now), this.now, REFRESH_MS, this.redraw, 'multi-table frame');
  }

  // No table stays paused because of another one.
  stop(): void {
    this.stopLoop?.();
    this.stopLoop = null;
    this.releaseAll();
  }

  // Ticks every table but the shown one, paused while the shown one is
  // paused or interrupted, then lets the view jump.
  frame(now: number): void {
    const t0 = performance.now();
    const list = this.tables;
    if (list !== this.list) {
      this.releaseAll();
      this.list = list;
    }
    const i = this.shown;
    const shown = list[i];
    const stopped = !!shown && (shown.paused || !!shown.view.freeze);
    let changed = false;
    for (let k = 0; k < list.length; k++) {
      if (k === i) continue;
      const g = list[k];
      if (g.paused !== stopped) g.paused = stopped;
      const r = g.tick(now);
      if (r.changed.length > 0 || r.handDone.length > 0) {
        g.refresh(now);
        changed = true;
      }
    }
    const next = loopStep({ ...this.state, shown: i }, list.map((g) => g.view), now);
    const jumped = next.shown !== i;
    this.state = next;
    if (changed || jumped) this.redraw();
    this.frames.push(performance.now() - t0, changed);
  }

  show = (i: number): void => {
    this.state = { ...this.state, shown: i, idleSince: 0 };
    this.redraw();
  };

  setAuto = (on: boolean): void => {
    this.state = { ...this.state, auto: on, idleSince: 0 };
    this.redraw();
  };

  private releaseAll(): void {
    for (const g of this.list) if (g.paused) g.paused = false;
  }
}
