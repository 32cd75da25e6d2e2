// A person at the table: start a quick game from the lobby, act with the
// buttons and the keys, fold a hand to its end, pause, reload mid-hand,
// switch the language during the game, leave and abandon. Screenshots of the
// lobby and the table in both languages go to build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { HEADS_UP_START, SHOTS, chooseTurbo, collectConsole, rootShown, shoveHeadsUpToTheEnd, useBrowser } from './browser';

const env = useBrowser();

const screen = (page: Page) => page.locator('[data-screen]').first().getAttribute('data-screen');

interface Seen {
  handId: number;
  events: number;
  hole: number[];
  board: number[];
  toAct: number;
  heroSeat: number;
  paused: boolean;
  records: number;
  clockMs: number;
}

// What the table shows, read from the screen's controller.
function seen(page: Page): Promise<Seen | null> {
  return page.evaluate(() => {
    const c = (globalThis as { __vaskelTable?: { view: any } }).__vaskelTable;
    if (!c) return null;
    const v = c.view;
    const h = v.hand;
    return {
      handId: h?.handId ?? 0, events: h?.events.length ?? 0, hole: h && v.heroSeat >= 0 ? h.seats[v.heroSeat].hole : [],
      board: h?.board ?? [], toAct: h?.toAct ?? -1, heroSeat: v.heroSeat, paused: v.paused, records: v.records, clockMs: v.clockMs,
    };
  });
}

// The hero's turn, past any gray screen the coach puts up on the way.
async function heroTurn(page: Page, timeout = 30000): Promise<void> {
  const end = Date.now() + timeout;
  for (;;) {
    await page.waitForSelector('[data-hero-turn="1"], [data-overlay="freeze"]', { timeout: Math.max(1000, end - Date.now()) });
    if (!(await pastCoach(page))) return;
  }
}

// Space past the coach's gray screen when one shows; true when it did.
async function pastCoach(page: Page): Promise<boolean> {
  if ((await page.locator('[data-overlay="freeze"]').count()) === 0) return false;
  await page.keyboard.press(' ');
  await page.waitForSelector('[data-overlay="freeze"]', { state: 'detached', timeout: 5000 });
  return true;
}

// With a clock time the page runs on Playwright's clock from that instant on.
async function openLobby(locale: string, clockTime?: number): Promise<Page> {
  const page = await env.browser.newPage({ locale, viewport: { width: 1440, height: 900 }, permissions: ['clipboard-read', 'clipboard-write'] });
  if (clockTime !== undefined) await page.clock.install({ time: clockTime });
  await page.goto(env.srv.url);
  await rootShown(page);
  return page;
}

describe('a quick game played as a person would', () => {
  it('starts from the lobby, acts by button and key, folds a hand out, pauses, reviews the hand', async () => {
    const page = await openLobby('fr-FR');
    const log = collectConsole(page);
    await page.screenshot({ path: SHOTS + 'lobby-fr.png' });
    await chooseTurbo(page);
    await page.locator('[data-preset="sng"]').click();
    expect(await screen(page)).toBe('table');
    await heroTurn(page);
    await page.screenshot({ path: SHOTS + 'table-fr.png' });

    // The click acts; then, until his next turn, the hero's keys do nothing.
    const heroActions = () =>
      page.evaluate(() => {
        const v = (globalThis as any).__vaskelTable.view;
        return { hand: v.hand?.handId, n: (v.hand?.events ?? []).filter((e: any) => e.kind === 'action' && e.seat === v.heroSeat).length, turn: v.legal !== null };
      });
    const before = await heroActions();
    await page.locator('button[data-act="fold"]').click();
    const acted = await heroActions();
    await pastCoach(page);
    expect(acted.hand === before.hand ? acted.n : 1).toBe(before.n + 1);
    if (!acted.turn && acted.hand === before.hand) {
      await page.keyboard.press('r');
      await page.keyboard.press('c');
      await page.keyboard.press('f');
      const after = await heroActions();
      if (after.hand === acted.hand && !after.turn) expect(after.n).toBe(acted.n);
    }

    // Next decision by keyboard: F folds (or checks when free); the hand then plays out.
    await heroTurn(page);
    const at = (await seen(page))!;
    await page.keyboard.press('f');
    const folded = (await seen(page))!;
    expect(folded.events).toBeGreaterThan(at.events);
    await pastCoach(page);
    // The next hand (a gray screen of the coach may stand in the way).
    for (const end = Date.now() + 30000; ; ) {
      const next = await page.evaluate((id) => {
        const v = (globalThis as any).__vaskelTable.view;
        return v.records > 0 && (v.hand?.handId ?? id) !== id;
      }, at.handId);
      if (next) break;
      expect(Date.now()).toBeLessThan(end);
      if (!(await pastCoach(page))) await page.waitForTimeout(100);
    }

    // Pause: the veil shows and the tournament clock stands still.
    await page.keyboard.press('p');
    await page.waitForSelector('[data-overlay="pause"]');
    const c1 = (await seen(page))!.clockMs;
    await page.waitForTimeout(600);
    expect((await seen(page))!.clockMs).toBe(c1);
    await page.getByRole('button', { name: 'Reprendre (P)' }).click();
    expect(await page.locator('[data-overlay="pause"]').count()).toBe(0);

    // H hides the whole HUD: statistics, centre line, hero box, pot odds; H again brings it back.
    expect(await page.locator('.seat-stats').count()).toBeGreaterThan(0);
    await page.keyboard.press('h');
    expect(await page.locator('.seat-stats, .hud-line, [data-hud="hero"], .odds, .eff-box').count()).toBe(0);
    await page.keyboard.press('h');
    expect(await page.locator('.seat-stats').count()).toBeGreaterThan(0);

    // The hand history: the kept hand, its timeline, replayer and plain text.
    await page.getByRole('button', { name: 'Mains', exact: true }).click();
    const dialog = page.locator('.history-dialog');
    expect(await dialog.locator('.hand-list li[data-hand]').count()).toBeGreaterThan(0);
    expect(await dialog.locator('.tl-street').count()).toBeGreaterThan(1);
    await dialog.getByRole('button', { name: 'Replayer' }).click();
    await dialog.getByRole('button', { name: 'Street ▶▶' }).click();
    expect(await dialog.locator('.step-desc').innerText()).not.toBe('');
    await dialog.getByRole('button', { name: 'Texte brut' }).click();
    // The newest kept hand's text, as the engine wrote it (a build without the writer keeps none).
    const text = await page.evaluate(() => (globalThis as any).__vaskelTable.game.records().at(-1).text as string);
    if (text) expect(await dialog.locator('.hh-text').innerText()).toMatch(/^Vaskel Poker Hand #\d+: Tournament #\d+/);
    else expect(await dialog.locator('.no-text').count()).toBe(1);
    // Copies go to the system clipboard with their status line.
    await dialog.getByRole('button', { name: 'Copier la main' }).click();
    await page.waitForFunction(() => document.querySelector('.history-dialog .status')?.textContent === 'Main copiée');
    expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(text);
    await dialog.getByRole('button', { name: 'Copier tout le fichier .txt' }).click();
    await page.waitForFunction(() => /^Fichier complet copié \(\d+ mains\)$/.test(document.querySelector('.history-dialog .status')?.textContent ?? ''));
    await page.screenshot({ path: SHOTS + 'history-fr.png' });
    await page.keyboard.press('Escape');
    expect(log.appErrors().filter((e) => !/introuvable/.test(e))).toEqual([]);
    await page.close();
  }, 90000); // several hands at a loaded machine's pace: each wait has its own 30 s bound

  it('keeps a typed size inside the legal range', async () => {
    const page = await openLobby('en-US');
    await chooseTurbo(page);
    await page.locator('[data-preset="hu"]').click();
    for (let i = 0; i < 6; i++) {
      await heroTurn(page);
      if ((await page.locator('.size-box').count()) > 0) break;
      await page.keyboard.press('c');
    }
    const box = page.locator('.size-box');
    await box.fill('99999999');
    await box.press('Enter');
    // The box speaks big blinds, the default unit, like the buttons.
    const { legal, bb } = await page.evaluate(() => {
      const v = (globalThis as any).__vaskelTable.view;
      return { legal: v.legal, bb: v.hand.bb };
    });
    const inBB = (chips: number) => Math.round((chips / bb) * 10) / 10;
    expect(Number(await box.inputValue())).toBe(inBB(legal.maxTo));
    await box.fill('0.1');
    await box.press('Enter');
    expect(Number(await box.inputValue())).toBe(inBB(legal.minTo));
    expect(await page.locator('.size-unit').innerText()).toBe('bb');
    expect(await page.locator('button[data-act="raise"]').innerText()).toMatch(/^(Bet|Raise to)/);
    await page.close();
  });
});

describe('the end of a tournament', () => {
  it('shoving every hand of a heads-up ends it: banner with countdown, the result, one result record', async () => {
    const page = await openLobby('fr-FR', HEADS_UP_START);
    await chooseTurbo(page);
    await shoveHeadsUpToTheEnd(page);
    await page.waitForSelector('[data-overlay="end"]', { timeout: 5000 });
    expect(await page.locator('.seat').count()).toBeGreaterThan(1); // the last layout stays
    expect(await page.locator('[data-overlay="end"]').innerText()).toMatch(/résultat dans [1-6] s/);
    await page.screenshot({ path: SHOTS + 'end-fr.png' });
    await page.keyboard.press(' ');
    await page.waitForSelector('[data-overlay="result"]');
    const results = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.results.v1') ?? '[]'));
    expect(results).toHaveLength(1);
    expect(results[0]).toMatchObject({ name: 'Tête-à-tête', field: 2, catalogId: 'hu' });
    expect([1, 2]).toContain(results[0].place);
    await page.getByRole('button', { name: 'Retour au menu' }).click();
    expect(await screen(page)).toBe('lobby');
    expect(await page.locator('[data-card="single"]').count()).toBe(0);
    expect(await page.locator('.recent li').count()).toBe(1);
    await page.screenshot({ path: SHOTS + 'lobby-result-fr.png' });
    await page.close();
  }, 90000);
});

describe('leaving and coming back', () => {
  it('resumes exactly after a reload mid-hand, survives a language change, then is abandoned', async () => {
    const page = await openLobby('fr-FR');
    await chooseTurbo(page);
    await page.locator('[data-preset="sng"]').click();
    await heroTurn(page);
    const mid = (await seen(page))!;

    // Reload mid-hand: the lobby offers the game, which comes back on the same hand.
    await page.reload();
    await rootShown(page);
    expect(await screen(page)).toBe('lobby');
    expect(await page.locator('.lobby-nav .dot').count()).toBe(1);
    expect(await page.locator('[data-preset="daily"]').isDisabled()).toBe(true);
    await page.getByRole('button', { name: 'Reprendre le tournoi' }).click();
    expect(await screen(page)).toBe('table');
    const back = (await seen(page))!;
    expect([back.handId, back.hole, back.board, back.events]).toEqual([mid.handId, mid.hole, mid.board, mid.events]);

    // Language from the table's settings: reload straight back into the game, in English.
    await page.getByRole('button', { name: 'Réglages' }).click();
    await page.getByRole('button', { name: 'Copier la sauvegarde' }).click();
    await page.waitForSelector('.settings-dialog .status:has-text("Sauvegarde copiée.")');
    const copied = JSON.parse(await page.evaluate(() => navigator.clipboard.readText()));
    expect([copied.hand.handId, copied.phase]).toEqual([mid.handId, 'playing']);
    const reloaded = page.waitForEvent('load');
    await page.locator('.settings-dialog').getByRole('button', { name: 'EN' }).click();
    await reloaded;
    await rootShown(page);
    expect(await screen(page)).toBe('table');
    expect(await page.locator('.top').innerText()).toContain('Level');
    expect((await seen(page))!.handId).toBe(mid.handId);
    await heroTurn(page);
    await page.screenshot({ path: SHOTS + 'table-en.png' });

    // Back to the menu, then abandon with a second press.
    await page.getByRole('button', { name: '← Menu' }).click();
    expect(await screen(page)).toBe('lobby');
    await page.screenshot({ path: SHOTS + 'lobby-en.png' });
    await page.getByRole('button', { name: 'Abandon' }).click();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.save.v1'))).not.toBeNull();
    const restarted = page.waitForEvent('load');
    await page.getByRole('button', { name: 'Confirm abandoning' }).click();
    await restarted;
    await rootShown(page);
    expect(await page.evaluate(() => localStorage.getItem('vaskel.save.v1'))).toBeNull();
    expect(await page.locator('[data-card="single"]').count()).toBe(0);
    expect(await page.locator('[data-preset="daily"]').isDisabled()).toBe(false);
    await page.close();
  });
});
