import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { DIST_E2E, launch, rootShown, serve, type Served } from './browser';

let browser: Browser;
let srv: Served;
beforeAll(async () => {
  browser = await launch();
  srv = await serve({ pageDir: DIST_E2E });
});
afterAll(async () => {
  await browser?.close();
  await srv?.close();
});

const screen = (page: Page) => page.locator('[data-screen]').first().getAttribute('data-screen');

describe('a language change during a game', () => {
  it('sets the resume flag, comes back into the game once, then the lobby', async () => {
    const page = await browser.newPage({ locale: 'fr-FR' });
    await page.goto(srv.url);
    await rootShown(page);
    await page.getByRole('button', { name: 'Nouvelle partie' }).click();
    expect(await screen(page)).toBe('table');

    // The in-game control: EN stores the choice, sets the flag and reloads.
    const reloaded = page.waitForEvent('load');
    await page.getByRole('button', { name: 'EN' }).click();
    await reloaded;
    await rootShown(page);
    expect(await screen(page)).toBe('table');
    expect(await page.locator('html').getAttribute('lang')).toBe('en');
    expect(await page.getByRole('button', { name: 'Quit' }).count()).toBe(1);
    expect(await page.evaluate(() => sessionStorage.getItem('vaskel.lang.resume'))).toBeNull();
    expect(await page.evaluate(() => localStorage.getItem('vaskel.save.v1'))).not.toBeNull();

    await page.reload();
    await rootShown(page);
    expect(await screen(page)).toBe('lobby');
    await page.close();
  });

  it('from the lobby comes back to the lobby', async () => {
    const page = await browser.newPage({ locale: 'fr-FR' });
    await page.goto(srv.url);
    await rootShown(page);
    const reloaded = page.waitForEvent('load');
    await page.getByRole('button', { name: 'EN' }).click();
    await reloaded;
    await rootShown(page);
    expect([await screen(page), await page.locator('html').getAttribute('lang')]).toEqual(['lobby', 'en']);
    await page.close();
  });
});

describe('the profile menu', () => {
  it('creates a profile, switches to it with its own data, and back', async () => {
    const page = await browser.newPage({ locale: 'fr-FR' });
    await page.goto(srv.url);
    await rootShown(page);
    await page.evaluate(() => localStorage.setItem('vaskel.mode.v1', 'serious'));
    await page.getByTitle('Changer de profil').click();
    expect(await page.locator('.profile-panel h4', { hasText: 'Changer de profil' }).count()).toBe(0); // one profile only
    await page.getByLabel('Nom du nouveau profil').fill('Bérénice');
    const restarted = page.waitForEvent('load');
    await page.getByLabel('Nom du nouveau profil').press('Enter');
    await restarted;
    await rootShown(page);
    expect(await page.locator('.profile-button .profile-name').innerText()).toBe('Bérénice');
    expect(await page.evaluate(() => localStorage.getItem('vaskel.mode.v1'))).toBeNull();

    await page.getByTitle('Changer de profil').click();
    const back = page.waitForEvent('load');
    await page.locator('.profile-pick', { hasText: 'Joueur 1' }).click();
    await back;
    await rootShown(page);
    expect(await page.locator('.profile-button .profile-name').innerText()).toBe('Joueur 1');
    expect(await page.evaluate(() => localStorage.getItem('vaskel.mode.v1'))).toBe('serious');

    // Delete needs a second press.
    await page.getByTitle('Changer de profil').click();
    await page.getByRole('button', { name: 'Supprimer' }).click();
    await page.getByRole('button', { name: 'Tout effacer ?' }).click();
    expect(await page.locator('.profile-pick').count()).toBe(0);
    expect(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('vaskel.profile.data.')))).toEqual([]);
    await page.keyboard.press('Escape');
    expect(await page.locator('.profile-panel').count()).toBe(0);
    await page.close();
  });
});
