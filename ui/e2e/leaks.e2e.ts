// The Leaks tab: a short seeded heads-up shoved to its end fills the decision
// log, the tab lists its mistakes and "Replay" plays the hand up to the
// decision and grades a new choice; the empty log; every view fitting at
// both sizes in both languages. Screenshots go to build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { HEADS_UP_START, SHOTS, chooseTurbo, collectConsole, fitsViewport, layoutProblems, openSeeded, shoveHeadsUpToTheEnd, useBrowser } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const FIGURES = '.lf-value, .lf-sub, .leak-table td, .leak-table th, .fb-figs, .fb-label, .loss-pill, .lr-table td, .lr-ask, .tc-legend span';
const DAY = 86_400_000;
const ASK = {
  fr: /^À toi : tu es \S+ avec \S+, [\d,]+ BB effectifs\. Que joues-tu \?$/,
  en: /^Your turn: you are \S+ with \S+, [\d.]+ BB effective\. What do you play\?$/,
};

async function openLeaks(page: Page): Promise<void> {
  await page.locator('.lobby-nav [data-tab="fuites"]').click();
  await page.locator('.leaks-page').waitFor();
}

async function checkFit(page: Page, what: string): Promise<void> {
  expect([what, await fitsViewport(page, FIGURES)]).toEqual([what, []]);
  // The page scrolls downwards; an open dialog must fit whole.
  expect([what, await layoutProblems(page, '[role=dialog]', '.lr-table, .lr-head')]).toEqual([what, []]);
}

// The stored log and hands after the game, kept for the layout checks.
let played: Record<string, string> | null = null;

describe('the Leaks tab after a game', () => {
  it('lists a mistake of a seeded heads-up and replays it up to "Your turn"', async () => {
    const page = await env.browser.newPage({ locale: 'en-GB', viewport: { width: 1440, height: 900 } });
    const log = collectConsole(page);
    await page.clock.install({ time: HEADS_UP_START });
    await page.goto(env.srv.url);
    await page.locator('[data-screen="lobby"]').waitFor();
    await chooseTurbo(page);
    await shoveHeadsUpToTheEnd(page);
    await page.waitForSelector('[data-overlay="end"]', { timeout: 5000 });
    await page.keyboard.press(' ');
    await page.waitForSelector('[data-overlay="result"]');
    await page.getByRole('button', { name: 'Back to the menu' }).click();
    await page.locator('[data-screen="lobby"]').waitFor();

    const stored = await page.evaluate(() => ({
      'vaskel.decisions.v1': localStorage.getItem('vaskel.decisions.v1') ?? '[]',
      'vaskel.leakhands.v1': localStorage.getItem('vaskel.leakhands.v1') ?? '[]',
    }));
    const decisions = JSON.parse(stored['vaskel.decisions.v1']) as { loss: number; close: boolean }[];
    expect(decisions.length).toBeGreaterThan(0);
    played = stored;

    await openLeaks(page);
    expect(await page.locator('.leak-figure').count()).toBe(4);
    expect(await page.locator('.leak-figure .lf-value').first().innerText()).toBe(String(decisions.length));
    const mistakes = page.locator('.leak-mistake');
    expect(await mistakes.count()).toBeGreaterThan(0);
    expect(await mistakes.count()).toBeLessThanOrEqual(12);
    expect(await mistakes.first().locator('.loss-pill').innerText()).toMatch(/^−\d+(\.\d)? BB$/);
    expect(await page.locator('.leak-footer').innerText()).toContain(`${decisions.length} decisions kept (up to 6,000)`);
    await page.screenshot({ path: SHOTS + 'leaks-after-game-en.png', fullPage: true });

    await mistakes.first().getByRole('button', { name: 'Replay' }).click();
    const dialog = page.getByRole('dialog', { name: 'Replay the mistake' });
    await dialog.waitFor();
    expect(await dialog.locator('.mini-stage').count()).toBe(1);
    // The automatic advance stops at the decision, where the hero's seat asks.
    await dialog.locator('.lr-ask').waitFor({ timeout: 15000 });
    expect(await dialog.locator('.lr-ask').innerText()).toMatch(ASK.en);
    expect(await dialog.locator('.seat.hero .seat-action').innerText()).toBe('Your turn');
    const choices = await dialog.locator('.lr-choices button').allInnerTexts();
    expect(choices.length).toBeGreaterThan(0);
    await page.screenshot({ path: SHOTS + 'leaks-replay-ask-en.png' });
    await checkFit(page, 'replay asks');
    await dialog.locator('.lr-choices button').first().click();
    expect(await dialog.locator('.lr-result').innerText()).toMatch(/^(Good choice this time\.|Not yet: the reference plays .+\.)$/);
    expect(await dialog.locator('.lr-table tbody tr').count()).toBe(choices.length);
    await dialog.getByRole('button', { name: 'Actual rest of the hand ▶' }).click();
    expect(await dialog.locator('.lr-desc').innerText()).not.toBe('');
    await page.screenshot({ path: SHOTS + 'leaks-replay-answered-en.png' });
    await dialog.getByRole('button', { name: 'Close' }).click();
    expect(await page.getByRole('dialog').count()).toBe(0);

    // Clearing needs the second press.
    const clear = page.locator('[data-two-press="clear"]');
    await clear.click();
    expect(await clear.innerText()).toBe('Confirm deletion');
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.decisions.v1') ?? '[]').length)).toBe(decisions.length);
    await clear.click();
    await page.locator('.leak-empty').waitFor();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.decisions.v1'))).toBeNull();
    expect(log.appErrors()).toEqual([]);
    await page.close();
  }, 120000);
});

describe('the empty log', () => {
  it('shows the invitation to play and the ICM summary, and opens the tournaments tab', async () => {
    for (const [locale, l] of [['fr-FR', 'fr'], ['en-GB', 'en']] as const) {
      for (const size of SIZES) {
        const page = await openSeeded(env.browser, env.srv.url, locale, size);
        await openLeaks(page);
        await page.locator('.leak-empty').waitFor();
        expect(await page.locator('.leak-figure').count()).toBe(0);
        expect(await page.locator('.leak-icm').innerText()).toContain(l === 'fr' ? 'Aucune décision de table finale' : 'No final table decision');
        await checkFit(page, `empty ${l} ${size.width}`);
        await page.screenshot({ path: SHOTS + `leaks-empty-${l}-${size.width}.png` });
        if (size.width === 1440) {
          await page.getByRole('button', { name: l === 'fr' ? 'Jouer un tournoi' : 'Play a tournament' }).click();
          expect(await page.locator('.lobby-nav .tab.selected').getAttribute('data-tab')).toBe('tournois');
        }
        await page.close();
      }
    }
  }, 60000);
});

describe('the tab fits', () => {
  it('with the game’s log spread over three weeks, at both sizes in both languages, the replay too', async () => {
    expect(played, 'the game test runs first').not.toBeNull();
    // The same decisions again one and two weeks earlier (other hand ids),
    // so the weekly table and chart show.
    const base = JSON.parse(played!['vaskel.decisions.v1']) as { t: number; hid: number }[];
    const spread = [2, 1, 0].flatMap((w) => base.map((d) => ({ ...d, t: d.t - w * 7 * DAY, hid: d.hid + w * 1_000_000 })));
    const store = { ...played!, 'vaskel.decisions.v1': JSON.stringify(spread) };
    for (const [locale, l] of [['fr-FR', 'fr'], ['en-GB', 'en']] as const) {
      for (const size of SIZES) {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, store, HEADS_UP_START + 3600_000);
        await openLeaks(page);
        await page.getByRole('button', { name: l === 'fr' ? 'Tout' : 'All' }).click();
        expect(await page.locator('.lw-table tbody tr').count()).toBe(3);
        expect(await page.locator('.leak-weekly .line-chart canvas').count()).toBe(1);
        expect(await page.locator('.spot-table tbody tr').count()).toBeGreaterThan(0);
        // The copies of earlier weeks have no kept hand: at most 12 listed, some not replayable.
        expect(await page.locator('.leak-mistake').count()).toBeLessThanOrEqual(12);
        expect(await page.locator('.lm-kept').first().innerText()).toBe(l === 'fr' ? 'main non gardée' : 'hand not kept');
        await checkFit(page, `tab ${l} ${size.width}`);
        await page.screenshot({ path: SHOTS + `leaks-${l}-${size.width}.png`, fullPage: true });
        await page.locator('.lm-replay').first().click();
        const dialog = page.locator('.leak-replay');
        const go = dialog.getByRole('button', { name: l === 'fr' ? 'Aller à ma décision' : 'Go to my decision' });
        if ((await go.count()) > 0) await go.click(); // absent when the decision is the first state
        expect(await dialog.locator('.lr-ask').innerText()).toMatch(ASK[l]);
        await dialog.locator('.lr-choices button').last().click();
        await checkFit(page, `replay ${l} ${size.width}`);
        await page.screenshot({ path: SHOTS + `leaks-replay-${l}-${size.width}.png` });
        await page.close();
      }
    }
  }, 90000);
});

describe('the tendencies chart', () => {
  it('shows the gap of every line from 20 decisions, fitting its card at both sizes in both languages', async () => {
    expect(played, 'the game test runs first').not.toBeNull();
    const base = JSON.parse(played!['vaskel.decisions.v1']) as { hid: number; pos: string; cat: string }[];
    // Each decision 25 times (other hand ids): every spot line of the game
    // reaches 20. The big blind folds in 15 of the copies, so its line's
    // largest gap is another category than the button's.
    const many = Array.from({ length: 25 }, (_v, k) =>
      base.map((d) => ({ ...d, hid: d.hid + k * 1_000_000, cat: d.pos === 'BB' && k < 15 ? 'fold' : d.cat })),
    ).flat();
    for (const [locale, l] of [['fr-FR', 'fr'], ['en-GB', 'en']] as const) {
      // One decision only: no line has enough, the chart says so.
      const one = await openSeeded(env.browser, env.srv.url, locale, SIZES[0], { ...played!, 'vaskel.decisions.v1': JSON.stringify(base.slice(0, 1)) }, HEADS_UP_START + 3600_000);
      await openLeaks(one);
      expect(await one.locator('.leak-spots .tendency-none').innerText()).toContain(l === 'fr' ? 'Aucune ligne de spot n’a encore 20 décisions' : 'No spot line has 20 decisions yet');
      expect(await one.locator('.tendency-chart').count()).toBe(0);
      await one.close();
      for (const size of SIZES) {
        const page = await openSeeded(env.browser, env.srv.url, locale, size, { ...played!, 'vaskel.decisions.v1': JSON.stringify(many) }, HEADS_UP_START + 3600_000);
        await openLeaks(page);
        const chart = page.locator('.leak-spots .tendency-chart');
        await chart.waitFor();
        // Above the table, one canvas, a legend entry per category shown and the threshold.
        expect(await page.locator('.leak-spots > .tendency-chart + .spot-table').count()).toBe(1);
        expect(await chart.locator('canvas').count()).toBe(1);
        const lines = await page.locator('.spot-table tbody tr').count();
        expect(lines).toBeGreaterThan(0);
        expect(await page.locator('.spot-table .small-sample').count()).toBe(0);
        // Two categories (the lines' largest gaps) and the threshold.
        expect(await chart.locator('.tc-legend span').count()).toBe(3);
        expect(await chart.locator('.tc-legend').innerText()).toContain(l === 'fr' ? 'seuil de tendance ±8 points' : 'tendency threshold ±8 points');
        const box = await page.evaluate(() => {
          const c = document.querySelector('.tendency-chart canvas')!.getBoundingClientRect();
          const card = document.querySelector('.leak-spots')!.getBoundingClientRect();
          return { c: [c.left, c.right, c.width, c.height], card: [card.left, card.right], W: innerWidth };
        });
        const [left, right, width, height] = box.c;
        expect([l, size.width, width > 240 && height > 150]).toEqual([l, size.width, true]);
        expect([l, size.width, left >= box.card[0] - 0.5 && right <= box.card[1] + 0.5 && right <= box.W]).toEqual([l, size.width, true]);
        await checkFit(page, `tendencies ${l} ${size.width}`);
        await chart.scrollIntoViewIfNeeded();
        await chart.screenshot({ path: SHOTS + `leaks-tendencies-${l}-${size.width}.png` });
        await page.close();
      }
    }
  }, 90000);
});
