import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { loadCore } from '../../core/core';
import { FIGURES, fillFigures, formatFigure, placeholders } from './figures';
import { ARTICLES } from './library';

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
