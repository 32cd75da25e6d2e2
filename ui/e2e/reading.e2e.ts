// The home tab's reading articles and news panel: the six featured articles
// with the coinflip first, a topic filter, "show all", the reader; the news
// panel against a feed served on 127.0.0.1 (nothing requested before the
// first click, off and on again back to "Load the news", a failing load
// keeping the headlines, a hostile feed shown as text only). Every view fits
// at 1024 × 640 and 1440 × 900 in both languages; screenshots go to
// build/screens/reading-*.png.
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { collectConsole, fitsViewport, openSeeded, SHOTS, useBrowser } from './browser';

const env = useBrowser();
const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];
const LANGS = [
  { lang: 'fr', locale: 'fr-FR' },
  { lang: 'en', locale: 'en-US' },
] as const;
const FIGURES = '.article-title, .article-summary, .article-meta, .reader h2, .reader-body p, .news-title, .news-meta, .topic-chip';
const FEED_URL = 'https://www.pokernews.com/rss.php';

// The local feed: what it answers is set by each test; every request is counted.
let feedServer: Server;
let feedBase = '';
let requests = 0;
let answer: { status: number; body: string | Buffer } = { status: 200, body: '' };
beforeAll(async () => {
  feedServer = createServer((_req, res) => {
    requests++;
    res.writeHead(answer.status, { 'content-type': 'application/rss+xml; charset=utf-8', 'access-control-allow-origin': '*' });
    res.end(answer.body);
  });
  await new Promise<void>((r) => feedServer.listen(0, '127.0.0.1', r));
  feedBase = `http://127.0.0.1:${(feedServer.address() as AddressInfo).port}/rss`;
});
afterAll(() => new Promise<void>((r) => feedServer.close(() => r())));

const item = (i: number, extra = '') =>
  `<item><title>Main Event jour ${i} : le point</title><link>https://www.pokernews.com/news/${i}?utm_source=rss&amp;p=1</link>` +
  `<description><![CDATA[<p>Résumé du jour ${i}, avec les chips counts.</p>]]></description><pubDate>Tue, 03 Mar 2026 10:00:00 GMT</pubDate>${extra}</item>`;
const feed = (items: string[]) => `<?xml version="1.0" encoding="UTF-8"?><rss version="2.0"><channel><title>News</title>${items.join('')}</channel></rss>`;

// The page's request for the feed goes to the local server.
async function routeFeed(page: Page): Promise<void> {
  await page.route(FEED_URL, async (route) => {
    const response = await route.fetch({ url: feedBase });
    await route.fulfill({ response });
  });
}

const shot = (page: Page, name: string, lang: string, width: number) => page.screenshot({ path: `${SHOTS}reading-${name}-${lang}-${width}.png` });
const cards = (page: Page) => page.locator('[data-article]').evaluateAll((els) => els.map((e) => e.getAttribute('data-article')));

describe('the reading articles', () => {
  it('shows the six featured articles, filters by topic, shows all, and reads one', async () => {
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[1]);
    const log = collectConsole(page);
    expect(await cards(page)).toEqual(['coinflip', 'regle-2-4', 'set-mining', 'icm-chiffres', 'pas-de-memoire', 'echantillon']);
    await page.locator('[data-topic="culture"]').click();
    expect(await cards(page)).toEqual(['dalvorn']);
    await page.locator('[data-topic="culture"]').click(); // again: back to all
    expect(await cards(page)).toHaveLength(6);
    await page.getByRole('button', { name: 'Show all 25 articles' }).click();
    expect(await cards(page)).toHaveLength(25);
    await page.getByRole('button', { name: 'Show less' }).click();

    await page.locator('[data-article="coinflip"]').click();
    const reader = page.locator('[data-reader="coinflip"]');
    await expect(reader.locator('h2').textContent()).resolves.toBe('AK vs QQ is not a coin flip');
    expect(await reader.locator('.reader-body p').count()).toBe(4);
    await expect(reader.textContent()).resolves.toContain('offsuit AK has only 43.2% equity against QQ');
    expect(await reader.textContent()).toContain('3 min read');
    await page.mouse.click(5, 300); // the dimmed background closes it
    await page.locator('[data-reader]').waitFor({ state: 'detached' });
    await page.locator('[data-article="regle-2-4"]').click();
    await page.getByRole('dialog').getByRole('button', { name: 'Close' }).click();
    expect(await page.locator('[data-reader]').count()).toBe(0);
    expect(log.appErrors()).toEqual([]);
    await page.close();
  });

  it.each(SIZES)('fits at $width × $height in both languages', async (size) => {
    for (const { lang, locale } of LANGS) {
      const page = await openSeeded(env.browser, env.srv.url, locale, size);
      await page.locator('[data-articles]').scrollIntoViewIfNeeded();
      await shot(page, 'list', lang, size.width);
      expect.soft(await fitsViewport(page, FIGURES)).toEqual([]);
      // The longest article, whose text scrolls inside the reader.
      await page.getByRole('button', { name: lang === 'fr' ? 'Voir les 25 fiches' : 'Show all 25 articles' }).click();
      await page.locator('[data-article="duels"]').click();
      await shot(page, 'reader', lang, size.width);
      expect.soft(await fitsViewport(page, FIGURES)).toEqual([]);
      await page.close();
    }
  });
});

describe('the news panel', () => {
  it('requests nothing before the first click, keeps headlines on a failure, and starts over when switched off', async () => {
    requests = 0;
    answer = { status: 200, body: feed([`<item><title>Plain http</title><link>http://www.pokernews.com/x</link></item>`, ...Array.from({ length: 14 }, (_, i) => item(i + 1))]) };
    const page = await openSeeded(env.browser, env.srv.url, 'fr-FR', SIZES[1], { 'vaskel.news.v1': 'on' });
    await routeFeed(page);
    const panel = page.locator('[data-news]');
    await panel.scrollIntoViewIfNeeded();
    await expect(panel.locator('[data-news-load]').textContent()).resolves.toBe('Charger les actus');
    await page.waitForTimeout(300);
    expect(requests).toBe(0);

    await panel.locator('[data-news-load]').click();
    await panel.locator('[data-news-item]').first().waitFor();
    expect(requests).toBe(1);
    expect(await panel.locator('[data-news-item]').count()).toBe(12);
    await expect(panel.locator('.news-title').first().textContent()).resolves.toBe('Main Event jour 1 : le point');
    await expect(panel.locator('.news-meta').first().textContent()).resolves.toBe('3 mars · PokerNews ↗');
    await expect(panel.locator('[data-news-load]').textContent()).resolves.toBe('Actualiser');
    await expect(panel.textContent()).resolves.toMatch(/Chargé à \d\d:\d\d/);

    answer = { status: 500, body: 'down' };
    await panel.locator('[data-news-load]').click();
    await panel.locator('.news-error').waitFor();
    await expect(panel.locator('.news-error').textContent()).resolves.toBe('Impossible de joindre PokerNews. Vérifie ta connexion et réessaie.');
    expect(await panel.locator('[data-news-item]').count()).toBe(12);

    await panel.locator('input[type=checkbox]').uncheck();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.news.v1'))).toBeNull();
    await expect(panel.textContent()).resolves.toContain('Coupé : l’app reste entièrement hors ligne.');
    await panel.locator('input[type=checkbox]').check();
    await expect(panel.locator('[data-news-load]').textContent()).resolves.toBe('Charger les actus');
    expect(await panel.locator('[data-news-item]').count()).toBe(0);
    expect(await panel.locator('.news-error').count()).toBe(0);
    await page.close();
  });

  it('shows a hostile feed as text only and refuses an oversized one', async () => {
    answer = {
      status: 200,
      body: feed([
        `<item><title>&lt;img src=x onerror="window.__pwned=1"&gt;<![CDATA[<script>window.__pwned=2</script>]]></title><link>https://www.pokernews.com/a</link>` +
          `<description>&lt;script&gt;window.__pwned=3&lt;/script&gt;</description></item>`,
        `<item><title>Script link</title><link>javascript:window.__pwned=4</link></item>`,
        item(2),
      ]),
    };
    const page = await openSeeded(env.browser, env.srv.url, 'en-US', SIZES[0], { 'vaskel.news.v1': 'on' });
    await routeFeed(page);
    const opened: string[] = [];
    page.on('popup', (p) => opened.push(p.url()));
    const panel = page.locator('[data-news]');
    await panel.locator('[data-news-load]').click();
    await panel.locator('[data-news-item]').first().waitFor();
    expect(await panel.locator('[data-news-item]').count()).toBe(2);
    await expect(panel.locator('.news-title').first().textContent()).resolves.toBe('<img src=x onerror="window.__pwned=1"> window.__pwned=2 ]]>'); // a CDATA that is not the whole title is read as tags
    expect(await panel.locator('img, script').count()).toBe(0);
    expect(await page.evaluate(() => (window as any).__pwned)).toBeUndefined();
    await panel.locator('[data-news-item]').first().scrollIntoViewIfNeeded();
    await shot(page, 'news', 'en', SIZES[0].width);
    expect.soft(await fitsViewport(page, FIGURES)).toEqual([]);

    answer = { status: 200, body: Buffer.alloc(50 * 1024 * 1024, 'a') };
    await panel.locator('[data-news-load]').click();
    await panel.locator('.news-error').waitFor({ timeout: 20000 });
    await expect(panel.locator('.news-error').textContent()).resolves.toBe('Could not reach PokerNews. Check your connection and try again.');
    expect(await panel.locator('[data-news-item]').count()).toBe(2);
    expect(opened).toEqual([]);
    await page.close();
  });

  it.each(SIZES)('fits at $width × $height in both languages with headlines', async (size) => {
    answer = { status: 200, body: feed(Array.from({ length: 12 }, (_, i) => item(i + 1))) };
    for (const { lang, locale } of LANGS) {
      const page = await openSeeded(env.browser, env.srv.url, locale, size, { 'vaskel.news.v1': 'on' });
      await routeFeed(page);
      await page.locator('[data-news-load]').click();
      await page.locator('[data-news-item]').first().waitFor();
      await page.locator('[data-news]').scrollIntoViewIfNeeded();
      await shot(page, 'news-panel', lang, size.width);
      expect.soft(await fitsViewport(page, FIGURES)).toEqual([]);
      await page.close();
    }
  });
});
