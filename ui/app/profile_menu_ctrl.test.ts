import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useLanguage } from './i18n';
import { DELETE_ARM_MS, ProfileMenuCtrl } from './profile_menu_ctrl';
import { createProfile, loadProfileRegistry } from './profiles';
import { useStores } from './storage';
import { MemoryStore } from './test_store';

describe('the profile menu', () => {
  let store: MemoryStore;
  const restart = vi.fn();
  const renamed = vi.fn();
  let menu: ProfileMenuCtrl;

  beforeEach(() => {
    useLanguage('fr');
    store = new MemoryStore();
    useStores(store);
    restart.mockReset();
    renamed.mockReset();
    menu = new ProfileMenuCtrl(() => {}, renamed, restart);
  });
  afterEach(() => vi.useRealTimers());

  it('opens on the active name with no error, renames only to a new clean name', () => {
    menu.error = 'old';
    menu.toggle();
    expect([menu.open, menu.error, menu.renameField]).toEqual([true, '', 'Joueur 1']);
    expect(menu.canRename()).toBe(false);
    menu.setRenameField('  Joueur 1 ');
    expect(menu.canRename()).toBe(false);
    menu.setRenameField('   ');
    expect(menu.canRename()).toBe(false);
    menu.setRenameField(' Zoé ');
    menu.rename();
    expect(renamed).toHaveBeenCalledWith('Zoé');
    expect(menu.active().name).toBe('Zoé');
  });

  it('arms delete on the first press and disarms after 4000 ms', async () => {
    await createProfile('Bob');
    const bob = loadProfileRegistry().profiles[1].id;
    vi.useFakeTimers();
    menu.pressDelete(bob);
    expect(menu.armed).toBe(bob);
    vi.advanceTimersByTime(DELETE_ARM_MS + 1);
    expect(menu.armed).toBeNull();
    menu.pressDelete(bob);
    vi.advanceTimersByTime(DELETE_ARM_MS - 100);
    menu.pressDelete(bob);
    expect(menu.others()).toEqual([]);
  });

  it('shows the creation message when the store is full, and switches to a new profile', async () => {
    menu.setNewField('Ana');
    store.options.capacity = 0;
    await menu.create();
    expect(menu.error).toBe('Impossible de créer ce profil (nom vide ou stockage plein).');
    expect(restart).not.toHaveBeenCalled();
    store.options = {};
    await menu.create();
    expect(restart).toHaveBeenCalledTimes(1);
    expect(menu.active().name).toBe('Ana');
    expect(menu.newField).toBe('');
  });
});
