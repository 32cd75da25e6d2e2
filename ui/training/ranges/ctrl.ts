// The Ranges tab's controller: the stored tab state, the configuration it
// resolves to, the explorer's node, the comparison, the memory sheets and
// their review cards. The view draws what it holds; every change stores the
// state and redraws.
import type { Core } from '../../core/core';
import type { AssetLoader } from '../../app/assets';
import { t } from '../../app/i18n';
import type { SixStart } from '../../app/root_ctrl';
import {
  RangesApi, isPending, type Comparison, type ExploitEntry, type NodeFigures, type Score, type SheetSpot, type Stats, type TextError, type Why,
} from './api';
import {
  cardId, familyUp, isDue, KINDS, nearest, newCard, positions, readCards, readTabState, resolveConfig, reviewSheet, storeCard,
  writeTabState, type Card, type IndexedConfig, type Resolved, type Spot, type TabState, type View,
} from './model';

let api: RangesApi | null = null;
const listeners = new Set<() => void>();
const failed = new Set<string>(); // solution names whose file could not be fetched

// The page's core and asset loader; the tab redraws when a six-library file
// is installed or fails.
export function registerRangesCore(core: Core | null, assets?: AssetLoader | null): void {
  api = core ? new RangesApi(core) : null;
  const six = (path: string) => path.startsWith('six/') && path.endsWith('.bin');
  assets?.onInstalled((path) => six(path) && listeners.forEach((l) => l()));
  assets?.onFailed((path) => {
    if (!six(path)) return;
    failed.add(path.slice(4, -4));
    listeners.forEach((l) => l());
  });
}

export const rangesApi = () => api;

export type Loaded<T> = { state: 'ok'; value: T } | { state: 'loading' } | { state: 'failed' };

export interface Other {
  n: number;
  S: number;
  A: number;
}

export class RangesCtrl {
  s: TabState;
  configs: IndexedConfig[] = [];
  hasSolutions = false;
  hidden = false;
  picked: number | null = null; // class of the Why panel
  hover: number | null = null;
  statsRange: string | number = 'played';
  statsRef: string | null = null; // null: the default of the node
  other: Other | null = null;
  // memory view
  sheetKey: string | null = null;
  painted: number[] | null = null;
  brush = 0;
  result: Score | null = null;
  cards = new Map<string, Card>();
  private rawCards: Record<string, unknown> = {};
  painting = false;
  // range text
  copied: string | null = null;
  pasteText = '';
  pasteError: TextError | null = null;

  constructor(
    readonly api: RangesApi | null,
    private readonly redraw: () => void,
    private readonly openSix: (start: SixStart) => void = () => {},
    readonly now: () => number = () => Date.now(),
  ) {
    this.s = readTabState();
    if (api) {
      try {
        const index = api.index();
        this.configs = index.configs;
        this.hasSolutions = index.configs.length > 0;
      } catch {
        this.hasSolutions = false;
      }
    }
    const { cards, raw } = readCards();
    this.cards = cards;
    this.rawCards = raw;
  }

  subscribe(): () => void {
    const l = () => this.redraw();
    listeners.add(l);
    return () => listeners.delete(l);
  }

  get resolved(): Resolved | null {
    return resolveConfig(this.s, this.configs);
  }

  private set(patch: Partial<TabState>): void {
    this.s = { ...this.s, ...patch };
    writeTabState(this.s);
    this.redraw();
  }

  // ---- settings ---------------------------------------------------------------

  setSize(n: number): void {
    this.clearNode();
    this.other = null;
    this.set({ n, key: '', pos: 'all', u: '' });
  }
  setDepth(S: number): void {
    this.other = null;
    this.set({ S });
  }
  setAnte(A: number): void {
    this.other = null;
    this.set({ A, u: '' });
  }
  setMulti(multi: boolean): void {
    this.set({ multi });
  }
  setUneven(u: string): void {
    this.clearNode();
    this.set({ u, key: '' });
  }
  setView(view: View): void {
    this.set({ view });
  }
  setPos(pos: string): void {
    this.set({ pos });
  }
  setKind(kind: string): void {
    this.set({ kind });
  }

  // ---- solutions --------------------------------------------------------------

  private load<T>(name: string, get: () => T | { pending: true }): Loaded<T> {
    if (failed.has(name)) return { state: 'failed' };
    try {
      const r = get();
      return isPending(r) ? { state: 'loading' } : { state: 'ok', value: r as T };
    } catch {
      return { state: 'failed' };
    }
  }

  private summaries = new Map<string, { spots: Spot[] } & NodeFigures>();

  summary(name = this.resolved?.name ?? ''): Loaded<{ spots: Spot[] } & NodeFigures> {
    const hit = this.summaries.get(name);
    if (hit) return { state: 'ok', value: hit };
    const r = this.load<{ spots: Spot[] } & NodeFigures>(name, () => this.api!.summary(name) as never);
    if (r.state === 'ok') this.summaries.set(name, r.value);
    return r;
  }

  // The deepest stored node along `key` (the root when none).
  shownKey(spots: readonly Spot[]): string {
    const stored = new Set(spots.map((s) => s.key));
    let key = this.s.key;
    while (key && !stored.has(key)) key = key.slice(0, key.slice(0, -1).lastIndexOf('.') + 1);
    return key;
  }

  private nodes = new Map<string, NodeFigures>(); // loaded nodes, by "name|key"

  node(name: string, key: string): Loaded<NodeFigures> {
    const id = `${name}|${key}`;
    const hit = this.nodes.get(id);
    if (hit) return { state: 'ok', value: hit };
    const r = this.load(name, () => this.api!.node(name, key));
    if (r.state === 'ok') this.nodes.set(id, r.value);
    return r;
  }

  childNode(name: string, key: string): NodeFigures | null {
    const r = this.api!.nodeOrNull(name, key);
    return r && !isPending(r) ? r : null;
  }

  // Matching decisions, most frequent first.
  spotList(spots: readonly Spot[]): Spot[] {
    return spots
      .filter((s) => (this.s.pos === 'all' || s.heroPos === this.s.pos) && (this.s.kind === 'all' || s.kind === this.s.kind))
      .sort((a, b) => b.reach - a.reach);
  }

  goTo(key: string): void {
    this.clearNode();
    this.set({ key });
  }

  private clearNode(): void {
    this.picked = null;
    this.hover = null;
    this.copied = null;
  }

  toggleHidden(): void {
    this.hidden = !this.hidden;
    this.redraw();
  }

  pick(cls: number): void {
    this.picked = this.picked === cls ? null : cls;
    this.redraw();
  }

  setHover(cls: number | null): void {
    if (this.hover === cls) return;
    this.hover = cls;
    this.redraw();
  }

  why(name: string, key: string, cls: number): Why | null {
    const r = this.load(name, () => this.api!.why(name, key, cls));
    return r.state === 'ok' ? r.value : null;
  }

  stats(name: string, key: string, raised: boolean): { stats: Stats; ref: string } | null {
    const ref = this.statsRef ?? (raised ? 'raiser' : 'top20');
    const r = this.load(name, () => this.api!.stats(name, key, this.statsRange, ref));
    return r.state === 'ok' ? { stats: r.value, ref } : null;
  }

  setStatsRange(v: string | number): void {
    this.statsRange = v;
    this.redraw();
  }
  setStatsRef(v: string): void {
    this.statsRef = v;
    this.redraw();
  }

  train(node: NodeFigures | null): void {
    const r = this.resolved;
    if (!r) return;
    this.openSix({
      formats: [r.n], stacks: [r.S], antes: [r.A],
      positions: node ? [node.spot.heroPos] : positions(r.n),
      kinds: [...KINDS],
      focus: 'natural', multi: this.s.multi,
      ...(this.s.u ? { cfgId: this.s.u } : {}),
      ...(node ? { nodeKey: node.spot.key } : {}),
    });
  }

  // ---- exploit an opponent ---------------------------------------------------------

  opponent: number | null = null; // locked seat chosen
  profile = 'serre';

  exploitEntries(): ExploitEntry[] {
    const r = this.resolved;
    if (!r || !this.api) return [];
    try {
      return this.api.exploitEntries(r.n, r.S, r.A);
    } catch {
      return [];
    }
  }

  setOpponent(v: number): void {
    this.opponent = v;
    this.redraw();
  }
  setProfile(p: string): void {
    this.profile = p;
    this.redraw();
  }

  // The exploit node and the comparison with the plain node; 'loading' while
  // the file loads, 'absent' when the exploit solution does not store it.
  exploit(name: string, key: string, e: ExploitEntry): { state: 'loading' | 'absent' | 'failed' } | { state: 'ok'; node: NodeFigures; cmp: Extract<Comparison, { status: 'ok' }> } {
    if (!this.api) return { state: 'failed' };
    if (failed.has(`x/${e.id}`)) return { state: 'failed' };
    try {
      const node = this.api.exploitNode(e, key);
      if (node === null) return { state: 'absent' };
      if (isPending(node)) return { state: 'loading' };
      if (!node.stored) return { state: 'absent' };
      const cmp = this.api.compareExploit(name, key, e.id);
      if (cmp.status === 'pending') return { state: 'loading' };
      if (cmp.status !== 'ok') return { state: 'absent' };
      return { state: 'ok', node, cmp };
    } catch {
      return { state: 'failed' };
    }
  }

  // ---- compare ------------------------------------------------------------------

  // The other configuration: chosen, else the same size and ante at the
  // depth nearest half (from 30 BB) or twice the current one.
  otherOf(r: Resolved): Other {
    if (this.other) return this.other;
    const others = r.depths.filter((d) => d !== r.S);
    const S = others.length ? nearest(others, r.S >= 30 ? r.S / 2 : 2 * r.S) : r.S;
    return { n: r.n, S, A: r.A };
  }

  setOther(o: Other): void {
    this.other = o;
    this.redraw();
  }

  otherName(o: Other): string | null {
    const c = this.configs.find((x) => !x.cfg.multi && !x.cfg.stacks?.length && x.cfg.n === o.n && x.cfg.S === o.S && x.cfg.A === o.A);
    return c ? c.id : null;
  }

  depthsFor(n: number): number[] {
    return [...new Set(this.configs.filter((c) => !c.cfg.multi && !c.cfg.stacks?.length && c.cfg.n === n).map((c) => c.cfg.S))].sort((a, b) => a - b);
  }

  compare(name: string, key: string, other: string): Comparison | { status: 'failed' } {
    if (failed.has(other)) return { status: 'failed' };
    try {
      return this.api!.compare(name, key, other);
    } catch {
      return { status: 'failed' };
    }
  }

  // ---- memory sheets ------------------------------------------------------------

  sheetList(name: string): Loaded<SheetSpot[]> {
    const r = this.load(name, () => this.api!.sheets(name));
    return r.state === 'ok' ? { state: 'ok', value: r.value.sheets } : r;
  }

  card(key: string): Card | undefined {
    const r = this.resolved!;
    return this.cards.get(cardId(r.n, r.S, r.A, key));
  }

  dueSheets(list: readonly SheetSpot[]): SheetSpot[] {
    const now = this.now();
    return list.filter((s) => (this.s.pos === 'all' || s.pos === this.s.pos) && isDue(this.card(s.key), now));
  }

  openSheet(key: string, node: NodeFigures | null): void {
    this.sheetKey = key;
    this.result = null;
    this.painted = null;
    this.copied = null;
    this.pasteError = null;
    if (node) this.startPainting(node);
    this.set({ view: 'memory', key });
  }

  // Every class painted with the fold (else the first action); the brush is
  // the first action that is neither fold nor check.
  startPainting(node: NodeFigures, redraw = true): void {
    const fold = node.actions.findIndex((a) => a.action === 'fold');
    this.painted = new Array(169).fill(fold >= 0 ? fold : 0);
    const brush = node.actions.findIndex((a) => a.action !== 'fold' && a.action !== 'check');
    this.brush = brush >= 0 ? brush : 0;
    this.result = null;
    if (redraw) this.redraw();
  }

  setBrush(a: number): void {
    this.brush = a;
    this.redraw();
  }

  paint(cls: number): void {
    if (!this.painted || this.result) return;
    if (this.painted[cls] === this.brush) return;
    this.painted = this.painted.slice();
    this.painted[cls] = this.brush;
    this.redraw();
  }

  paintFamily(cls: number): void {
    if (!this.painted || this.result) return;
    this.painted = this.painted.slice();
    for (const c of familyUp(cls)) this.painted[c] = this.brush;
    this.redraw();
  }

  press(cls: number): void {
    this.painting = true;
    this.paint(cls);
  }
  release(): void {
    this.painting = false;
  }
  enter(cls: number): void {
    if (this.painting) this.paint(cls);
  }

  check(name: string, node: NodeFigures): void {
    if (!this.painted || !this.api) return;
    const r = this.api.score(name, node.spot.key, this.painted);
    if (isPending(r)) return;
    this.result = r;
    const res = this.resolved!;
    const id = cardId(res.n, res.S, res.A, node.spot.key);
    const card = reviewSheet(this.cards.get(id) ?? newCard(res.n, res.S, res.A, node.spot.key), r.score, this.now());
    this.cards.set(id, card);
    this.rawCards = storeCard(this.rawCards, card);
    this.redraw();
  }

  // Paint from range text: the classes it names take the brush, at any weight
  // above one half; everything else stays as painted.
  pasteRange(): void {
    if (!this.api || !this.painted || this.result) return;
    const r = this.api.parse(this.pasteText);
    if ('error' in r) {
      this.pasteError = r.error;
    } else {
      this.pasteError = null;
      this.painted = this.painted.map((a, c) => (r.weights[c] >= 0.5 ? this.brush : a));
    }
    this.redraw();
  }

  setPasteText(text: string): void {
    this.pasteText = text;
    this.pasteError = null;
    this.redraw();
  }

  // ---- range text -----------------------------------------------------------------

  copyRange(label: string, weights: ArrayLike<number>): void {
    if (!this.api) return;
    const text = this.api.text(weights);
    this.copied = `${label}: ${text}`;
    void navigator.clipboard?.writeText(text).catch(() => {});
    this.redraw();
  }

  copiedText(): string | null {
    return this.copied;
  }
}

export const noSolutionsText = () =>
  t(
    'Les solutions multi-joueurs du solveur ne sont pas chargées : cette section ne montre rien sans elles, aucune range n’est estimée à l’œil.',
    'The multiway solver solutions are not loaded: this section shows nothing without them, no range is eyeballed.',
  );
