// The final-table tab's core commands, and the ICM decision log and review
// schedule as the store keeps them: the core reads the stored texts (what it
// cannot read counts as empty) and returns the texts to write back.
import { KEY, readText, storeAvailable, writeText } from '../../app/storage';
import { onTrainingAsset, trainingAvailable, trainingCall } from '../core';

export interface IcmLogRecord {
  family: string;
  dir: string;
  trap: boolean;
  cfgId?: string;
  nodeId?: string;
  cls: number;
  t: number;
  src: string;
  label: string;
  hand: string;
  lossBB: number;
}

export interface LeakLine {
  family: string;
  dir: string;
  errors: number;
  n: number;
  lossBB: number;
  traps: number;
  example: IcmLogRecord;
}

export interface ReviewItem {
  cfgId: string;
  nodeId: string;
  cls: number;
  box: number;
  due: number;
  label: string;
}

export interface LeakSummary {
  total: number;
  errors: number;
  lossBB: number;
  traps: number;
  lines: LeakLine[];
  reviews: number;
  due: ReviewItem[];
}

export interface Bilingual {
  fr: string;
  en: string;
}

export interface CalcResult {
  stacks: number[];
  payouts: number[];
  names: string[];
  message: Bilingual | null;
  push?: (number[] | null)[];
  pushWidth?: (number | null)[];
  call?: (number[] | null)[][]; // [shover][caller]
  callWidth?: (number | null)[][];
  exploitText?: string;
  iters?: number;
  ms?: number;
}

export type AnteKind = 'bb' | 'classic' | 'none';
export type LogSource = '' | 'partie' | 'entrainement';

export interface PracticeAction {
  label: string;
  kind: 'fold' | 'raise' | 'call';
  action: 'fold' | 'check' | 'limp' | 'call' | 'raise' | 'allin';
  size: number;
  icmEvText: string;
}

export interface PracticeSeat {
  name: string;
  stack: number;
  bet: number;
  behind: number;
  folded: boolean;
  last: string;
  share: number;
}

export interface PracticeQuestion {
  cfgId: string;
  n: number;
  D: number;
  ante: number;
  profileText: Bilingual;
  node: number;
  actor: number;
  level: number;
  seat: string;
  path: string;
  cls: number;
  className: string;
  cards: [number, number];
  review: boolean;
  seats: PracticeSeat[];
  pot: number;
  toCall: number;
  heroStack: number;
  heroShare: number;
  actions: PracticeAction[];
  icm: number[];
  chip: number[];
  icmEv: number[];
  chipEv: number[];
  bestIcm: number;
  bestChip: number;
  shift: number;
  playIcm: number;
  playChip: number;
  reach: number[];
  icmStrat: number[]; // actions × 169, action-major
  chipStrat: number[];
}

export interface PracticeAnswer {
  chosen: number;
  ok: boolean;
  lossPermil: number;
  lossBB: number;
  lossText: string;
  trap: boolean;
  chipBest: boolean;
}

export interface CorrectionRow {
  label: Bilingual;
  icm: Bilingual; // frequency, whole percent
  icmEv: Bilingual; // share of the prize pool
  chip: Bilingual;
  chipEv: Bilingual; // BB, one decimal
  icmFreq: number;
  chipFreq: number;
}

// Why a class plays as it does at a node, ICM against chips (built by the
// core, every text in both languages); `loading` while the configuration's
// two solutions are not loaded.
export type CorrectionData =
  | { loading: true }
  | {
      loading: false;
      title: Bilingual;
      compactTitle: Bilingual;
      rows: CorrectionRow[];
      bestIcm: number;
      bestChip: number;
      decision: Bilingual;
      call: Bilingual | null;
      evNote: Bilingual;
    };

export interface ExploreArgs {
  players: number;
  D: number;
  profile: string; // "eq", "g{seat}" or "c{seat}"
  node: number; // -1: the first spot
  cls: number;
}

export interface ExploreSpot {
  node: number;
  reach: number;
  path: string;
}

export interface ExploreNode {
  node: number;
  key: string;
  actor: number;
  seat: string;
  level: number;
  path: string;
  actions: { label: string; action: PracticeAction['action']; size: number }[];
  reach: number[];
  icmStrat: number[]; // actions × 169, action-major
  chipStrat: number[];
  playIcm: number;
  playChip: number;
}

export interface ExploreResult {
  has: boolean;
  players: number;
  D: number;
  profile: string; // as it reads at this table size
  cfgId: string;
  configText: string;
  seats: { name: string; stack: number; share: number }[];
  status: 'missing' | 'loading' | 'ready';
  spots: ExploreSpot[];
  spot: ExploreNode | null;
  cls: number;
  className: string;
  exploit?: { icm: string; icmIters: number; chip: number; chipIters: number };
}

export interface IcmLibraryInfo {
  has: boolean;
  players: number[];
  depths: number[];
}

export interface FinalTableApi {
  available(): boolean;
  // players 0 for every table size.
  draw(players: number, traps: boolean, seed: number): { has: boolean; question: PracticeQuestion | null };
  // Grades the answer and records it in the ICM decision log.
  grade(q: PracticeQuestion, chosen: number): PracticeAnswer | null;
  correction(cfgId: string, node: number, cls: number): CorrectionData;
  onAsset(installed: (path: string) => void, failed: (path: string) => void): () => void;
  leaks(source: LogSource): LeakSummary;
  calc(stacks: string, payouts: string, ante: AnteKind): CalcResult;
  referencePayouts(): number[];
  library(): IcmLibraryInfo;
  explore(args: ExploreArgs): ExploreResult;
}

// The ICM log and its review schedule as stored, handed to the core as raw
// texts beside the JSON arguments.
const icmTexts = () => ({ log: readText(KEY.icmLog) ?? '', srs: readText(KEY.icmSrs) ?? '' });

export const coreFinalTableApi: FinalTableApi = {
  available: trainingAvailable,
  draw: (players, traps, seed) =>
    trainingCall('icmtab.draw', { players, traps, seed }, { srs: readText(KEY.icmSrs) ?? '' }),
  grade: (q, chosen) => {
    const r = trainingCall<{ answer: PracticeAnswer | null; log?: string; srs?: string }>(
      'icmtab.grade',
      { cfgId: q.cfgId, node: q.node, cls: q.cls, chosen, t: Date.now() },
      icmTexts(),
    );
    if (r.answer && storeAvailable() && r.log !== undefined && r.srs !== undefined) {
      writeText(KEY.icmLog, r.log);
      writeText(KEY.icmSrs, r.srs);
    }
    return r.answer;
  },
  correction: (cfgId, node, cls) => trainingCall('icmtab.correction', { cfgId, node, cls }),
  onAsset: onTrainingAsset,
  leaks: (source) =>
    trainingCall('icmtab.leaks', { source }, icmTexts()),
  calc: (stacks, payouts, ante) => trainingCall('icmtab.calc', { stacks, payouts, ante }),
  referencePayouts: () => trainingCall<{ payouts: number[] }>('icm.referencePayouts', {}).payouts,
  library: () => trainingCall('icmtab.library', {}),
  explore: (args) => trainingCall('icmtab.explore', args),
};

// Appends judged decisions to the log and moves the review schedule. Without
// a store nothing is appended and the schedule stays; a refused write is
// ignored. Only the two keys of the log are written.
export function appendIcmDecisions(records: readonly unknown[]): void {
  if (records.length === 0 || !storeAvailable() || !trainingAvailable()) return;
  const r = trainingCall<{ log: string; srs: string; added: number }>('icmtab.append', { records }, icmTexts());
  if (r.added === 0) return;
  writeText(KEY.icmLog, r.log);
  writeText(KEY.icmSrs, r.srs);
}
