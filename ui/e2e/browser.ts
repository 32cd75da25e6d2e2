// Debian's chromium through playwright-core, against the built page served on
// 127.0.0.1 by tools/serve.mjs. CHROMIUM may name another binary.
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import { chromium, type Browser, type ConsoleMessage, type Page } from 'playwright-core';
// @ts-expect-error plain ES module without types
import { startServer } from '../../tools/serve.mjs';

export const DIST = fileURLToPath(new URL('../dist', import.meta.url));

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

// All in at every turn until the tournament ends (a short heads-up), then the end banner.
export async function shoveToTheEnd(page: Page): Promise<void> {
  const end = Date.now() + 60000;
  while (Date.now() < end && (await page.locator('[data-phase="playing"]').count()) > 0) {
    if ((await page.locator('[data-overlay="freeze"]').count()) > 0) await page.keyboard.press(' ');
    if ((await page.locator('[data-hero-turn="1"]').count()) > 0) {
      await page.keyboard.press('5'); // the all-in preset
      await page.keyboard.press((await page.locator('button[data-act="raise"]').count()) > 0 ? 'r' : 'c');
    }
    await page.waitForTimeout(40);
  }
  await page.waitForSelector('[data-overlay="end"]', { timeout: 5000 });
}
