// The decision log through the root and core.wasm: a tournament's recorded
// hands go in once however often it is resumed, a full store keeps the old
// content, and clearing empties both keys.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadCore, type Core } from '../core/core';
import { clearDecisionLog, decisionLog, type DecisionRecord } from './decision_log';
import { RootCtrl } from './root_ctrl';
import { KEY, useStores } from './storage';
import { MemoryStore } from './test_store';
import { fakeFactory, fakeState } from './test_tournament';
import type { TournamentConfig } from './tournament';

const wasmPath = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));
let core: Core;
let local: MemoryStore;
let clock = 0;

beforeAll(async () => {
  core = await loadCore({ wasmBinary: readFileSync(wasmPath) });
});

beforeEach(() => {
  local = new MemoryStore();
  useStores(local, new MemoryStore());
  clock = 9_000_000;
});

const cfg: TournamentConfig = { name: 'Sunday', fieldSize: 180, buyin: 10, seed: 77 };

// A recorded hand with one graded preflop decision losing `loss` BB.
function handRecord(id: number, loss: number) {
  const v = {
    evaluated: true, evLossBB: loss, close: false, kind: 'open', label: 'BTN open', hand: 'K9o', taken: 'Fold',
    best: 'Relance à 2,2 BB', bestFreqs: 'relance 100 %', source: 'solveur', street: 0, handId: id, pos: 'BTN',
    nPlayers: 6, cls: 120, cat: 'fold', effBB: 30, solverFreqs: [0, 0, 1, 0], passiveName: 'limp', raiseToBB: 2.2,
  };
  return { id, verdicts: [{ at: 5, v }], text: 'hand history text' };
}

const saved = () => JSON.stringify({ ...fakeState(cfg), startedAt: 5_000, records: [handRecord(1, 0.8), handRecord(2, 0)] });
const stored = <T = Record<string, unknown>>(key: string) => JSON.parse(local.getItem(key) ?? '[]') as T[];

function rootWithLog() {
  return new RootCtrl({ name: 'Hero', units: 'bb', pace: 'reel' }, () => {}, { decisionLog: decisionLog(core) }, () => clock, () => fakeFactory);
}

describe('the decision log', () => {
  it('takes a resumed tournament’s hands once, at its start time', () => {
    const r = rootWithLog();
    for (let i = 0; i < 2; i++) {
      expect(r.resume(saved())).toBe(true);
      r.quitSingle();
    }
    const log = stored<DecisionRecord>(KEY.decisions);
    expect(log.map((d) => [d.hid, d.at, d.t, d.tid])).toEqual([
      [1, 5, 5_000, 't-Sunday:77'],
      [2, 5, 5_000, 't-Sunday:77'],
    ]);
    const hands = stored(KEY.leakHands);
    expect(hands.map((h) => [h.key, h.loss])).toEqual([['t-Sunday:77|1', 0.8]]);
    expect((hands[0].rec as { text: string }).text).toBe('');
  });

  it('a hand that ends is stamped with the time it ended', () => {
    const log = decisionLog(core);
    log.addHand('t:1', handRecord(3, 1.5), clock);
    log.addHand('t:1', handRecord(3, 1.5), clock + 1);
    expect(stored(KEY.decisions).map((d) => d.t)).toEqual([clock]);
  });

  it('a full store keeps the previous content, and clearing empties both lists', () => {
    const log = decisionLog(core);
    log.addHand('t:1', handRecord(1, 0.8), 1);
    const before = [local.getItem(KEY.decisions), local.getItem(KEY.leakHands)];
    // Room for the longer log but not for the second leak hand as well.
    const next = core.call<{ log: string }>('leaks.append', {
      log: before[0], hands: before[1], tkey: 't:1', record: handRecord(2, 0.9), t: 2,
    });
    local.options.capacity = KEY.decisions.length + next.log.length + KEY.leakHands.length + before[1]!.length + 10;
    log.addHand('t:1', handRecord(2, 0.9), 2);
    expect([local.getItem(KEY.decisions), local.getItem(KEY.leakHands)]).toEqual(before);
    local.options.capacity = undefined;
    expect(clearDecisionLog()).toBe(true);
    expect([local.getItem(KEY.decisions), local.getItem(KEY.leakHands)]).toEqual([null, null]);
  });
});
