// The Tournaments tab: catalogue filters and the recommendation, the sheet of
// one entry with the preview of its exact deal, the custom form and the
// import of a save. The core builds every configuration and deal; this holds
// only what the player chose while the page is shown.
import { t } from '../../app/i18n';
import type { Prefs } from '../../app/prefs';
import { KEY, readJson } from '../../app/storage';
import type { TableView } from '../api';
import { canAfford, type Bankroll, type Mode } from '../bankroll/ledger';
import * as api from './api';
import type { CatalogEntry, SetupConfig, StageRow } from './api';

export const SEED_MOD = 1_000_000_000;
export const FIELD_MIN = 2;
export const FIELD_MAX = 3000;

export interface SetupHost {
  prefs: Prefs;
  setPrefs(p: Prefs): void;
  results: Record<string, unknown>[];
  playerName(): string; // "" when the player has none
  inProgress: boolean;
  start(cfg: SetupConfig, pace: string, keepSeed: boolean): void;
  resume(text: string): boolean; // false: not a save this program can resume
  mode: Mode;
  setMode(m: Mode): void;
  bankroll: Bankroll;
  select(tab: string): void;
  openSettings(): void;
}

// ---- pure rules of the screens

// The field-size slider runs on a square-root scale over [2, 3000].
export const sliderOfField = (n: number) => Math.round(1000 * Math.sqrt((n - FIELD_MIN) / (FIELD_MAX - FIELD_MIN)));
export const fieldOfSlider = (pos: number) => Math.round(FIELD_MIN + (FIELD_MAX - FIELD_MIN) * (pos / 1000) ** 2);

export function clampField(v: unknown): number {
  const n = typeof v === 'number' ? v : Number(v);
  if (typeof v === 'string' && v.trim() === '') return FIELD_MIN;
  if (!Number.isFinite(n)) return FIELD_MIN;
  return Math.min(FIELD_MAX, Math.max(FIELD_MIN, Math.round(n)));
}

export const anotherSeed = (seed: number) => (seed * 7919 + 17) % SEED_MOD;

export interface Filters {
  stage: string; // "all" or a stage id
  players: string; // "all", "2", "3-6", "7-9", "10-300", "300+"
  speed: string; // "all" or a structure
  depth: string; // "all", "lt15", "15-30", "30-60", "60+"
}

export const NO_FILTERS: Filters = { stage: 'all', players: 'all', speed: 'all', depth: 'all' };

export function playersBand(p: number): string {
  return p <= 2 ? '2' : p <= 6 ? '3-6' : p <= 9 ? '7-9' : p <= 300 ? '10-300' : '300+';
}

export function depthBand(d: number): string {
  return d < 15 ? 'lt15' : d < 30 ? '15-30' : d < 60 ? '30-60' : '60+';
}

export function matches(e: CatalogEntry, f: Filters): boolean {
  return (
    (f.stage === 'all' || e.stage === f.stage) &&
    (f.players === 'all' || playersBand(e.playersAtStart) === f.players) &&
    (f.speed === 'all' || e.cfg.structure === f.speed) &&
    (f.depth === 'all' || depthBand(e.averageDepth) === f.depth)
  );
}

export interface Past {
  n: number;
  best: number;
  objOk: number;
  objN: number;
}

// The player's results of one catalogue entry; null when none.
export function pastResults(results: Record<string, unknown>[], catalogId: string): Past | null {
  const mine = results.filter((r) => r && r.catalogId === catalogId);
  if (mine.length === 0) return null;
  const places = mine.map((r) => r.place).filter((p): p is number => typeof p === 'number' && p > 0);
  const objs = mine.map((r) => r.objective as { done?: unknown } | undefined).filter((o) => o && typeof o === 'object');
  return {
    n: mine.length,
    best: places.length > 0 ? Math.min(...places) : 0,
    objOk: objs.filter((o) => o!.done === true).length,
    objN: objs.length,
  };
}

export interface Sheet {
  entry: CatalogEntry;
  hero: string;
  mix: string;
  seed: number;
  pace: string;
  confirm: boolean;
  cfg: SetupConfig;
  view: TableView | null;
  error: string | null;
}

export interface Form {
  fieldSize: number;
  stage: string;
  remaining: number;
  avgBB: number;
  hero: string;
  paidPlaces: number | null;
  mix: string;
  goal: string | null;
  levelMinutes: number;
  buyin: number;
  startBB: number;
  structure: string;
  antes: string;
  anteFromLevel: number;
  seatsPerTable: number;
  pace: string;
}

export class SetupCtrl {
  filters: Filters = { ...NO_FILTERS };
  sheet: Sheet | null = null;
  form: Form;
  importOpen = false;
  importText = '';
  importError: string | null = null;
  private stageRows: StageRow[] | null = null;
  private recommendation: api.Recommendation | null = null;

  constructor(
    private readonly host: SetupHost,
    readonly redraw: () => void,
    private readonly now: () => number = () => Date.now(),
  ) {
    const d = api.defaultConfig();
    this.form = {
      fieldSize: d.fieldSize,
      stage: 'debut',
      remaining: d.fieldSize,
      avgBB: 25,
      hero: 'random',
      paidPlaces: null,
      mix: 'mixte',
      goal: null,
      levelMinutes: d.levelMinutes,
      buyin: d.buyin,
      startBB: d.startBB,
      structure: d.structure,
      antes: d.antes,
      anteFromLevel: d.anteFromLevel ?? 3,
      seatsPerTable: d.seatsPerTable,
      pace: this.prefPace(),
    };
  }

  get mode(): Mode {
    return this.host.mode;
  }
  get bankroll(): Bankroll {
    return this.host.bankroll;
  }
  get prefs(): Prefs {
    return this.host.prefs;
  }
  get inProgress(): boolean {
    return this.host.inProgress;
  }
  get results() {
    return this.host.results;
  }
  select = (tab: string) => this.host.select(tab);
  openSettings = () => this.host.openSettings();

  private prefPace(): string {
    return this.host.prefs.pace || 'reel';
  }

  tables(): number {
    const n = this.host.prefs.tables;
    return typeof n === 'number' && n >= 1 && n <= 4 ? Math.floor(n) : 1;
  }

  setTables = (n: number): void => this.host.setPrefs({ ...this.host.prefs, tables: n });
  setMode = (m: Mode): void => {
    this.host.setMode(m);
    this.redraw();
  };

  // In serious mode a start needs the buy-in of one table at least.
  canPay(buyin: number): boolean {
    return this.mode !== 'serious' || canAfford(this.bankroll, buyin);
  }

  // ---- catalogue

  entries(): CatalogEntry[] {
    return api.catalog().entries.filter((e) => matches(e, this.filters));
  }

  filtered(): boolean {
    const f = this.filters;
    return f.stage !== 'all' || f.players !== 'all' || f.speed !== 'all' || f.depth !== 'all';
  }

  setFilter = (row: keyof Filters, value: string): void => {
    this.filters = { ...this.filters, [row]: value };
    this.redraw();
  };

  clearFilters = (): void => {
    this.filters = { ...NO_FILTERS };
    this.redraw();
  };

  recommended(): { entry: CatalogEntry; reason: api.Pair } | null {
    if (!this.recommendation) {
      const log = readJson<unknown>(KEY.decisions, []);
      this.recommendation = api.recommend(Array.isArray(log) ? log : [], this.host.results.slice(0, 20), this.now());
    }
    const entry = api.catalog().entries.find((e) => e.id === this.recommendation!.id);
    return entry ? { entry, reason: this.recommendation.reason } : null;
  }

  // ---- the sheet

  openSheet = (id: string): void => {
    const entry = api.catalog().entries.find((e) => e.id === id);
    if (!entry) return;
    this.sheet = {
      entry,
      hero: entry.cfg.stage?.hero ?? 'random',
      mix: entry.cfg.opponents ?? 'mixte',
      seed: this.now() % SEED_MOD,
      pace: this.prefPace(),
      confirm: false,
      cfg: entry.cfg,
      view: null,
      error: null,
    };
    this.rebuildPreview();
    this.redraw();
  };

  closeSheet = (): void => {
    this.sheet = null;
    this.redraw();
  };

  // A later stage whose table stacks are drawn (not fixed) lets the player
  // pick the hero's place among them.
  sheetHasStackChoice(): boolean {
    const st = this.sheet?.entry.cfg.stage;
    return !!st && st.id !== 'debut' && !(st.tableBB && st.tableBB.length > 0);
  }

  sheetLater(): boolean {
    const st = this.sheet?.entry.cfg.stage;
    return !!st && st.id !== 'debut';
  }

  private rebuildPreview(): void {
    const sh = this.sheet;
    if (!sh) return;
    const overrides: Record<string, unknown> = { seed: sh.seed, opponents: sh.mix === 'mixte' ? null : sh.mix };
    if (this.sheetLater()) overrides.stage = { hero: sh.hero };
    try {
      sh.cfg = api.entryConfig(sh.entry.id, overrides);
      sh.view = api.preview(sh.cfg, this.host.playerName() || t('Toi', 'You'));
      sh.error = null;
    } catch (e) {
      sh.view = null;
      sh.error = e instanceof Error ? e.message : String(e);
    }
  }

  private patchSheet(patch: Partial<Sheet>, rebuild = true): void {
    if (!this.sheet) return;
    Object.assign(this.sheet, patch);
    if (rebuild) this.rebuildPreview();
    this.redraw();
  }

  setSheetHero = (hero: string) => this.patchSheet({ hero });
  setSheetMix = (mix: string) => this.patchSheet({ mix });
  setSheetPace = (pace: string) => this.patchSheet({ pace }, false);
  anotherDeal = () => this.sheet && this.patchSheet({ seed: anotherSeed(this.sheet.seed) });

  // With a tournament in progress the first press asks for confirmation.
  startSheet = (): void => {
    const sh = this.sheet;
    if (!sh || !this.canPay(sh.cfg.buyin)) return;
    if (this.inProgress && !sh.confirm) {
      this.patchSheet({ confirm: true }, false);
      return;
    }
    this.host.start(sh.cfg, sh.pace, true);
  };

  // ---- the custom form

  stageTable(): StageRow[] {
    this.stageRows ??= api.stages(this.form.fieldSize, this.form.seatsPerTable, this.paidInForce());
    return this.stageRows;
  }

  autoPaid(): number {
    return api.payouts(this.form.fieldSize, this.form.buyin).paidPlaces;
  }

  paidInForce(): number {
    return this.form.paidPlaces ?? this.autoPaid();
  }

  later(): boolean {
    return this.form.stage !== 'debut';
  }

  private patchForm(patch: Partial<Form>): void {
    this.form = { ...this.form, ...patch };
    this.stageRows = null;
    this.redraw();
  }

  setFieldSize = (v: unknown): void => {
    const n = clampField(v);
    const f = this.form;
    const paid = f.paidPlaces === null ? null : Math.min(f.paidPlaces, n);
    this.patchForm({ fieldSize: n, remaining: this.later() ? Math.min(f.remaining, n) : n, paidPlaces: paid });
  };

  stepField = (d: number) => this.setFieldSize(this.form.fieldSize + d);

  setStage = (id: string): void => {
    const f = this.form;
    const row = api.stages(f.fieldSize, f.seatsPerTable, this.paidInForce()).find((s) => s.id === id);
    if (!row) return;
    const patch: Partial<Form> = { stage: id, remaining: id === 'debut' ? f.fieldSize : row.remaining };
    if (row.avgBB > 0) patch.avgBB = row.avgBB;
    if (id === 'tf' && patch.remaining! <= 6) patch.seatsPerTable = 6;
    this.patchForm(patch);
  };

  setRemaining = (v: unknown): void => {
    const n = Number(v);
    const f = this.form;
    const remaining = Number.isFinite(n) ? Math.min(f.fieldSize, Math.max(2, Math.round(n))) : 2;
    const patch: Partial<Form> = { remaining };
    if (f.stage === 'tf' && remaining <= 6) patch.seatsPerTable = 6;
    this.patchForm(patch);
  };

  setPaidPlaces = (v: string): void => {
    const n = Number(v);
    this.patchForm({ paidPlaces: v.trim() === '' || !Number.isFinite(n) ? null : Math.min(this.form.fieldSize, Math.max(1, Math.round(n))) });
  };

  setForm = (patch: Partial<Form>) => this.patchForm(patch);

  formConfig(seed: number): SetupConfig {
    const f = this.form;
    const base = api.defaultConfig();
    const cfg: SetupConfig = {
      ...base,
      name: t('MTT perso', 'Custom MTT'),
      fieldSize: f.fieldSize,
      buyin: f.buyin,
      startBB: f.startBB,
      levelMinutes: f.levelMinutes,
      structure: f.structure,
      antes: f.antes,
      anteFromLevel: f.anteFromLevel,
      seatsPerTable: f.seatsPerTable,
      seed,
      catalogId: 'perso',
    };
    if (f.goal) cfg.objective = f.goal;
    if (f.paidPlaces !== null) cfg.paidPlaces = f.paidPlaces;
    if (f.mix !== 'mixte') cfg.opponents = f.mix;
    if (this.later()) {
      const p = Math.min(f.fieldSize, Math.max(2, f.remaining));
      cfg.stage = { id: f.stage, remaining: p, avgBB: f.avgBB, hero: f.hero };
      const label = this.stageTable().find((s) => s.id === f.stage)?.label ?? { fr: f.stage, en: f.stage };
      cfg.name = t(`${label.fr} · ${p} sur ${f.fieldSize}`, `${label.en} · ${p} of ${f.fieldSize}`);
    }
    return cfg;
  }

  // The custom tournament starts at once, with a new seed.
  startForm = (): void => {
    if (!this.canPay(this.form.buyin)) return;
    this.host.start(this.formConfig(this.now() % SEED_MOD), this.form.pace, false);
  };

  // ---- import

  toggleImport = (): void => {
    this.importOpen = !this.importOpen;
    this.importError = null;
    this.redraw();
  };

  setImportText = (v: string): void => {
    this.importText = v;
    this.importError = null;
  };

  resumeImport = (): void => {
    const text = this.importText.trim();
    if (text === '') return;
    if (!this.host.resume(text)) {
      this.importError = t(
        'Ce texte n’est pas une sauvegarde de Vaskel Poker que l’app peut reprendre : rien n’a changé.',
        'This text is not a Vaskel Poker save the app can resume: nothing has changed.',
      );
      this.redraw();
    }
  };
}
