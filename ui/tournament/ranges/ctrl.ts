// The table's range panels: asks the core once per hand (the plain six-max
// solution to load) and once per hero decision (the stored decision point),
// or, without the six library, builds the heads-up panel when the preflop
// line moves. Every question is asked outside the display frame.
import type { EngineTournament, TableView } from '../api';
import { huPanel, dealtIn, type HuPanel, type HuSource } from './hu';
import { huOpen, setHuOpen, setSixHidden, sixHidden, type RangePanelReply, type SixSpot } from './six';

// Grid index of two cards (rank × 4 + suit, ranks 0..12 = 2..A): row and
// column 0 are the ace; suited right of the diagonal, offsuit left of it.
export function classIndex(a: number, b: number): number {
  const ra = 12 - (a >> 2), rb = 12 - (b >> 2);
  const hi = Math.min(ra, rb), lo = Math.max(ra, rb);
  if (hi === lo) return hi * 14;
  return (a & 3) === (b & 3) ? hi * 13 + lo : lo * 13 + hi;
}

export function coreHuSource(game: EngineTournament): HuSource {
  const nodes = new Map<string, ReturnType<HuSource['node']>>();
  return {
    node(depth, ante, key) {
      const k = `${depth}|${ante}|${key}`;
      const hit = nodes.get(k);
      if (hit) return hit;
      const r = game.core.dispatch<{ actions: string[]; sizes: number[]; range: number[][] }>('coach.figures', { players: 2, depth, ante, snap: true, key });
      const v = r.ok ? r.result : /unknown node|nœud inconnu/.test(r.error.en + r.error.fr) ? 'absent' : 'missing';
      nodes.set(k, v);
      return v;
    },
    pushChart(depth, ante) {
      return game.core.call<{ weights: number[] }>('pushfold.chart', { stack: depth, players: 2, position: 0, ante }).weights;
    },
    callRange(stack, ante, push) {
      return game.core.call<{ calls: { weights: number[] }[] }>('pushfold.bestResponse', { stack, players: 2, position: 0, ante, push }).calls[0]?.weights ?? [];
    },
  };
}

export class RangePanels {
  library = false; // the six library is installed
  six: SixSpot | null = null;
  hu: HuPanel | null = null;
  heroClass: number | null = null;
  hidden = sixHidden();
  open = huOpen();
  private handKey = -1;
  private turnKey = '';
  private huKey = '';
  private timer: ReturnType<typeof setTimeout> | null = null;

  constructor(
    private readonly game: EngineTournament,
    private readonly redraw: () => void,
  ) {
    // Whether the six library is there decides the table's size from the first draw.
    try {
      this.askSix();
    } catch (e) {
      console.error('range panel', e);
    }
  }

  // After every new view; `heroToAct`: the hand waits for the hero.
  update(v: TableView, heroToAct: boolean): void {
    const canAct = heroToAct;
    const h = v.hand;
    if (!h || v.phase !== 'playing') {
      this.six = null;
      this.hu = null;
      return;
    }
    const newHand = h.handId !== this.handKey;
    if (newHand) {
      this.handKey = h.handId;
      this.six = null;
      this.hu = null;
      this.turnKey = '';
      this.huKey = '';
    }
    const turn = canAct && h.street === 0 ? `${h.handId}:${h.events.length}` : '';
    if (!canAct && this.six) this.six = null;
    const wantSix = newHand || (turn !== '' && turn !== this.turnKey);
    if (turn) this.turnKey = turn;
    const huKey = `${h.handId}:${h.street === 0 ? h.events.length : 'post'}`;
    const wantHu = !this.library && dealtIn(h) === 2 && huKey !== this.huKey;
    if (!wantSix && !wantHu) return;
    if (wantHu) this.huKey = huKey;
    this.schedule(wantSix, wantHu);
  }

  private schedule(six: boolean, hu: boolean): void {
    if (this.timer) clearTimeout(this.timer);
    const handKey = this.handKey;
    this.timer = setTimeout(() => {
      this.timer = null;
      if (handKey !== this.handKey) return;
      try {
        if (six) this.askSix();
        if (hu || (!this.library && !this.hu)) this.buildHu();
      } catch (e) {
        console.error('range panel', e);
      }
      this.redraw();
    }, 0);
  }

  private askSix(): void {
    const r = this.game.core.dispatch<RangePanelReply>('tournament.rangePanel', { handle: this.game.handle });
    if (!r.ok) {
      console.error('range panel', r.error.message);
      this.six = null;
      return;
    }
    this.library = r.result.library;
    this.six = r.result.spot;
  }

  private buildHu(): void {
    const v = this.game.view;
    const h = v.hand;
    if (this.library || !h || dealtIn(h) !== 2) {
      this.hu = null;
      return;
    }
    const me = v.heroSeat >= 0 ? h.seats[v.heroSeat] : null;
    this.heroClass = me && me.hole.length === 2 ? classIndex(me.hole[0], me.hole[1]) : null;
    this.hu = huPanel(h, coreHuSource(this.game));
  }

  toggleHidden = (): void => {
    this.hidden = !this.hidden;
    setSixHidden(this.hidden);
    this.redraw();
  };

  toggleOpen = (): void => {
    this.open = !this.open;
    setHuOpen(this.open);
    this.redraw();
  };

  stop(): void {
    if (this.timer) clearTimeout(this.timer);
    this.timer = null;
  }
}
