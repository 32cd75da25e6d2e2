import { deflateRawSync } from 'node:zlib';
import type { Browser } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { collectConsole, launch, rootShown, serve } from './browser';

let browser: Browser;
beforeAll(async () => {
  browser = await launch();
});
afterAll(async () => {
  await browser?.close();
});

const present = {
  'preflop.bin': deflateRawSync(Buffer.from('coach data')),
  'six/index.json': '["4_20_1"]',
  'icm/index.json': '[]',
  'postflop/index.json': '{"flops":[]}',
  'six/x/index.json': '[]',
};

describe('startup in the browser', () => {
  it('logs a missing postflop/index.json and still shows the lobby, under the page’s CSP', async () => {
    const { 'postflop/index.json': _dropped, ...others } = present;
    const srv = await serve({ overrides: { files: others, status: { 'postflop/index.json': 404 } } });
    const page = await browser.newPage({ locale: 'fr-FR' });
    const log = collectConsole(page);
    await page.goto(srv.url);
    await rootShown(page);
    expect(await page.locator('[data-screen="lobby"]').count()).toBe(1);
    expect(log.appErrors()).toEqual([expect.stringContaining('postflop/index.json introuvable : pas de postflop résolu')]);
    expect(log.cspViolations()).toEqual([]);
    // preflop.bin went through its worker, not the page's own inflate.
    expect(log.messages.filter((m) => /inflate worker/.test(m.text())).map((m) => m.text())).toEqual([]);
    expect(await page.locator('#root').getAttribute('data-engine')).toBe('0x8c0000');
    await page.close();
    await srv.close();
  });

  it('says nothing when six/x/index.json answers a non-success status', async () => {
    const srv = await serve({ overrides: { files: { ...present, 'six/x/index.json': undefined as never }, status: { 'six/x/index.json': 500 } } });
    const page = await browser.newPage({ locale: 'fr-FR' });
    const log = collectConsole(page);
    await page.goto(srv.url);
    await rootShown(page);
    expect(log.appErrors()).toEqual([]);
    expect(await page.locator('[data-screen="lobby"]').count()).toBe(1);
    await page.close();
    await srv.close();
  });

  // The worker's two failures: a non-success status and bytes that are not DEFLATE.
  it.each([
    ['answers 404', { status: { 'preflop.bin': 404 } }],
    ['is not DEFLATE', { files: { ...present, 'preflop.bin': Buffer.from([0xff, 0xff, 0xff, 0xff]) } }],
  ])('shows the lobby and logs preflop.bin when it %s', async (_case, overrides) => {
    const srv = await serve({ overrides: { files: present, ...overrides } as never });
    const page = await browser.newPage({ locale: 'fr-FR' });
    const log = collectConsole(page);
    await page.goto(srv.url);
    await rootShown(page);
    expect(log.appErrors()).toEqual([expect.stringContaining('preflop.bin introuvable : le coach ne jugera que le push/fold')]);
    expect(await page.locator('[data-screen="lobby"]').count()).toBe(1);
    await page.close();
    await srv.close();
  });

  it('with no data at all logs the three messages and shows the lobby', async () => {
    const missing = ['preflop.bin', 'six/index.json', 'icm/index.json', 'postflop/index.json', 'six/x/index.json'];
    const srv = await serve({ overrides: { status: Object.fromEntries(missing.map((p) => [p, 404])) } });
    const page = await browser.newPage({ locale: 'en-GB' });
    const log = collectConsole(page);
    await page.goto(srv.url);
    await rootShown(page);
    const errors = log.appErrors().join('\n');
    expect(errors).toContain('preflop.bin introuvable : le coach ne jugera que le push/fold');
    expect(errors).toContain('six/index.json introuvable : pas de ranges multiway');
    expect(errors).toContain('postflop/index.json introuvable : pas de postflop résolu');
    expect(await page.locator('html').getAttribute('lang')).toBe('en');
    await page.close();
    await srv.close();
  });
});
