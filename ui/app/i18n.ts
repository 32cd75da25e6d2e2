// The language of the page: decided once at start, fixed for the page's life.
// A change stores the choice and reloads; texts built at start stay right.
import { KEY, localStore, readText, removeKey, sessionStore, writeText } from './storage';

export type Lang = 'fr' | 'en';

let current: Lang = 'fr';

export function lang(): Lang {
  return current;
}

export function t(fr: string, en: string): string {
  return current === 'en' ? en : fr;
}

export function numberLocale(l: Lang = current): string {
  return l === 'en' ? 'en-US' : 'fr-FR';
}

// fr, fr-FR and FR-ca are French; fra, fr_FR and de-DE are not.
export function tagIsFrench(tag: string): boolean {
  return /^fr\b/i.test(tag);
}

// The start rule: stored choice; else French for a player from before the
// choice existed (preferences or a save already stored); else the system's.
export function startLanguage(store: Storage | null, systemTag: string): Lang {
  if (!store) return 'fr';
  try {
    const stored = store.getItem(KEY.lang);
    if (stored === 'fr' || stored === 'en') return stored;
    if (store.getItem(KEY.prefs) !== null || store.getItem(KEY.save) !== null) return 'fr';
    return systemTag !== '' && !tagIsFrench(systemTag) ? 'en' : 'fr';
  } catch {
    return 'fr';
  }
}

function systemLanguage(): string {
  try {
    return globalThis.navigator?.language ?? '';
  } catch {
    return '';
  }
}

// The start language, stored when the store holds none yet: the first
// preferences or save written later must not turn the next start French.
export function initLanguage(): Lang {
  const store = localStore();
  current = startLanguage(store, systemLanguage());
  if (store && readText(KEY.lang, store) !== current) writeText(KEY.lang, current, store);
  if (typeof document !== 'undefined') document.documentElement.lang = current;
  return current;
}

// For tests of code that builds texts.
export function useLanguage(l: Lang): void {
  current = l;
}

let reloadPage: () => void = () => globalThis.location?.reload();
export function onReload(reload: () => void): void {
  reloadPage = reload;
}

// Stores the choice (and, from a game, the resume flag) and reloads; the
// reload happens even when the store refuses. The current language does nothing.
export function setLanguage(next: Lang, inGame = false): void {
  if (next === current) return;
  writeText(KEY.lang, next);
  if (inGame) writeText(KEY.langResume, '1', sessionStore());
  reloadPage();
}

// True once after a language change made during a game.
export function consumeResumeFlag(): boolean {
  const session = sessionStore();
  if (readText(KEY.langResume, session) === null) return false;
  removeKey(KEY.langResume, session);
  return true;
}
