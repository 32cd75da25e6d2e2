// What the setup screens ask the core: the catalogue, configurations and
// their figures, the preview of a deal, payouts and level 1, the opponent
// mixes, the buy-in advice and the recommendation. The page's start hands
// the core over once; without it the setup screens offer no game.
import type { Core } from '../../core/core';
import type { TournamentConfig } from '../../app/tournament';
import type { TableView } from '../api';

export type Pair = { fr: string; en: string };

export interface Derived {
  playersAtStart: number;
  averageDepth: number;
  stage: string;
  stageColour: string;
  strength: Pair; // the opponents' level
}

export interface CatalogEntry extends Derived {
  id: string;
  label: Pair;
  family: string;
  objective: string | null;
  difficulty: number;
  works: Pair;
  cfg: TournamentConfig & SetupFields;
}

// The configuration fields the setup screens read and write.
export interface SetupFields {
  startBB: number;
  levelMinutes: number;
  structure: string;
  antes: string;
  anteFromLevel: number | null;
  seatsPerTable: number;
  paidPlaces?: number;
  opponents?: string;
  stage?: { id: string; remaining: number; avgBB: number; hero: string; tableBB?: number[]; tableArch?: string[] };
  objective?: string;
}

export type SetupConfig = TournamentConfig & SetupFields;

export interface Family {
  id: string;
  label: Pair;
  description: Pair;
  colour: string;
}

export interface GoalDef {
  id: string;
  label: Pair;
  rule: Pair;
  minN: number;
  minPct: number;
}

export interface Catalog {
  families: Family[];
  entries: CatalogEntry[];
  quick: { id: string; description: Pair }[]; // one-line descriptions of the quick games
  goals: GoalDef[];
}

export interface StageRow {
  id: string;
  label: Pair;
  hint: Pair;
  remaining: number;
  avgBB: number;
}

export interface Mix {
  id: string;
  label: Pair;
  description: Pair;
  strengthLabel: Pair;
}

export interface Advice {
  level: 'danger' | 'warn' | 'ok';
  text: Pair;
  colour: string;
}

export interface Recommendation {
  id: string;
  source: string;
  reason: Pair;
}

export interface Payouts {
  paidPlaces: number;
  prizePool: number;
  payouts: number[];
}

let core: Core | null = null;
let catalogCache: Catalog | null = null;
const mixCache = new Map<number, Mix[]>();

export function registerSetupCore(c: Core | null): void {
  core = c;
  catalogCache = null;
  mixCache.clear();
}

export const setupAvailable = () => core !== null;

function call<T>(cmd: string, args: unknown): T {
  if (!core) throw new Error('core unavailable');
  return core.call<T>(cmd, args);
}

export function catalog(): Catalog {
  catalogCache ??= call<Catalog>('catalog.list', {});
  return catalogCache;
}

export function entryConfig(id: string, overrides: Record<string, unknown>): SetupConfig {
  return call<{ cfg: SetupConfig }>('catalog.config', { id, overrides }).cfg;
}

export function defaultConfig(): SetupConfig {
  return call<{ cfg: SetupConfig }>('tournament.structure', {}).cfg;
}

export const derived = (cfg: SetupConfig) => call<Derived>('config.derived', { cfg });
export const preview = (cfg: SetupConfig, heroName: string) => call<TableView>('tournament.preview', { cfg, heroName });
export const payouts = (fieldSize: number, buyin: number, paidPlaces?: number) =>
  call<Payouts>('tournament.payouts', { fieldSize, buyin, paidPlaces: paidPlaces ?? null });
export const levelOne = (cfg: SetupConfig) => call<{ sb: number; bb: number; ante: number }>('tournament.level', { cfg, levelIdx: 0 });
export const stages = (fieldSize: number, seatsPerTable: number, paidPlaces: number) =>
  call<{ stages: StageRow[] }>('tournament.stages', { fieldSize, seatsPerTable, paidPlaces }).stages;
export const advice = (balance: number, buyin: number) => call<Advice>('bankroll.advice', { balance, buyin });
export const recommend = (log: unknown, results: unknown, now: number) => call<Recommendation>('catalog.recommend', { log, results, now });

// The goal of a saved game as the core judges it; null without one or when
// the text is not a save.
export function goalOfSave(text: string): import('../goal').GoalView | null {
  if (!core) return null;
  const r = core.dispatch<import('../goal').GoalView | null>('goal.ofSave', { text });
  return r.ok ? r.result : null;
}

export function mixes(buyin: number): Mix[] {
  let m = mixCache.get(buyin);
  if (!m) {
    m = call<{ mixes: Mix[] }>('bots.mixes', { buyIn: buyin }).mixes;
    mixCache.set(buyin, m);
  }
  return m;
}
