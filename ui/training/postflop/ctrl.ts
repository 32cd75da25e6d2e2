// The Postflop tab: the training table over the solved flops and the
// "What is covered" view. The core deals and grades; this keeps the hand's
// handle, the generator state between hands, the settings and the scores.
import { TwoPress } from '../../shared/two_press/two_press';
import { onTrainingAsset, trainingAvailable, trainingCall, type RngState } from '../core';
import {
  addGrade, readScores, writeScores, ZERO_SCORES,
  type Decision, type PostflopHand, type Scores,
} from './model';

export interface IndexSpot {
  id: string;
  n: number;
  S: number;
  label: { fr: string; en: string };
  oopName: string;
  ipName: string;
  pot: number;
  stack: number;
  tree: { betFraction: number[]; allinThreshold: number; turnsKept: number; riversKept: number };
  entry?: { preflopIters?: number };
}

export interface IndexFlop {
  spot: string;
  flop: string;
  cls: string;
  clsLabel: string;
  exploit: number;
  isoCount: number; // real flops it stands for under suit permutations
}

export interface PostflopIndexView {
  spots: IndexSpot[];
  flops: IndexFlop[];
}

export type Side = -1 | 0 | 1;

export interface PostflopApi {
  index(): PostflopIndexView;
  deal(args: { state: RngState | null; seed: number; side: Side; classes: string[]; exclude: string[] }):
    | { status: 'ok'; hand: PostflopHand; state: RngState }
    | { status: 'loading'; flop: string }
    | { status: 'none'; flop?: string };
  answer(handle: number, action: number): { decision: Decision; hand: PostflopHand };
  close(handle: number): void;
  onAsset(installed: (path: string) => void, failed: (path: string) => void): () => void;
}

export const corePostflopApi: PostflopApi = {
  index: () => trainingCall<PostflopIndexView>('postflop.index', {}),
  deal: (args) => trainingCall('postflopTraining.deal', args.state ? { ...args, seed: undefined } : args),
  answer: (handle, action) => trainingCall('postflopTraining.answer', { handle, action }),
  close: (handle) => void trainingCall('postflopTraining.close', { handle }),
  onAsset: onTrainingAsset,
};

export const postflopAvailable = trainingAvailable;

export class PostflopCtrl {
  view: 'training' | 'covered' = 'training';
  open = false;
  side: Side = -1;
  classes: string[] = [];
  index: PostflopIndexView = { spots: [], flops: [] };
  hand: PostflopHand | null = null;
  decision: Decision | null = null; // the answer shown, until "Continue"
  loading: string | null = null; // the flop whose solution is loading
  noMatch = false;
  session: Scores = { ...ZERO_SCORES };
  allTime: Scores = readScores();
  readonly arm: TwoPress;
  private state: RngState | null = null;
  private failed: string[] = []; // flops whose file could not be loaded, left out of the draw
  private off: () => void;

  constructor(
    private readonly api: PostflopApi,
    readonly redraw: () => void,
    private readonly seed = Date.now() % 4294967296,
  ) {
    this.arm = new TwoPress(redraw);
    this.readIndex();
    this.off = api.onAsset(
      (path) => {
        if (!path.startsWith('postflop/')) return;
        if (path.endsWith('index.json')) this.readIndex();
        if (this.loading) this.deal();
        this.redraw();
      },
      (path) => {
        if (!this.loading || !path.endsWith(`/${this.loading}.bin`)) return;
        this.failed.push(this.loading);
        this.loading = null;
        this.noMatch = true;
        this.redraw();
      },
    );
  }

  dispose(): void {
    this.off();
  }

  private readIndex(): void {
    try {
      this.index = this.api.index();
    } catch (e) {
      console.error('postflop.index', e);
      this.index = { spots: [], flops: [] };
    }
  }

  get hasLibrary(): boolean {
    return this.index.flops.length > 0;
  }

  // Texture classes present in the library, in the index's order.
  get classList(): { cls: string; label: string }[] {
    const seen = new Map<string, string>();
    for (const f of this.index.flops) if (!seen.has(f.cls)) seen.set(f.cls, f.clsLabel);
    return [...seen].map(([cls, label]) => ({ cls, label }));
  }

  setView = (v: 'training' | 'covered'): void => {
    this.view = v;
    this.redraw();
  };

  launch = (): void => {
    this.open = true;
    if (!this.hand || this.hand.over) this.deal();
    this.redraw();
  };

  quit = (): void => {
    this.open = false;
    this.redraw();
  };

  setSide = (side: Side): void => {
    this.side = side;
    this.deal();
  };

  toggleClass = (cls: string): void => {
    this.classes = this.classes.includes(cls) ? this.classes.filter((c) => c !== cls) : [...this.classes, cls];
    this.deal();
  };

  // Draws a new hand. While the flop's file loads the generator state is kept,
  // so the retry after the load draws the same flop and the same hand.
  deal = (): void => {
    const r = this.api.deal({ state: this.state, seed: this.seed, side: this.side, classes: this.classes, exclude: this.failed });
    if (this.hand) this.api.close(this.hand.handle);
    this.hand = null;
    this.decision = null;
    if (r.status === 'loading') {
      this.loading = r.flop;
    } else {
      this.loading = null;
      if (r.status === 'ok') {
        this.hand = r.hand;
        this.state = r.state;
        this.noMatch = false;
      } else {
        this.noMatch = true;
      }
    }
    this.redraw();
  };

  answer = (action: number): void => {
    if (!this.hand || this.decision || this.hand.over) return;
    const r = this.api.answer(this.hand.handle, action);
    this.hand = r.hand;
    this.decision = r.decision;
    const g = r.decision.grade;
    if (g) {
      const over = !!r.hand.over;
      this.session = addGrade(this.session, g, over);
      this.allTime = addGrade(this.allTime, g, over);
      writeScores(this.allTime);
    }
    this.redraw();
  };

  // "Next hand" or "Continue the hand".
  next = (): void => {
    if (this.hand?.over) this.deal();
    else {
      this.decision = null;
      this.redraw();
    }
  };

  resetScores = (): void => {
    this.session = { ...ZERO_SCORES };
    this.allTime = { ...ZERO_SCORES };
    writeScores(this.allTime);
    this.redraw();
  };
}
