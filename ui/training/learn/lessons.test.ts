import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { inflateRawSync } from 'node:zlib';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore, type Core } from '../../core/core';
import { LESSON_BODIES, lessonBody, placeholders } from './lessons';

const wasmPath = fileURLToPath(new URL('../../../build/wasm/core.wasm', import.meta.url));
const preflopPath = fileURLToPath(new URL('../../../data/preflop.bin', import.meta.url));

interface Demo {
  blocks: { title: { fr: string; en: string }; lines: { fr: string; en: string }[] }[];
  figures: Record<string, number>;
  missing?: string;
  error?: { fr: string; en: string };
}

const IDS = ['1-1', '1-2', '1-3', '1-4', '2-1', '2-2', '2-3', '3-1', '3-2', '3-3', '4-1', '4-2', '4-3', '5-1', '5-2'];
const SOLVER = new Set(['1-4', '2-1', '2-2', '2-3', '3-1', '3-2', '4-1', '4-2', '4-3']);

describe('the lesson bodies', () => {
  let core: Core;
  const demos: Record<string, Demo> = {};
  beforeAll(async () => {
    core = await loadCore({ wasmBinary: readFileSync(wasmPath), requestAsset: () => {} });
    // The page inflates assets before installing them; so does the test.
    core.installAsset('preflop.bin', new Uint8Array(inflateRawSync(readFileSync(preflopPath))));
    for (const id of IDS) demos[id] = core.call<Demo>('learn.demo', { lesson: id });
  });

  it('cover the fifteen lessons with one to three paragraphs each, the same figures in both languages', () => {
    expect(Object.keys(LESSON_BODIES)).toEqual(IDS);
    for (const id of IDS) {
      const body = LESSON_BODIES[id];
      expect(body.length, id).toBeGreaterThanOrEqual(1);
      expect(body.length, id).toBeLessThanOrEqual(3);
      for (const [fr, en] of body) {
        const names = (text: string) => placeholders(text).map((p) => `${p.kind}:${p.name}`).sort();
        expect(names(fr), `${id}: ${en.slice(0, 40)}`).toEqual(names(en));
      }
      // a paragraph without figures keeps the lesson readable when its data is missing
      expect(body.some(([fr]) => placeholders(fr).length === 0), id).toBe(true);
    }
  });

  it('state no number of their own: every figure is filled from the demonstration', () => {
    for (const id of IDS) {
      const demo = demos[id];
      expect(demo.missing, id).toBeUndefined();
      expect(demo.error, id).toBeUndefined();
      const missing = LESSON_BODIES[id].flatMap(([fr]) => placeholders(fr)).filter((p) => !Number.isFinite(demo.figures[p.name]));
      expect(missing, id).toEqual([]);
      for (const lang of ['fr', 'en'] as const) {
        const body = lessonBody(id, demo.figures, lang);
        expect(body.length, `${id} ${lang}`).toBe(LESSON_BODIES[id].length);
        for (const p of body) expect(p, id).not.toMatch(/[{}]|NaN|undefined/);
      }
    }
    // Digits outside placeholders are only exact definitions (2 × the bet,
    // S − 1, 50/30/20), names (hand classes, UTG+1, 3-bet) and the table
    // sizes, whole-BB depths and antes the demonstrations are set at.
    const definitions = [/\{[^}]*\}/g, /\b[AKQJT2-9]{2}[so]?\b/g, /\b\d-bet/g, /UTG\+1/g, /50\/30\/20/g, /\b2 × /g, /\b2S\b/g, /S − (1|0,5|0\.5)\b/g, /\b\d+ BB\b/g, /\b\d+ joueurs\b/g];
    const stray = IDS.flatMap((id) =>
      LESSON_BODIES[id].flatMap((pair) => pair.map((text) => definitions.reduce((t, re) => t.replace(re, ''), text)).filter((t) => /\d/.test(t)).map((t) => `${id}: ${t}`)),
    );
    expect(stray).toEqual([]);
  });

  it('say what the figures show', () => {
    const f = (id: string) => demos[id].figures;
    const claims: [string, boolean][] = [
      ['1-1 doubling the bet does not double the price', f('1-1').bench_potSize < 2 * f('1-1').bench_half],
      ['1-2 AKo dominates AQo', f('1-2').akoAqo > 0.7],
      ['1-2 K9o gains against the wider range', f('1-2').k9o8 > f('1-2').k9o15],
      ['1-2 Q8o is a fold by a hair', f('1-2').q8oEv < 0 && f('1-2').q8oEv > -0.5],
      ['1-3 shorter stacks shove wider', f('1-3').width4 > f('1-3').width8 && f('1-3').width8 > f('1-3').width15],
      ['1-3 K4o is behind when called yet the shove earns', f('1-3').k4oCallEquity < 0.5 && f('1-3').k4oEv > 0],
      ['1-4 the BB folds hands the price alone would let it call', f('1-4').priced > f('1-4').bb25_defend],
      ['1-4 deeper calls more and shoves less', f('1-4').bb40_call > f('1-4').bb15_call && f('1-4').bb40_allin < f('1-4').bb15_allin],
      ['2-1 short the SB limps more than it raises', f('2-1').sb15_limp > f('2-1').sb15_raise],
      ['2-1 at 50 BB the raise is the main action', f('2-1').sb50_raise > f('2-1').sb50_limp && f('2-1').sb50_raise > 0.5],
      ['2-2 the BB checks most of the time', f('2-2').bb20_check > 0.5 && f('2-2').bb50_check > 0.5 && f('2-2').bb100_check > 0.5],
      ['2-2 the shove gives way to the raise', f('2-2').bb20_allin > f('2-2').bb20_raise && f('2-2').bb50_raise > f('2-2').bb50_allin],
      ['2-3 a similar fold share', Math.max(f('2-3').sb25_fold, f('2-3').sb50_fold, f('2-3').sb100_fold) - Math.min(f('2-3').sb25_fold, f('2-3').sb50_fold, f('2-3').sb100_fold) < 0.05],
      ['2-3 deep calls, short shoves', f('2-3').sb100_call > f('2-3').sb25_call && f('2-3').sb25_allin > f('2-3').sb100_allin],
      ['3-1 wider toward the button', f('3-1').openUTG_ante < f('3-1').openHJ_ante && f('3-1').openHJ_ante < f('3-1').openCO_ante && f('3-1').openCO_ante < f('3-1').openBTN_ante],
      ['3-1 the ante widens every seat', ['UTG', 'HJ', 'CO', 'BTN', 'SB'].every((s) => f('3-1')[`open${s}_ante`] > f('3-1')[`open${s}_noAnte`])],
      ['3-1 the SB plays mostly by limping', f('3-1').openSB_limp > f('3-1').openSB_ante / 2],
      ['3-2 later openers, wider defence', f('3-2').vsUTG_defend < f('3-2').vsCO_defend && f('3-2').vsCO_defend < f('3-2').vsBTN_defend],
      ['3-2 the SB raises bigger', f('3-2').vsSB_toCall > f('3-2').vsBTN_toCall],
      ['3-3 the A7o shove beats folding', f('3-3').a7oEv > 0],
      ['3-3 shoves widen toward the button and with the ante', f('3-3').pushUTG_noAnte < f('3-3').pushLJ_noAnte && f('3-3').pushBTN_noAnte < f('3-3').pushSB_noAnte && f('3-3').pushUTG_ante > f('3-3').pushUTG_noAnte],
      ['4-1 tight in front', ['UTG', 'UTG1', 'MP', 'LJ', 'HJ', 'CO', 'BTN'].every((s, i, a) => i === 0 || f('4-1')[`open${a[i - 1]}_40`] < f('4-1')[`open${s}_40`])],
      ['4-1 tighter at 20 BB, UTG never shoves', f('4-1').openUTG_20 < f('4-1').openUTG_40 && f('4-1').openBTN_20 < f('4-1').openBTN_40 && f('4-1').openUTG_20_allin < 0.005],
      ['4-2 position changes little against UTG', Math.abs(f('4-2').MPvsUTG_played - f('4-2').BTNvsUTG_played) < 0.02],
      ['4-2 the extra hands are mostly shoves', f('4-2').BTNvsCO_allin - f('4-2').BTNvsUTG_allin > f('4-2').BTNvsCO_raise - f('4-2').BTNvsUTG_raise],
      ['4-3 same price, wider defence', f('4-3').vsUTG_needed === f('4-3').vsBTN_needed && f('4-3').vsUTG_defend < f('4-3').vsLJ_defend && f('4-3').vsCO_defend < f('4-3').vsBTN_defend],
      ['5-1 the short stack is worth more than its chips, the big one less', f('5-1').icmA > f('5-1').chipA && f('5-1').icmC < f('5-1').chipC],
      ['5-2 busting costs B more', f('5-2').premiumB > f('5-2').premiumA && f('5-2').premiumA > 0],
    ];
    expect(claims.filter(([, holds]) => !holds).map(([name]) => name)).toEqual([]);
  });

  it('keep only their paragraphs without figures when the solver data is missing', async () => {
    const bare = await loadCore({ wasmBinary: readFileSync(wasmPath), requestAsset: () => {} });
    for (const id of IDS) {
      const demo = bare.call<Demo>('learn.demo', { lesson: id });
      expect(demo.missing === 'solver', id).toBe(SOLVER.has(id));
      const body = lessonBody(id, demo.figures, 'en');
      if (SOLVER.has(id)) {
        expect(body.length, id).toBeGreaterThanOrEqual(1);
        expect(body.length, id).toBeLessThan(LESSON_BODIES[id].length);
      } else {
        expect(body.length, id).toBe(LESSON_BODIES[id].length);
      }
    }
    expect(lessonBody('9-9', {}, 'fr')).toEqual([]);
  });
});
