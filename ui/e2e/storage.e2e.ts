// The store as outside input and as a resource that runs out: malformed
// stored records, a save the engine refuses, the end of every hand saved,
// a full store told once, a profile registry with one bad entry.
// Screenshots go to build/screens/.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { SHOTS, chooseTurbo, collectConsole, rootShown, shoveToTheEnd, useBrowser } from './browser';

const env = useBrowser();

const screen = (page: Page) => page.locator('[data-screen]').first().getAttribute('data-screen');

// Every write of the save key goes through here, and so does a full store:
// while `__storeFull` is set, writes of the program's keys throw as a
// browser's quota does. `__handEnds` counts the hand ends, `__endsSaved`
// those whose save was written before the hand end's own task finished.
function instrumentStore(): void {
  const w = window as unknown as Record<string, unknown>;
  w.__storeFull = false;
  w.__handEnds = 0;
  w.__endsSaved = 0;
  w.__saveWrites = 0;
  let pending = false;
  w.__handEnded = () => {
    (w.__handEnds as number)++;
    pending = true;
    setTimeout(() => (pending = false), 0);
  };
  const setItem = Storage.prototype.setItem;
  Storage.prototype.setItem = function (key: string, value: string) {
    if (w.__storeFull && key.startsWith('vaskel.')) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    setItem.call(this, key, value);
    if (key === 'vaskel.save.v1') {
      (w.__saveWrites as number)++;
      if (pending) (w.__endsSaved as number)++;
      pending = false;
    }
  };
}

// Wraps the running game's hand-end hook (set by the root) with the counter.
function countHandEnds(page: Page): Promise<void> {
  return page.evaluate(() => {
    const g = (globalThis as any).__vaskelTable.game;
    const inner = g.onHandDone;
    g.onHandDone = (r: unknown) => {
      inner?.(r);
      (globalThis as any).__handEnded();
    };
  });
}

const counter = (page: Page, name: string) => page.evaluate((n) => (globalThis as any)[n] as number, name);

async function open(locale: string, size = { width: 1440, height: 900 }): Promise<Page> {
  const page = await env.browser.newPage({ locale, viewport: size, permissions: ['clipboard-read', 'clipboard-write'] });
  await page.addInitScript(instrumentStore);
  await page.goto(env.srv.url);
  await rootShown(page);
  return page;
}

// Folds (or checks) whenever the hero is to act, until `done` holds.
async function playUntil(page: Page, done: () => Promise<boolean>, ms = 40000): Promise<void> {
  const end = Date.now() + ms;
  while (!(await done())) {
    if (Date.now() > end) throw new Error('the game did not get there in time');
    if ((await page.locator('[data-overlay="freeze"]').count()) > 0) await page.keyboard.press(' ');
    if ((await page.locator('[data-hero-turn="1"]').count()) > 0) await page.keyboard.press('f');
    await page.waitForTimeout(30);
  }
}

// Every button and the element itself inside the viewport.
async function expectInside(page: Page, selector: string): Promise<void> {
  const view = page.viewportSize()!;
  const boxes = await page.locator(`${selector}, ${selector} button`).evaluateAll((els) =>
    els.map((e) => {
      e.scrollIntoView({ block: 'nearest' });
      const r = e.getBoundingClientRect();
      return { text: (e.textContent ?? '').slice(0, 30), left: r.left, top: r.top, right: r.right, bottom: r.bottom };
    }),
  );
  expect(boxes.length).toBeGreaterThan(0);
  for (const b of boxes) {
    expect(b.left, b.text).toBeGreaterThanOrEqual(0);
    expect(b.top, b.text).toBeGreaterThanOrEqual(0);
    expect(b.right, b.text).toBeLessThanOrEqual(view.width);
    expect(b.bottom, b.text).toBeLessThanOrEqual(view.height);
  }
  // No text cut: nothing inside scrolls or overflows horizontally.
  const cut = await page.locator(`${selector} *`).evaluateAll((els) => els.filter((e) => e.scrollWidth > e.clientWidth + 1 && e.clientWidth > 0).length);
  expect(cut).toBe(0);
}

const SIZES = [
  { width: 1024, height: 640 },
  { width: 1440, height: 900 },
];

describe('malformed stored records', () => {
  // key, stored text: each case is loaded, then a quick game must start.
  const cases: [string, string][][] = [
    [['vaskel.prefs.v1', '{"name":{}}']],
    [['vaskel.prefs.v1', '5'], ['vaskel.results.v1', '{"0":1}'], ['vaskel.multi.v1', '[5,{}]']],
    [
      ['vaskel.prefs.v1', JSON.stringify({ name: [], units: 5, pace: {}, chat: 'x', fastForward: {}, coach: { level: 5 }, tables: '2', room: {}, felt: 3 })],
      ['vaskel.results.v1', JSON.stringify([null, 5, { name: {}, date: 'x', field: {}, place: [], prize: 'x', correctPct: {}, evLost: 'x' }])],
      ['vaskel.profiles.v1', '{"profiles":"x","active":{}}'],
      ['vaskel.training.sec', '{}'],
    ],
  ];

  it('never stop the page: the lobby shows and a quick game starts', async () => {
    for (const stored of cases) {
      const page = await open('fr-FR');
      const log = collectConsole(page);
      await page.evaluate((entries) => {
        for (const [k, v] of entries) localStorage.setItem(k, v);
      }, stored);
      await page.reload();
      await rootShown(page);
      expect([stored[0][1], await screen(page)]).toEqual([stored[0][1], 'lobby']);
      await page.locator('[data-preset="sng"]').click();
      expect([stored[0][1], await screen(page)]).toEqual([stored[0][1], 'table']);
      expect(log.appErrors().filter((e) => !/introuvable/.test(e))).toEqual([]);
      await page.close();
    }
  });
});

describe('a save the engine refuses', () => {
  const refused = JSON.stringify({ v: 1, cfg: { name: 'Cassé' }, phase: 'playing' });

  it('is told in the lobby with its reason, set aside for copying, and quick games start', async () => {
    for (const [locale, eyebrow, copy, done] of [
      ['fr-FR', 'Sauvegarde refusée', 'Copier la sauvegarde', 'Sauvegarde copiée.'],
      ['en-US', 'Save refused', 'Copy the save', 'Save copied.'],
    ]) {
      for (const size of SIZES) {
        const page = await open(locale, size);
        await page.evaluate(
          ([text, lang]) => {
            localStorage.setItem('vaskel.save.v1', text);
            localStorage.setItem('vaskel.lang.v1', lang);
          },
          [refused, locale.slice(0, 2)],
        );
        await page.reload();
        await rootShown(page);
        const card = page.locator('[data-card="aside"]');
        expect(await card.locator('.eyebrow').innerText()).toBe(eyebrow.toUpperCase());
        expect(await card.locator('.why').innerText()).toMatch(locale === 'fr-FR' ? /^Ce tournoi ne peut pas être repris : .+\.$/ : /^This tournament can't be resumed: .+\.$/);
        expect(await page.locator('[data-card="single"]').count()).toBe(0);
        expect(await page.locator('[data-preset="daily"]').isDisabled()).toBe(false);
        expect(await page.evaluate(() => [localStorage.getItem('vaskel.save.v1'), localStorage.getItem('vaskel.save.aside.v1')])).toEqual([null, refused]);
        await expectInside(page, '[data-card="aside"]');
        await card.scrollIntoViewIfNeeded();
        await page.screenshot({ path: `${SHOTS}refused-save-${locale.slice(0, 2)}-${size.width}.png` });
        await card.getByRole('button', { name: copy }).click();
        await page.waitForFunction((t) => document.querySelector('[data-card="aside"] .status')?.textContent === t, done);
        expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(refused);
        await page.close();
      }
    }

    // A new game does not touch the save set aside; two presses remove it.
    const page = await open('fr-FR');
    await page.evaluate((text) => localStorage.setItem('vaskel.save.v1', text), refused);
    await page.reload();
    await rootShown(page);
    await page.locator('[data-preset="hu"]').click();
    expect(await screen(page)).toBe('table');
    await page.getByRole('button', { name: '← Menu' }).click();
    expect(await page.locator('[data-card="single"]').count()).toBe(1);
    const card = page.locator('[data-card="aside"]');
    await card.getByRole('button', { name: 'Supprimer' }).click();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.save.aside.v1'))).toBe(refused);
    await card.getByRole('button', { name: 'Confirmer la suppression' }).click();
    expect(await card.count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem('vaskel.save.aside.v1'))).toBeNull();
    await page.close();
  });
});

describe('saving during play', () => {
  it('saves the end of every hand at once, however close the hands', async () => {
    const page = await open('fr-FR');
    await chooseTurbo(page);
    await page.locator('[data-preset="sng"]').click();
    await countHandEnds(page);
    await playUntil(page, async () => (await counter(page, '__handEnds')) >= 6);
    expect(await counter(page, '__endsSaved')).toBe(await counter(page, '__handEnds'));
    await page.close();
  }, 60000);

  it('tells a full store once, keeps trying, and loses nothing once there is room again', async () => {
    for (const [locale, size] of [
      ['fr-FR', SIZES[0]],
      ['en-US', SIZES[1]],
    ] as const) {
      const page = await open(locale, size);
      await chooseTurbo(page);
      await page.locator('[data-preset="sng"]').click();
      await countHandEnds(page);
      await page.evaluate(() => ((globalThis as any).__storeFull = true));
      await playUntil(page, async () => (await counter(page, '__handEnds')) >= 1);
      const banner = page.locator('.store-notice');
      await banner.waitFor();
      expect(await banner.getAttribute('data-notice')).toBe('save');
      expect(await banner.innerText()).toContain(locale === 'fr-FR' ? 'Stockage plein' : 'Storage full');
      await expectInside(page, '.store-notice');
      await page.screenshot({ path: `${SHOTS}store-full-${locale.slice(0, 2)}-${size.width}.png` });
      await banner.getByRole('button').click();
      const ends = await counter(page, '__handEnds');
      await playUntil(page, async () => (await counter(page, '__handEnds')) >= ends + 2);
      expect(await banner.count()).toBe(0); // told once

      // Room again: the next save goes through and holds every hand played.
      await page.evaluate(() => ((globalThis as any).__storeFull = false));
      const writes = await counter(page, '__saveWrites');
      await playUntil(page, async () => (await counter(page, '__saveWrites')) > writes);
      const [played, saved] = await page.evaluate(() => [
        (globalThis as any).__vaskelTable.view.records as number,
        JSON.parse(localStorage.getItem('vaskel.save.v1')!).records.length as number,
      ]);
      expect(saved).toBe(played);
      expect(played).toBeGreaterThanOrEqual(3);
      await page.close();
    }
  }, 120000);

  it('a tournament that ends in a full store tells how many older results it cut', async () => {
    const start = Date.UTC(2026, 11, 1, 12);
    const page = await env.browser.newPage({ locale: 'fr-FR', viewport: SIZES[0] });
    await page.addInitScript(instrumentStore);
    await page.clock.install({ time: start });
    await page.goto(env.srv.url);
    await rootShown(page);
    const old = Array.from({ length: 100 }, (_, i) => ({ key: `old${i}:1`, name: `Ancien ${i}`, date: i, field: 9, buyin: 10, place: 5, prize: 0, correctPct: 90, evLost: 0 }));
    await page.evaluate((list) => localStorage.setItem('vaskel.results.v1', JSON.stringify(list)), old);
    await page.reload();
    await rootShown(page);
    await chooseTurbo(page);
    // The same fixed heads-up as the end-of-tournament test: shoving every hand ends it quickly.
    await page.clock.pauseAt(start + 64000);
    await page.locator('[data-preset="hu"]').click();
    await page.clock.resume();
    // From here the store refuses any results list longer than 60 entries.
    await page.evaluate(() => {
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key: string, value: string) {
        if (key === 'vaskel.results.v1' && JSON.parse(value).length > 60) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
        setItem.call(this, key, value);
      };
    });
    await shoveToTheEnd(page);
    const banner = page.locator('.store-notice[data-notice~="results"]');
    await banner.waitFor({ timeout: 5000 });
    expect(await banner.innerText()).toContain('les 41 plus anciens résultats ont été retirés');
    const results = await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.results.v1')!));
    expect(results).toHaveLength(60);
    expect(results[0].name).toBe('Tête-à-tête');
    expect(results[59].name).toBe('Ancien 58');
    await expectInside(page, '.store-notice');
    await page.screenshot({ path: `${SHOTS}results-trimmed-fr-1024.png` });
    await page.close();
  }, 90000);
});

describe('a profile registry with one bad entry', () => {
  it('keeps the readable profiles, and a profile known only by its data stays reachable', async () => {
    const page = await open('fr-FR');
    await page.getByTitle('Changer de profil').click();
    await page.getByLabel('Nom du nouveau profil').fill('Bob');
    let restarted = page.waitForEvent('load');
    await page.getByLabel('Nom du nouveau profil').press('Enter');
    await restarted;
    await rootShown(page);
    await page.evaluate(() => localStorage.setItem('vaskel.mode.v1', 'serious')); // Bob's own data
    await page.getByTitle('Changer de profil').click();
    restarted = page.waitForEvent('load');
    await page.locator('.profile-pick', { hasText: 'Joueur 1' }).click();
    await restarted;
    await rootShown(page);

    // One malformed entry beside Bob's.
    const bobId = await page.evaluate(() => {
      const reg = JSON.parse(localStorage.getItem('vaskel.profiles.v1')!);
      const bob = reg.profiles.find((p: any) => p.name === 'Bob');
      reg.profiles = [{ id: 'p1', name: {} }, bob, 7];
      localStorage.setItem('vaskel.profiles.v1', JSON.stringify(reg));
      return bob.id as string;
    });
    await page.reload();
    await rootShown(page);
    expect(await page.locator('.profile-button .profile-name').innerText()).toBe('Joueur 1');
    await page.getByTitle('Changer de profil').click();
    expect(await page.locator('.profile-pick').allInnerTexts()).toEqual([expect.stringContaining('Bob')]);
    await page.keyboard.press('Escape');

    // Bob's entry gone, his data key alone: he is found again under his own name.
    await page.evaluate((id) => {
      const reg = JSON.parse(localStorage.getItem('vaskel.profiles.v1')!);
      reg.profiles = reg.profiles.filter((p: any) => p.id !== id);
      localStorage.setItem('vaskel.profiles.v1', JSON.stringify(reg));
    }, bobId);
    await page.reload();
    await rootShown(page);
    await page.getByTitle('Changer de profil').click();
    restarted = page.waitForEvent('load');
    await page.locator('.profile-pick', { hasText: 'Bob' }).click();
    await restarted;
    await rootShown(page);
    expect(await page.locator('.profile-button .profile-name').innerText()).toBe('Bob');
    expect(await page.evaluate(() => localStorage.getItem('vaskel.mode.v1'))).toBe('serious');
    await page.close();
  });
});
