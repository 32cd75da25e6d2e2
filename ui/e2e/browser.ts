// Debian's chromium through playwright-core, against the built page served on
// 127.0.0.1 by tools/serve.mjs. CHROMIUM may name another binary.
import { existsSync, mkdirSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type ConsoleMessage, type Page } from 'playwright-core';
import { afterAll, beforeAll } from 'vitest';
// @ts-expect-error plain ES module without types
import { startServer } from '../../tools/serve.mjs';

export const DIST = fileURLToPath(new URL('../dist', import.meta.url));

// Where the browser tests leave their screenshots.
export const SHOTS = fileURLToPath(new URL('../../build/screens/', import.meta.url));
mkdirSync(SHOTS, { recursive: true });

export function chromiumPath(): string {
  const path = process.env.CHROMIUM ?? '/usr/bin/chromium';
  if (!existsSync(path)) throw new Error(`${path} not found: install Debian's chromium (./vaskel deps)`);
  return path;
}

export function launch(): Promise<Browser> {
  return chromium.launch({ executablePath: chromiumPath(), args: ['--no-sandbox', '--disable-gpu'] });
}

export interface Served {
  url: string;
  close(): Promise<void>;
}

export function serve(options: { pageDir?: string; overrides?: { status?: Record<string, number>; files?: Record<string, string | Uint8Array> } } = {}): Promise<Served> {
  return startServer({ pageDir: options.pageDir ?? DIST, overrides: options.overrides ?? {} });
}

// Messages the page itself wrote (the browser's own "Failed to load resource" lines aside).
export function collectConsole(page: Page): { messages: ConsoleMessage[]; appErrors(): string[]; cspViolations(): string[] } {
  const messages: ConsoleMessage[] = [];
  page.on('console', (m) => messages.push(m));
  return {
    messages,
    appErrors: () =>
      messages.filter((m) => m.type() === 'error' && !m.text().startsWith('Failed to load resource')).map((m) => m.text()),
    cspViolations: () => messages.map((m) => m.text()).filter((t) => /Content Security Policy|Refused to/.test(t)),
  };
}

export async function rootShown(page: Page): Promise<void> {
  await page.waitForSelector('#root[data-ready="1"]', { timeout: 15000 });
}

// One browser and one page server for a test file, up before its first test.
export function useBrowser(): { readonly browser: Browser; readonly srv: Served } {
  const env = {} as { browser: Browser; srv: Served };
  beforeAll(async () => {
    env.browser = await launch();
    env.srv = await serve();
  });
  afterAll(async () => {
    await env.browser?.close();
    await env.srv?.close();
  });
  return env;
}

// Turbo pace from the lobby's settings dialog, so bots answer at once.
export async function chooseTurbo(page: Page): Promise<void> {
  await page.locator('.settings-button').click();
  await page.locator('.settings-dialog').getByRole('button', { name: 'Turbo' }).click();
  await page.keyboard.press('Escape');
  await page.locator('.settings-dialog').waitFor({ state: 'detached', timeout: 2000 }); // Escape closes it
}

// The hero shoves every hand (the all-in preset) until the tournament is
// over for him or `ms` have passed.
export async function shoveToTheEnd(page: Page, ms = 60000): Promise<void> {
  const end = Date.now() + ms;
  while (Date.now() < end && (await page.locator('[data-phase="playing"]').count()) > 0) {
    if ((await page.locator('[data-overlay="freeze"]').count()) > 0) await page.keyboard.press(' ');
    if ((await page.locator('[data-hero-turn="1"]').count()) > 0) {
      await page.keyboard.press('5');
      await page.keyboard.press((await page.locator('button[data-act="raise"]').count()) > 0 ? 'r' : 'c');
    }
    await page.waitForTimeout(40);
  }
}

// The fixed heads-up that ends quickly: a quick game takes its seed from the
// clock, so the click happens at one fixed clock instant (a seed of the
// moment could draw one that outlasts the test); then the hero shoves every
// hand to the end.
export const HEADS_UP_START = Date.UTC(2026, 11, 1, 12);

export async function shoveHeadsUpToTheEnd(page: Page): Promise<void> {
  await page.clock.pauseAt(HEADS_UP_START + 64000);
  await page.locator('[data-preset="hu"]').click();
  await page.clock.resume();
  await shoveToTheEnd(page);
}

// A new page at `size` in `locale` whose local store holds `store` on its
// first load only (a reload keeps what the page wrote), shown once ready.
export async function openSeeded(
  browser: Browser, url: string, locale: string, size: { width: number; height: number }, store: Record<string, string> = {}, clockTime?: number,
): Promise<Page> {
  const page = await browser.newPage({ locale, viewport: size });
  if (clockTime !== undefined) await page.clock.install({ time: clockTime });
  await page.addInitScript((items: Record<string, string>) => {
    if (sessionStorage.getItem('seeded')) return;
    sessionStorage.setItem('seeded', '1');
    for (const [k, v] of Object.entries(items)) localStorage.setItem(k, v);
  }, store);
  await page.goto(url);
  await rootShown(page);
  return page;
}

// What breaks the fit of a lobby screen: a control beyond the viewport's
// width (the page scrolls only downwards), an open dialog outside the
// viewport, a figure (matched by `figures`, outside `clipped`, whose cells
// may end in an ellipsis) cut by its box.
export function fitsViewport(page: Page, figures: string, clipped = ''): Promise<string[]> {
  return page.evaluate(
    ([figures, clipped]) => {
      const bad: string[] = [];
      const W = innerWidth;
      const H = innerHeight;
      if (document.documentElement.scrollWidth > W) bad.push(`page ${document.documentElement.scrollWidth} > ${W}`);
      const dialog = document.querySelector('[role=dialog]');
      if (dialog) {
        const r = dialog.getBoundingClientRect();
        if (r.left < 0 || r.top < 0 || r.right > W || r.bottom > H) bad.push(`dialog ${JSON.stringify(r)}`);
      }
      for (const el of document.querySelectorAll<HTMLElement>('button, input, select, textarea')) {
        const r = el.getBoundingClientRect();
        if (r.width === 0 && r.height === 0) continue;
        if (r.left < -1 || r.right > W + 1) bad.push(`control ${el.outerHTML.slice(0, 80)}`);
      }
      for (const el of document.querySelectorAll<HTMLElement>(figures)) {
        if (clipped && el.closest(clipped)) continue;
        if (el.scrollWidth > el.clientWidth + 1 && getComputedStyle(el).display !== 'inline') bad.push(`cut ${el.className}: ${el.textContent}`);
      }
      return bad;
    },
    [figures, clipped] as const,
  );
}

export interface Problem {
  what: string;
  text: string;
  box: [number, number, number, number];
}

// Controls (buttons, fields) under `scope` that lie partly outside the
// viewport or outside a clipping ancestor, and texts under `cutScope` whose
// content is wider or taller than their box while their box clips.
export function layoutProblems(page: Page, scope: string, cutScope = ''): Promise<Problem[]> {
  return page.evaluate(
    ([scope, cutScope]) => {
      const out: Problem[] = [];
      const W = innerWidth;
      const H = innerHeight;
      const boxOf = (r: DOMRect): [number, number, number, number] => [Math.round(r.left), Math.round(r.top), Math.round(r.right), Math.round(r.bottom)];
      const shown = (el: Element) => {
        const r = el.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && getComputedStyle(el).visibility !== 'hidden';
      };
      for (const el of document.querySelectorAll(`${scope} button, ${scope} select, ${scope} input`)) {
        if (!shown(el)) continue;
        const r = el.getBoundingClientRect();
        const text = (el.textContent || el.getAttribute('aria-label') || el.getAttribute('title') || '').trim();
        if (r.left < -0.5 || r.top < -0.5 || r.right > W + 0.5 || r.bottom > H + 0.5) {
          out.push({ what: 'outside the viewport', text, box: boxOf(r) });
          continue;
        }
        for (let p = el.parentElement; p; p = p.parentElement) {
          const s = getComputedStyle(p);
          if (s.overflowX === 'visible' && s.overflowY === 'visible') continue;
          const pr = p.getBoundingClientRect();
          if (r.left < pr.left - 0.5 || r.right > pr.right + 0.5 || r.top < pr.top - 0.5 || r.bottom > pr.bottom + 0.5) {
            out.push({ what: `clipped by .${p.className}`, text, box: boxOf(r) });
            break;
          }
        }
      }
      if (cutScope) {
        const inside = cutScope.split(',').map((x) => `${x}, ${x} *`).join(', ');
        for (const el of document.querySelectorAll(inside)) {
          if (!shown(el) || !(el instanceof HTMLElement)) continue;
          const s = getComputedStyle(el);
          const clips = s.overflowX !== 'visible' || s.overflowY !== 'visible' || s.textOverflow === 'ellipsis';
          if (clips && (el.scrollWidth > el.clientWidth + 1 || el.scrollHeight > el.clientHeight + 1)) {
            out.push({ what: 'text cut', text: el.innerText.trim().slice(0, 80), box: boxOf(el.getBoundingClientRect()) });
          }
        }
      }
      return out;
    },
    [scope, cutScope] as const,
  );
}
