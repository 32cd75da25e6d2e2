import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { Core, CoreCommandError, loadCore } from './core';
import type { EvalResult } from './types';

const wasmPath = fileURLToPath(new URL('../../build/wasm/core.wasm', import.meta.url));

describe('core.wasm through the typed wrapper', () => {
  let core: Core;
  const requested: string[] = [];

  beforeAll(async () => {
    core = await loadCore({ wasmBinary: readFileSync(wasmPath), requestAsset: (p) => requested.push(p) });
  });

  it('evaluates a hand with its value and both descriptions', () => {
    const reply = core.dispatch<EvalResult>('eval', { cards: 'As Ks Qs Js Ts 2d 3c' });
    expect(reply.ok).toBe(true);
    if (!reply.ok) return;
    expect(reply.result.value).toBe(0x8c0000);
    expect(reply.result.category).toBe('STRAIGHT_FLUSH');
    expect(reply.result.fr).toMatch(/quinte flush/i);
    expect(reply.result.en).toBe('Royal flush');
  });

  it('evaluates like the step-by-step rule, hands read from a buffer and every seven-card hand', () => {
    const r = core.call<{ checked: number; mismatches: number; first: unknown; categories: number[] }>('eval.verify', { hands: 300000, all: true });
    expect(r.checked).toBe(300000);
    expect(r.first).toBeNull();
    expect(r.mismatches).toBe(0);
    // High card … straight flush over the 133,784,560 seven-card hands.
    expect(r.categories).toEqual([23294460, 58627800, 31433400, 6461620, 6180020, 4047644, 3473184, 224848, 41584]);
  });

  it('answers a bad card with the bilingual error and keeps working', () => {
    const reply = core.dispatch('eval', { cards: 'As Zz' });
    expect(reply.ok).toBe(false);
    if (reply.ok) return;
    expect(reply.error.fr).not.toBe('');
    expect(reply.error.en).not.toBe('');
    expect(reply.error.fr).not.toBe(reply.error.en);
    expect(() => core.call('eval', { cards: 'As Zz' })).toThrow(CoreCommandError);
    expect(core.call<EvalResult>('eval', { cards: '2c 2d' }).category).toBe('PAIR');
  });

  it('gives the error of the chosen language as its message', () => {
    core.setLanguage('en');
    const en = core.dispatch('no.such.command');
    core.setLanguage('fr');
    const fr = core.dispatch('no.such.command');
    expect(en.ok || fr.ok).toBe(false);
    if (en.ok || fr.ok) return;
    expect(en.error.message).toBe(en.error.en);
    expect(fr.error.message).toBe(fr.error.fr);
  });

  it('carries non-ASCII text both ways', () => {
    const reply = core.dispatch('eval', { cards: 'Ah Ad Kc Kd 2s' });
    expect(reply.ok && reply.result).toMatchObject({ category: 'TWO_PAIR' });
    const bad = core.dispatch('eval', { cards: 'é' });
    expect(bad.ok).toBe(false);
  });

  it('installs assets of any size, including across memory growth', () => {
    const big = new Uint8Array(80 * 1024 * 1024).fill(7); // more than the initial 64 MB
    expect(() => core.installAsset('test/big.bin', big)).not.toThrow();
    expect(() => core.installAsset('test/empty.bin', new Uint8Array(0))).not.toThrow();
    expect(core.call<EvalResult>('eval', { cards: 'As Ks Qs Js Ts' }).value).toBe(0x8c0000);
  });

  it('refuses deeply nested JSON with an error instead of throwing', () => {
    const deepText = (depth: number) => '['.repeat(depth) + ']'.repeat(depth);
    let deepValue: unknown = 0;
    for (let i = 0; i < 1000; i++) deepValue = [deepValue];
    const calls: [string, unknown][] = [
      ['tournament.deserialize', { text: deepText(10000) }],
      ['tournament.deserialize', { text: deepText(300000) }],
      ['equity.exact', { hands: deepValue }],
    ];
    for (const [cmd, args] of calls) {
      const reply = core.dispatch(cmd, args);
      expect(reply.ok).toBe(false);
      if (reply.ok) continue;
      expect(reply.error.en).toContain('64 levels');
    }
    expect(core.call<EvalResult>('eval', { cards: '2c 2d' }).category).toBe('PAIR');
  });

  it('gives the same answers with large texts beside the JSON as inside it', () => {
    // Quotes, backslashes, accents and a character outside the BMP end up,
    // escaped, in the stored texts; 4,000 hands make a log of over 1 MB.
    const tkey = 't:"é\\n\\\\"€🂡';
    const v = { evaluated: true, evLossBB: 1.5, kind: 'pushfold', hand: 'T8s', pos: 'SB', nPlayers: 2, cls: 60, cat: 'fold', effBB: 9, solverFreqs: [0, 0, 0, 1], best: 'Tapis', taken: 'Fold' };
    const records = Array.from({ length: 4000 }, (_, id) => ({ id, verdicts: [{ at: 6, v }], text: '« x » "q" \\' }));
    const t = 1797811200000;
    type Stored = { log: string; hands: string; added: number };
    const viaJson = core.call<Stored>('leaks.append', { log: '', hands: '', tkey, t, records });
    const viaTexts = core.call<Stored>('leaks.append', { tkey, t, records }, { log: '', hands: '' });
    expect(viaJson.added).toBe(4000);
    expect(viaTexts).toEqual(viaJson);
    expect(viaJson.log.length).toBeGreaterThan(1e6);
    expect(viaJson.log).toContain('🂡');

    const stored = { log: viaJson.log, hands: viaJson.hands, icmLog: '[', learn: '{"é":"\\\\"}' };
    const args = { period: 0, now: t + 1000, tzOffsetMin: 60 };
    const report = core.dispatch('leaks.report', args, stored);
    expect(report).toEqual(core.dispatch('leaks.report', { ...args, ...stored }));
    expect(report.ok && (report.result as { figures: { decisions: number } }).figures.decisions).toBe(4000);
    const flag = core.dispatch('learn.flagLeaks', { now: t }, { decisions: viaJson.log });
    expect(flag).toEqual(core.dispatch('learn.flagLeaks', { now: t, decisions: viaJson.log }));
    expect(flag.ok).toBe(true);

    // A failed command with texts leaves nothing behind for the next call.
    expect(core.dispatch('no.such.command', {}, stored).ok).toBe(false);
    expect(core.call<Stored>('leaks.append', { tkey, t, records: [] }, { hands: '' })).toEqual({ log: '[]', hands: '[]', added: 0 });
  });
});
