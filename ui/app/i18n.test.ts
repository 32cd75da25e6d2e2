import { beforeEach, describe, expect, it, vi } from 'vitest';
import { consumeResumeFlag, initLanguage, lang, onReload, setLanguage, startLanguage, t, useLanguage } from './i18n';
import { KEY, useStores } from './storage';
import { BrokenStore, MemoryStore } from './test_store';

describe('start language', () => {
  it.each([
    ['empty store, en-GB', {}, 'en-GB', 'en'],
    ['empty store, fr-BE', {}, 'fr-BE', 'fr'],
    ['fr', {}, 'fr', 'fr'],
    ['FR-ca', {}, 'FR-ca', 'fr'],
    ['fra is not French', {}, 'fra', 'en'],
    ['fr_FR is not French', {}, 'fr_FR', 'en'],
    ['de-DE', {}, 'de-DE', 'en'],
    ['no system language', {}, '', 'fr'],
    ['stored choice wins', { [KEY.lang]: 'en' }, 'fr-FR', 'en'],
    ['stored fr wins', { [KEY.lang]: 'fr', [KEY.save]: 'x' }, 'en-US', 'fr'],
    ['a save from before the choice', { [KEY.save]: 'x' }, 'en-US', 'fr'],
    ['preferences from before the choice', { [KEY.prefs]: '{}' }, 'en-US', 'fr'],
    ['unknown stored value', { [KEY.lang]: 'de' }, 'en-US', 'en'],
  ])('%s', (_name, items, tag, want) => {
    expect(startLanguage(new MemoryStore(items), tag)).toBe(want);
  });

  it('is French without a store or when reading fails', () => {
    expect(startLanguage(null, 'en-US')).toBe('fr');
    expect(startLanguage(new BrokenStore(), 'en-US')).toBe('fr');
  });
});

describe('the language of a first start', () => {
  it('is stored, so later preferences and saves do not turn the next start French', () => {
    const local = new MemoryStore();
    useStores(local, new MemoryStore());
    vi.stubGlobal('navigator', { language: 'en-GB' });
    try {
      expect(initLanguage()).toBe('en');
      expect(local.getItem(KEY.lang)).toBe('en');
      local.setItem(KEY.prefs, '{"pace":"turbo"}');
      local.setItem(KEY.save, 'x');
      expect(initLanguage()).toBe('en');
      // A player from before the choice keeps French, now stored too.
      const old = new MemoryStore({ [KEY.prefs]: '{}' });
      useStores(old, null);
      expect([initLanguage(), old.getItem(KEY.lang)]).toEqual(['fr', 'fr']);
    } finally {
      vi.unstubAllGlobals();
      useLanguage('fr');
    }
  });
});

describe('changing language', () => {
  let local: MemoryStore;
  let session: MemoryStore;
  const reload = vi.fn();

  beforeEach(() => {
    local = new MemoryStore();
    session = new MemoryStore();
    useStores(local, session);
    useLanguage('fr');
    reload.mockReset();
    onReload(reload);
  });

  it('picks texts by the current language', () => {
    expect(t('Bonjour', 'Hello')).toBe('Bonjour');
    useLanguage('en');
    expect(t('Bonjour', 'Hello')).toBe('Hello');
  });

  it('to the current language does nothing', () => {
    setLanguage('fr', true);
    expect(reload).not.toHaveBeenCalled();
    expect(local.writes + session.writes).toBe(0);
  });

  it('stores the choice and reloads; only a change in game sets the resume flag', () => {
    setLanguage('en');
    expect([local.getItem(KEY.lang), session.getItem(KEY.langResume), reload.mock.calls.length]).toEqual(['en', null, 1]);
    setLanguage('en', true);
    expect(session.getItem(KEY.langResume)).toBe('1');
    expect(lang()).toBe('fr'); // fixed until the reload
  });

  it('still reloads when the store refuses', () => {
    useStores(new BrokenStore(), null);
    setLanguage('en', true);
    expect(reload).toHaveBeenCalledTimes(1);
  });

  it('the resume flag is consumed exactly once', () => {
    session.setItem(KEY.langResume, '1');
    expect(consumeResumeFlag()).toBe(true);
    expect(consumeResumeFlag()).toBe(false);
    useStores(local, null);
    expect(consumeResumeFlag()).toBe(false);
  });
});
