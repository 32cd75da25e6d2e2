// The Final table tab: the view on show, the calculator's fields and its last
// good result, and the leak report read when its view opens. All of it lives
// while the tab is shown; nothing here is stored.
import { CLASS_NAMES } from '../../shared/range_grid/grid_model';
import type {
  AnteKind, CalcResult, CorrectionData, ExploreArgs, ExploreResult, FinalTableApi, IcmLibraryInfo, LeakSummary, LogSource, PracticeAnswer, PracticeQuestion,
} from './api';

export type FinalTableView = 'explore' | 'train' | 'calc' | 'leaks';
// A range under ICM, in chips, or the risk premium between them.
export type PracticeGrid = 'icm' | 'chip' | 'premium';
export type ExploreGrid = PracticeGrid;

export interface PracticeScore {
  answers: number;
  correct: number;
  lossBB: number;
  traps: number;
}

// The range the calculator shows: a player's shove, or a call of a shove.
export type CalcSelection = { kind: 'push'; player: number } | { kind: 'call'; shover: number; caller: number };

export const EXPLORE_DEFAULTS: ExploreArgs = { players: 6, D: 20, profile: 'eq', node: -1, cls: CLASS_NAMES.indexOf('AA') };

export const CALC_DEFAULTS = { stacks: '12 8 15 10 20 6', payouts: '50 30 20', ante: 'bb' as AnteKind };

export class FinalTableCtrl {
  view: FinalTableView = 'explore';
  // The explorer: its settings, the grid on show and what the core returned.
  exploreArgs: ExploreArgs = { ...EXPLORE_DEFAULTS };
  exploreGrid: ExploreGrid = 'premium';
  explored: ExploreResult | null = null;
  library: IcmLibraryInfo = { has: false, players: [], depths: [] };
  private corrected: { key: string; data: CorrectionData } | null = null;
  stacks = CALC_DEFAULTS.stacks;
  payouts = CALC_DEFAULTS.payouts;
  ante: AnteKind = CALC_DEFAULTS.ante;
  result: CalcResult | null = null; // the last input that could be solved
  message: CalcResult['message'] = null;
  selection: CalcSelection = { kind: 'push', player: 0 };
  source: LogSource = '';
  leaks: LeakSummary | null = null;

  // The practice: its options, the held question and its answer, the score.
  players = 0; // 0: every table size
  trapsOnly = true;
  question: PracticeQuestion | null = null;
  answer: PracticeAnswer | null = null;
  correction: CorrectionData | null = null; // of the answered question
  score: PracticeScore = { answers: 0, correct: 0, lossBB: 0, traps: 0 };
  seated = false; // the drill table is on show
  grid: PracticeGrid = 'icm';
  hasLibrary = true;
  private draws = 0;

  constructor(
    readonly api: FinalTableApi,
    private readonly redraw: () => void,
    private readonly seed = Date.now() % 4294967296,
  ) {
    this.library = api.library();
    this.explore();
    // Each arrival of a solution file lets a waiting practice draw and the
    // explorer show a solution it was waiting for.
    api.onAsset(
      (path) => {
        if (!path.startsWith('icm/')) return;
        if (path.endsWith('index.json')) this.library = api.library();
        if (!this.question) this.draw();
        else if (this.correction?.loading) this.correct();
        if (this.view === 'explore') this.explore();
        this.redraw();
      },
      () => {},
    );
  }

  private explore(): void {
    this.explored = this.api.explore(this.exploreArgs);
    // A profile whose seat left the table reads as equal stacks from then on.
    this.exploreArgs.profile = this.explored.profile;
  }

  // Players, depth or profile name another configuration: its first spot.
  setExplore(change: Partial<Pick<ExploreArgs, 'players' | 'D' | 'profile'>>): void {
    this.exploreArgs = { ...this.exploreArgs, ...change, node: -1 };
    this.explore();
    this.redraw();
  }

  setSpot(node: number): void {
    this.exploreArgs = { ...this.exploreArgs, node };
    this.explore();
    this.redraw();
  }

  selectClass(cls: number): void {
    if (cls === this.exploreArgs.cls) return;
    this.exploreArgs = { ...this.exploreArgs, cls };
    this.redraw();
  }

  // The correction of the selected class at the explorer's spot, asked of
  // the core again only when the class or the spot changes.
  exploreCorrection(): CorrectionData | null {
    const e = this.explored;
    if (!e?.spot) return null;
    const key = `${e.cfgId}|${e.spot.node}|${this.exploreArgs.cls}`;
    if (this.corrected?.key !== key || this.corrected.data.loading)
      this.corrected = { key, data: this.api.correction(e.cfgId, e.spot.node, this.exploreArgs.cls) };
    return this.corrected.data;
  }

  setExploreGrid(g: ExploreGrid): void {
    this.exploreGrid = g;
    this.redraw();
  }

  // Draws when no question is held; solutions still loading leave none.
  draw(): void {
    if (this.question) return;
    const r = this.api.draw(this.players, this.trapsOnly, this.seed + this.draws++);
    this.hasLibrary = r.has;
    this.question = r.question;
    this.answer = null;
    this.correction = null;
    this.grid = 'icm';
  }

  setPractice(players: number, trapsOnly: boolean): void {
    this.players = players;
    this.trapsOnly = trapsOnly;
    this.question = null;
    this.answer = null;
    this.correction = null;
    this.draw();
    this.redraw();
  }

  sit(): void {
    if (this.answer) this.question = null;
    this.draw();
    this.seated = true;
    this.redraw();
  }

  stand(): void {
    this.seated = false;
    this.redraw();
  }

  choose(index: number): void {
    const q = this.question;
    if (!q || this.answer) return;
    const a = this.api.grade(q, index);
    if (!a) return;
    this.answer = a;
    this.correct();
    this.score = {
      answers: this.score.answers + 1,
      correct: this.score.correct + (a.ok ? 1 : 0),
      lossBB: this.score.lossBB + (a.ok ? 0 : a.lossBB),
      traps: this.score.traps + (a.trap ? 1 : 0),
    };
    this.redraw();
  }

  private correct(): void {
    const q = this.question;
    if (q) this.correction = this.api.correction(q.cfgId, q.node, q.cls);
  }

  next(): void {
    this.question = null;
    this.draw();
    this.redraw();
  }

  setGrid(g: PracticeGrid): void {
    this.grid = g;
    this.redraw();
  }

  show(view: FinalTableView): void {
    this.view = view;
    if (view === 'explore') this.explore();
    if (view === 'train') this.draw();
    if (view === 'leaks') this.leaks = this.api.leaks(this.source);
    this.redraw();
  }

  setSource(source: LogSource): void {
    this.source = source;
    this.leaks = this.api.leaks(source);
    this.redraw();
  }

  setField(field: 'stacks' | 'payouts', value: string): void {
    this[field] = value;
  }

  setAnte(ante: AnteKind): void {
    this.ante = ante;
    this.redraw();
  }

  // Input that cannot be read keeps the previous result on show.
  calculate(): void {
    const r = this.api.calc(this.stacks, this.payouts, this.ante);
    this.message = r.message;
    if (!r.message) {
      this.result = r;
      this.selection = { kind: 'push', player: 0 };
    }
    this.redraw();
  }

  select(s: CalcSelection): void {
    this.selection = s;
    this.redraw();
  }

  // The weights and width of the selected range.
  selected(): { weights: number[]; width: number } | null {
    const r = this.result;
    if (!r?.push || !r.call || !r.pushWidth || !r.callWidth) return null;
    const s = this.selection;
    const weights = s.kind === 'push' ? r.push[s.player] : r.call[s.shover]?.[s.caller];
    const width = s.kind === 'push' ? r.pushWidth[s.player] : r.callWidth[s.shover]?.[s.caller];
    return weights && width !== null && width !== undefined ? { weights, width } : null;
  }
}
