// What the application root needs of a tournament object. The page's start
// registers the core's tournaments (ui/tournament/api.ts); a build without
// the engine registers none, and then no game can start and no save is offered.

export interface TournamentConfig {
  name: string;
  fieldSize: number;
  buyin: number;
  seed: number;
  catalogId?: string;
  family?: string;
  stage?: { id: string; [field: string]: unknown }; // a later start; none or "debut" = the first hand
  objective?: string; // goal id
  [field: string]: unknown;
}

export interface Verdict {
  kind?: string;
  lossBB?: number;
  close?: boolean;
  icm?: unknown; // present when the verdict carries an ICM evaluation
  icmSpot?: unknown; // the ICM call spot, when there is one
  [field: string]: unknown;
}

export interface TournamentState {
  id: string;
  phase: string; // "playing" while the hero is in
  resultSaved: boolean;
  cfg: TournamentConfig;
  settings: { pace: string; [field: string]: unknown };
  quality: { decisions: number; correct: number; evLost: number };
  luck: { actualChips: number; evChips: number }; // big blinds
  finishPlace?: number;
  prize?: number;
  records: unknown[];
  startedAt?: number;
  startRemaining?: number;
  verdicts: Verdict[];
  hand?: { finished?: boolean } | null;
  goal?: { def: { id: string }; done: boolean | null } | null; // the goal as the core judged it
}

export interface Tournament {
  s: TournamentState;
  paused: boolean;
  onHandDone?: (record: unknown) => void;
  onIcmDecisions?: (records: unknown[]) => void; // judged under ICM, for the ICM decision log
  onSave?: () => void;
  serialize(): string;
  setPace(pace: string): void;
  markResultSaved(): void; // the result has been recorded (kept in the save)
  destroy?(): void; // releases what the game holds once it is dropped
}

export interface TournamentOptions {
  chat: boolean;
  fastForward: boolean;
  coach?: { enabled: boolean; level: string; thresholdBB: number };
}

export interface TournamentFactory {
  create(cfg: TournamentConfig, heroName: string, options: TournamentOptions): Tournament;
  deserialize(text: string): Tournament; // throws on a text it cannot rebuild
}

let factory: TournamentFactory | null = null;

export function registerTournaments(f: TournamentFactory | null): void {
  factory = f;
}

export function tournaments(): TournamentFactory | null {
  return factory;
}

// A text in both languages, as the core builds its messages.
export interface Bilingual {
  fr: string;
  en: string;
}

// Why a deserialize threw: the core's own message when it gave one.
export function refusalOf(e: unknown): Bilingual {
  const err = (e as { error?: { fr?: unknown; en?: unknown } } | null)?.error;
  if (err && typeof err.fr === 'string' && typeof err.en === 'string') return { fr: err.fr, en: err.en };
  return { fr: 'partie illisible', en: 'unreadable game' };
}

export const tournamentKey = (t: Tournament) => `${t.s.id}:${t.s.cfg.seed}`;
