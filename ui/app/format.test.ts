import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import * as f from './format';
import type { Lang } from './i18n';

interface Case {
  fn: string;
  args: (number | string)[];
  en: string;
  fr: string;
}

const table = JSON.parse(readFileSync(new URL('../../tests/fixtures/formats.json', import.meta.url), 'utf8')) as { cases: Case[] };

function run(c: Case, l: Lang): string {
  const [a, b, u] = c.args as [number, number, string];
  switch (c.fn) {
    case 'oneDecimal': return f.oneDecimal(a, l);
    case 'twoDecimals': return f.twoDecimals(a, l);
    case 'whole': return f.whole(a, l);
    case 'pct': return f.pct(a, l);
    case 'pct1': return f.pct1(a, l);
    case 'signed1': return f.signed1(a, l);
    case 'signedIfNonZero': return f.signedIfNonZero(a, b ?? 1, l);
    case 'money': return f.money(a, l);
    case 'clock': return f.clock(a);
    case 'chips': return f.chips(a, b, u, l);
    case 'potOdds': return f.potOdds(a, b, l);
    case 'plural': return f.plural(a, l);
    case 'ordinal': return f.ordinal(a, l);
  }
  throw new Error(`no format named ${c.fn}`);
}

describe('formats: the table shared with the core', () => {
  it.each(table.cases.map((c) => [`${c.fn}(${c.args.join(', ')})`, c] as const))('%s', (_name, c) => {
    expect({ en: run(c, 'en'), fr: run(c, 'fr') }).toEqual({ en: c.en, fr: c.fr });
  });

  it('never writes a hyphen for a negative signed value', () => {
    for (const x of [-0.06, -1, -12345.6])
      for (const l of ['en', 'fr'] as const) expect(f.signed1(x, l)).toMatch(/^\u2212[^-]*$/);
  });
});
