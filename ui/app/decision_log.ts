// The decision log behind the leak report, as the store keeps it: the graded
// preflop decisions of every game and the costliest hands kept for replay.
// The core reads the stored texts (what it cannot read counts as empty),
// appends, and returns the texts to write back; this module only moves them.
import type { Core } from '../core/core';
import { KEY, readText, removeKey, storeAvailable, writeText } from './storage';

// One stored decision (src/training/leaks.h): losses and stacks in BB, times
// in ms, the four-value arrays in the order fold, passive, raise, all-in.
export interface DecisionRecord {
  t: number;
  tid: string; // "{tournament id}:{seed}"
  hid: number;
  at: number; // index of the decision in the hand's events
  kind: string;
  label: string;
  pos: string;
  n: number;
  eff: number;
  hand: string;
  cls: number;
  cat: 'fold' | 'passive' | 'raise' | 'allin';
  taken: string;
  best: string;
  bestFreqs: string;
  f: [number, number, number, number];
  loss: number;
  close: boolean;
  exact: boolean;
  src: string;
  icm: boolean;
  pn: 'call' | 'limp' | 'check';
  ev?: [number | null, number | null, number | null, number | null];
  rz?: number;
}

export interface DecisionLog {
  // One finished hand record of the tournament `tkey`, recorded at `t` (ms).
  addHand(tkey: string, record: unknown, t: number): void;
  // Every recorded hand of a tournament at once, as on starting or resuming it.
  addHands(tkey: string, records: readonly unknown[], t: number): void;
}

interface AppendReply {
  log: string;
  hands: string;
  added: number;
}

// The two stored texts, as the leak report reads them ('' when absent).
export function decisionLogTexts(): { log: string; hands: string } {
  return { log: readText(KEY.decisions) ?? '', hands: readText(KEY.leakHands) ?? '' };
}

// Both keys written, or neither changed: a refused write of the leak hands
// puts the log's previous text back.
function store(reply: AppendReply, before: { log: string; hands: string }): boolean {
  if (!writeText(KEY.decisions, reply.log)) return false;
  if (reply.hands === before.hands || writeText(KEY.leakHands, reply.hands)) return true;
  if (before.log === '') removeKey(KEY.decisions);
  else writeText(KEY.decisions, before.log);
  return false;
}

export function decisionLog(core: Core): DecisionLog {
  const append = (tkey: string, t: number, hands: { record: unknown } | { records: readonly unknown[] }): void => {
    if (!storeAvailable()) return;
    const before = decisionLogTexts();
    const reply = core.call<AppendReply>('leaks.append', { tkey, t, ...hands }, before);
    if (reply.added > 0) store(reply, before);
  };
  return {
    addHand: (tkey, record, t) => append(tkey, t, { record }),
    addHands: (tkey, records, t) => {
      if (records.length > 0) append(tkey, t, { records });
    },
  };
}

// Empties the log and the leak hands; false when the store refused.
export function clearDecisionLog(): boolean {
  const a = removeKey(KEY.decisions);
  const b = removeKey(KEY.leakHands);
  return a && b;
}
