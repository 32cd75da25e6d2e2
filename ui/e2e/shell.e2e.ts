// The shell around the games: the language from the lobby's settings and
// the profile menu.
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { rootShown, useBrowser } from './browser';

const env = useBrowser();

const screen = (page: Page) => page.locator('[data-screen]').first().getAttribute('data-screen');

async function lobby(locale: string): Promise<Page> {
  const page = await env.browser.newPage({ locale });
  await page.goto(env.srv.url);
  await rootShown(page);
  return page;
}

// From the open profile menu: a new profile by Enter, and the restart into it.
async function createAndSwitch(page: Page, field: string, name: string): Promise<void> {
  await page.getByLabel(field).fill(name);
  const restarted = page.waitForEvent('load');
  await page.getByLabel(field).press('Enter');
  await restarted;
  await rootShown(page);
}

describe('a language change', () => {
  it('from the lobby comes back to the lobby', async () => {
    const page = await lobby('fr-FR');
    await page.locator('.settings-button').click();
    const reloaded = page.waitForEvent('load');
    await page.locator('.settings-dialog').getByRole('button', { name: 'EN' }).click();
    await reloaded;
    await rootShown(page);
    expect([await screen(page), await page.locator('html').getAttribute('lang')]).toEqual(['lobby', 'en']);
    expect(await page.locator('[data-tab="home"]').innerText()).toBe('Home');
    await page.close();
  });

  it('on an English system stays English after a preferences write and a reload, and in a new profile', async () => {
    const page = await lobby('en-US');
    await page.locator('.settings-button').click();
    await page.locator('.settings-dialog').getByRole('button', { name: 'Turbo' }).click();
    await page.keyboard.press('Escape');
    expect(await page.evaluate(() => JSON.parse(localStorage.getItem('vaskel.prefs.v1') ?? '{}').pace)).toBe('turbo');
    await page.reload();
    await rootShown(page);
    expect(await page.locator('[data-tab="home"]').innerText()).toBe('Home');
    await page.getByTitle('Switch profile').click();
    await createAndSwitch(page, 'New profile name', 'Maud');
    expect(await page.locator('.profile-button .profile-name').innerText()).toBe('Maud');
    expect([await page.locator('html').getAttribute('lang'), await page.locator('[data-tab="home"]').innerText()]).toEqual(['en', 'Home']);
    await page.close();
  });
});

describe('the profile menu', () => {
  it('creates a profile, switches to it with its own data, and back', async () => {
    const page = await lobby('fr-FR');
    await page.evaluate(() => localStorage.setItem('vaskel.mode.v1', 'serious'));
    await page.getByTitle('Changer de profil').click();
    expect(await page.locator('.profile-panel h4', { hasText: 'Changer de profil' }).count()).toBe(0); // one profile only
    await createAndSwitch(page, 'Nom du nouveau profil', 'Bérénice');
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
