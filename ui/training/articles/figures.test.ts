import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/core';
import { FIGURES, fillFigures, formatFigure, placeholders } from './figures';
import { ARTICLES } from './library';
import { TIPS } from '../../app/lobby/content';

const wasmPath = fileURLToPath(new URL('../../../build/wasm/core.wasm', import.meta.url));

const texts = ARTICLES.flatMap((a) => [a.title, a.summary, ...a.body].flatMap((pair) => pair.map((text) => ({ id: a.id, text }))));

describe('the figures the articles quote', () => {
  let engine: Record<string, number>;
  beforeAll(async () => {
    const core = await loadCore({ wasmBinary: readFileSync(wasmPath), requestAsset: () => {} });
    engine = core.call<{ figures: Record<string, number> }>('training.articleFigures', {}).figures;
  });

  it('are the engine’s values rounded to the digits shown', () => {
    const wrong = Object.entries(FIGURES).flatMap(([name, fig]) => {
      const v = engine[fig.engine];
      if (v === undefined) return [`${name}: no engine figure ${fig.engine}`];
      const value = fig.kind === 'num' ? v : v * 100;
      const s = 10 ** fig.decimals;
      return Math.round(value * s) / s === fig.shown ? [] : [`${name}: engine ${value}, shown ${fig.shown}`];
    });
    expect(wrong).toEqual([]);
  });

  it('fill every placeholder of every text, and none is left unused', () => {
    const used = new Set(texts.flatMap(({ text }) => placeholders(text)));
    expect([...used].filter((n) => !FIGURES[n])).toEqual([]);
    expect(Object.keys(FIGURES).filter((n) => !used.has(n))).toEqual([]);
    expect(texts.filter(({ text }) => /[{}]/.test(fillFigures(text, 'fr')) || /[{}]/.test(fillFigures(text, 'en')))).toEqual([]);
  });

  // The tips of the day state their figures as fixed text; each one still has
  // to agree with the engine.
  it('agree with the tips of the day', () => {
    const cases: [number, string, string, number][] = [
      // tip, figure as the English tip writes it, engine figure, its scale
      [0, '25%', 'callHalfPot', 100],
      [4, '18%', 'bbCallVsTwo', 100],
      [7, '43%', 'akoVsQq', 100],
      [8, '8.5', 'setOneIn', 1],
      [9, '60%', 'outs15RuleOfFour', 100],
      [9, '54%', 'outs15TwoCards', 100],
      [10, 'one time in three', 'bluffHalfPot', 3],
      [11, '16', 'akCombos', 1],
      [11, '6', 'pairCombos', 1],
      [12, '22.6%', 'aceOnFlopWithKk', 100],
      [13, '65%', 'bubbleNeeded', 100],
      [14, '3 points', 'suitedGainMean', 100],
    ];
    for (const [tip, text, name, scale] of cases) {
      expect(TIPS[tip][1], name).toContain(text);
      const shown = text === 'one time in three' ? 1 : parseFloat(text);
      const decimals = text.includes('.') ? 1 : 0;
      expect(Math.round(engine[name] * scale * 10 ** decimals) / 10 ** decimals, name).toBe(shown);
    }
  });

  it('print in each language’s number format', () => {
    const cases: [string, string, string][] = [
      ['akoVsQq', '43,2 %', '43.2%'],
      ['setOneIn', '8,5', '8.5'],
      ['comboTotal', '1\u202f326', '1,326'],
      ['qqVsJj', '82,0 %', '82.0%'],
      ['flushOnFlop', '0,84 %', '0.84%'],
    ];
    for (const [name, fr, en] of cases) {
      expect(formatFigure(FIGURES[name], 'fr')).toBe(fr);
      expect(formatFigure(FIGURES[name], 'en')).toBe(en);
    }
  });
});
